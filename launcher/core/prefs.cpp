/*
 * Keeps the launcher's preferences as text lines and converts them to and from the page's JSON.
 * Both readers are lenient: a missing file or unusable value gives the default instead of an
 * error. They share parse_on_play and limit_from, so the file and the page follow the same rules.
 */
#include "prefs.h"

#include <cmath>
#include <sstream>

#include "launch_options.h"
#include "read_file.h"
#include "utf8_text.h"
#include "write_atomic.h"

namespace launcher::settings {

namespace {

constexpr const char* kFileName = "launcher_settings.ini";

// Zero stands for no limit. The value is capped before the cast, so 4294967297 becomes 1000000
// instead of wrapping to 1.
std::optional<std::uint32_t> limit_from(std::uint64_t value) {
  if (value == 0) return std::nullopt;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, kMaxKbps));
}

}  // namespace

std::optional<OnPlay> parse_on_play(std::string_view text) {
  if (iequals_ascii(text, "minimize")) return OnPlay::Minimize;
  if (iequals_ascii(text, "close")) return OnPlay::Close;
  if (iequals_ascii(text, "keep_open")) return OnPlay::KeepOpen;
  return std::nullopt;
}

// These words must stay among those parse_on_play accepts, or a saved choice would read back as
// Minimize.
std::string_view on_play_word(OnPlay on_play) {
  switch (on_play) {
    case OnPlay::Close: return "close";
    case OnPlay::KeepOpen: return "keep_open";
    case OnPlay::Minimize: break;
  }
  return "minimize";
}

Prefs read_prefs(const std::filesystem::path& game_dir) {
  Prefs prefs;
  const auto bytes = read_file(game_dir / kFileName);
  if (!bytes) return prefs;
  std::istringstream lines(encode_utf8(decode_utf8(*bytes)));
  std::string raw;
  while (std::getline(lines, raw, '\n')) {
    const std::string line = trim_utf8(raw);  // also drops the CR before the LF
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = trim_utf8(line.substr(0, eq));
    const std::string value = trim_utf8(line.substr(eq + 1));
    // The last line of a repeated key wins, even with a bad value: "max_kbps=500" followed by
    // "max_kbps=abc" ends with no limit.
    if (iequals_ascii(key, "on_play")) {
      prefs.on_play = parse_on_play(value).value_or(OnPlay::Minimize);
    } else if (iequals_ascii(key, "max_kbps")) {
      const auto number = parse_decimal_u64(value);
      prefs.max_kbps = number ? limit_from(*number) : std::nullopt;
    }
  }
  return prefs;
}

// The whole file is rewritten, so comments and unknown keys in it are lost. No limit is written as
// 0, which read_prefs turns back into none.
std::error_code save_prefs(const std::filesystem::path& game_dir, const Prefs& prefs) {
  std::string text = "# Preferencias do Zef Launcher (nao e alterado pelos patches).\n";
  text += "on_play=" + std::string(on_play_word(prefs.on_play)) + "\n";
  text += "max_kbps=" + std::to_string(prefs.max_kbps.value_or(0)) + "\n";
  return write_atomic(game_dir / kFileName, text);
}

// Absent fields get the defaults, not the stored values, so a caller that saves the result must
// send both fields.
Prefs prefs_from_json(const nlohmann::json& value) {
  Prefs prefs;
  if (!value.is_object()) return prefs;
  if (const auto it = value.find("on_play"); it != value.end() && it->is_string())
    prefs.on_play = parse_on_play(it->get<std::string>()).value_or(OnPlay::Minimize);
  if (const auto it = value.find("max_kbps"); it != value.end() && it->is_number()) {
    const double number = it->get<double>();
    // Negative numbers, NaN and infinity leave no limit.
    if (number >= 0 && std::isfinite(number)) {
      // 0.4 becomes 0 and so no limit, while 0.5 becomes 1.
      const double rounded = std::round(number);  // halves away from zero
      // Compared as a double first, because casting a double too large for the integer type is
      // undefined.
      prefs.max_kbps = limit_from(rounded >= static_cast<double>(kMaxKbps)
                                      ? kMaxKbps
                                      : static_cast<std::uint64_t>(rounded));
    }
  }
  return prefs;
}

nlohmann::json prefs_to_json(const Prefs& prefs) {
  nlohmann::json out = nlohmann::json::object();
  out["max_kbps"] = prefs.max_kbps ? nlohmann::json(*prefs.max_kbps) : nlohmann::json(nullptr);
  out["on_play"] = on_play_word(prefs.on_play);
  return out;
}

}  // namespace launcher::settings
