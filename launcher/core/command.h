#pragma once
// The page's commands: one JSON object per message, tagged by its "cmd" member.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace launcher {

enum class CommandKind : std::uint8_t {
  Drag,
  Minimize,
  Close,
  Play,
  Verify,
  Retry,
  OpenUrl,
  OpenPost,
  OpenNote,
  SettingsGet,
  SettingsSave,
  PrefsSave,
};

struct Command {
  CommandKind kind = CommandKind::Drag;
  std::string text;            // OpenUrl: url, OpenPost: slug
  std::uint32_t cliver = 0;    // OpenNote
  nlohmann::json value;        // SettingsSave: settings, PrefsSave: prefs

  bool operator==(const Command&) const = default;
};

namespace ipc {

// A command, or nothing for any text that is not exactly one known command. Silent.
std::optional<Command> parse_command(std::string_view text);

}  // namespace ipc

// Reads one JSON value with at most `max_depth` nested arrays and objects and nothing but
// JSON white space after it. The last of repeated object members wins.
std::optional<nlohmann::json> read_json_limited(std::string_view text, int max_depth);

}  // namespace launcher
