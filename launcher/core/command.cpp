/*
 * Turns a message from the page into a Command. parse_command reads the text through
 * read_json_limited, which checks nesting before parsing, then looks up the "cmd" word in a table
 * and takes the one member that kind needs. Any mismatch returns nothing, so callers never see a
 * half-filled command.
 */
#include "command.h"

#include <array>
#include <limits>
#include <utility>

namespace launcher {

namespace {

// Deepest nesting of arrays and objects in a text, strings skipped. Run before the parser
// so a hostile page cannot make it recurse or allocate without bound.
int nesting_depth(std::string_view text) {
  // For {"a":[1,"]"]} the result is 2, as the bracket inside the string is not counted.
  int depth = 0, deepest = 0;
  bool in_string = false, escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') in_string = true;
    else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
    else if (c == ']' || c == '}') --depth;
  }
  return deepest;
}

constexpr std::array<std::pair<std::string_view, CommandKind>, 12> kWords{{
    {"drag", CommandKind::Drag},
    {"minimize", CommandKind::Minimize},
    {"close", CommandKind::Close},
    {"play", CommandKind::Play},
    {"verify", CommandKind::Verify},
    {"retry", CommandKind::Retry},
    {"open_url", CommandKind::OpenUrl},
    {"open_post", CommandKind::OpenPost},
    {"open_note", CommandKind::OpenNote},
    {"settings_get", CommandKind::SettingsGet},
    {"settings_save", CommandKind::SettingsSave},
    {"prefs_save", CommandKind::PrefsSave},
}};

}  // namespace

std::optional<nlohmann::json> read_json_limited(std::string_view text, int max_depth) {
  if (nesting_depth(text) > max_depth) return std::nullopt;
  // The parser itself refuses trailing characters other than JSON white space.
  auto value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  // With exceptions turned off, the parser reports bad input as a discarded value.
  if (value.is_discarded()) return std::nullopt;
  return value;
}

namespace ipc {

std::optional<Command> parse_command(std::string_view text) {
  const auto value = read_json_limited(text, 127);
  if (!value || !value->is_object()) return std::nullopt;
  const auto cmd = value->find("cmd");
  if (cmd == value->end() || !cmd->is_string()) return std::nullopt;
  const auto& word = cmd->get_ref<const std::string&>();

  Command command;
  bool known = false;
  for (const auto& [name, kind] : kWords)
    if (word == name) command.kind = kind, known = true;
  if (!known) return std::nullopt;

  auto member = [&](const char* name) -> const nlohmann::json* {
    const auto it = value->find(name);
    // Points into value, so the cases below copy what they keep into command.
    return it == value->end() ? nullptr : &*it;
  };
  switch (command.kind) {
    case CommandKind::OpenUrl:
    case CommandKind::OpenPost: {
      const auto* field = member(command.kind == CommandKind::OpenUrl ? "url" : "slug");
      if (!field || !field->is_string()) return std::nullopt;
      command.text = field->get<std::string>();
      break;
    }
    case CommandKind::OpenNote: {
      const auto* field = member("cliver");
      // Refuses negative numbers and fractions, including 5.0, which the parser stores as a float.
      if (!field || !field->is_number_unsigned()) return std::nullopt;
      const auto cliver = field->get<std::uint64_t>();
      // Must precede the cast, which would turn 4294967296 into 0.
      if (cliver > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
      command.cliver = static_cast<std::uint32_t>(cliver);
      break;
    }
    case CommandKind::SettingsSave:
    case CommandKind::PrefsSave: {
      const auto* field = member(command.kind == CommandKind::SettingsSave ? "settings" : "prefs");
      // Only presence is checked: a value of any JSON type, even null, is passed on.
      if (!field) return std::nullopt;
      command.value = *field;
      break;
    }
    // The remaining kinds carry no data; extra members are ignored.
    default:
      break;
  }
  return command;
}

}  // namespace ipc
}  // namespace launcher
