/*
 * Turns the argument list into a LaunchOptions and picks the game folder from it. The parser looks
 * each argument up in a table whose kind says whether a value follows, then hands name and value
 * to one of two setters. Nothing here reports an error: what cannot be read leaves its option
 * empty.
 */
#include "launch_options.h"

#include <limits>

namespace launcher {

std::filesystem::path choose_game_dir(const LaunchOptions& options,
                                      const std::optional<std::filesystem::path>& running_executable) {
  const std::filesystem::path dir = options.client_dir ? *options.client_dir
                                    : running_executable ? running_executable->parent_path()
                                                         : std::filesystem::path();
  std::error_code ec;
  const auto absolute = dir.empty() ? std::filesystem::current_path(ec) : std::filesystem::absolute(dir, ec);
  // If the path cannot be made absolute, the folder is returned as it was given, or "." when there
  // was none.
  return ec ? (dir.empty() ? "." : dir) : absolute;
}

std::optional<std::uint64_t> parse_decimal_u64(const std::string& text) {
  std::size_t i = (!text.empty() && text[0] == '+') ? 1 : 0;
  // Refuses both an empty text and a lone "+".
  if (i == text.size()) return std::nullopt;
  std::uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, since unsigned overflow would wrap silently. The largest value is
    // 18446744073709551615: after 1844674407370955161 a final 5 still fits, but for a 6 the bound
    // drops to 1844674407370955160 and the text is refused.
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

namespace {

enum class Kind { Flag, Text, Path, Seconds };

struct OptionSpec {
  const char* name;
  Kind kind;
};

constexpr OptionSpec kOptions[] = {
    {"--demo", Kind::Flag},          {"--demo-exit-after", Kind::Seconds},
    {"--exit-when-ready", Kind::Flag}, {"--client-dir", Kind::Path},
    {"--base-url", Kind::Text},      {"--launcher-feed", Kind::Text},
    {"--launcher-package", Kind::Path}, {"--skip-launcher-update", Kind::Flag},
    {"--macos-startup-check", Kind::Flag},
};

void set_flag(LaunchOptions& o, const std::string& name) {
  if (name == "--demo") o.demo = true;
  else if (name == "--exit-when-ready") o.exit_when_ready = true;
  else if (name == "--skip-launcher-update") o.skip_launcher_update = true;
  else if (name == "--macos-startup-check") o.macos_startup_check = true;
}

void set_value(LaunchOptions& o, const std::string& name, const std::optional<std::string>& value) {
  const bool empty = !value || value->empty();
  if (name == "--demo-exit-after") {
    o.demo_exit_after = empty ? std::nullopt : parse_decimal_u64(*value);
    return;
  }
  // An empty value counts as none. As the setter assigns either way, a later "--base-url=" clears
  // an earlier address; the last occurrence wins.
  std::optional<std::string> text = empty ? std::nullopt : value;
  if (name == "--base-url") o.base_url = text;
  else if (name == "--launcher-feed") o.launcher_feed = text;
  else if (name == "--client-dir") o.client_dir = text ? std::optional<std::filesystem::path>(*text) : std::nullopt;
  else if (name == "--launcher-package")
    o.launcher_package = text ? std::optional<std::filesystem::path>(*text) : std::nullopt;
}

}  // namespace

LaunchOptions parse_command_line(const std::vector<std::string>& args) {
  LaunchOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string name = arg;
    std::optional<std::string> inline_value;
    const auto eq = arg.find('=');
    if (eq != std::string::npos && eq >= 2 && arg.compare(0, 2, "--") == 0) {
      name = arg.substr(0, eq);
      inline_value = arg.substr(eq + 1);
    }
    const OptionSpec* spec = nullptr;
    for (const auto& candidate : kOptions)
      if (name == candidate.name) spec = &candidate;
    if (!spec) continue;
    // A flag ignores an inline value: "--demo=0" still turns the demo on.
    if (spec->kind == Kind::Flag) {
      set_flag(options, name);
      continue;
    }
    std::optional<std::string> value = inline_value;
    // Takes the next argument whatever it looks like and skips it in the loop, so it is not read
    // as an option of its own. An inline value, even an empty one, prevents this.
    if (!value && i + 1 < args.size()) value = args[++i];
    set_value(options, name, value);
  }
  return options;
}

}  // namespace launcher
