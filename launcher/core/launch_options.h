#pragma once
// The launcher's command line. It cannot make the launcher fail: unknown arguments are
// skipped and bad values leave their option unset.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace launcher {

struct LaunchOptions {
  bool demo = false;
  std::optional<std::uint64_t> demo_exit_after;  // seconds
  bool exit_when_ready = false;
  std::optional<std::filesystem::path> client_dir;
  std::optional<std::string> base_url;
  std::optional<std::string> launcher_feed;            // accepted, no effect
  std::optional<std::filesystem::path> launcher_package;  // accepted, no effect
  bool skip_launcher_update = false;                   // accepted, no effect
  bool macos_startup_check = false;                    // accepted, no effect
};

// Reads the arguments after the program name.
LaunchOptions parse_command_line(const std::vector<std::string>& args);

// The game folder: "--client-dir", else the folder of the running program, else the current
// folder; always absolute. The game is started inside the folder by its path joined to the
// folder, which a relative folder would send one level too deep.
std::filesystem::path choose_game_dir(const LaunchOptions& options,
                                      const std::optional<std::filesystem::path>& running_executable);

// An unsigned 64-bit decimal with an optional leading '+', nothing else.
std::optional<std::uint64_t> parse_decimal_u64(const std::string& text);

}  // namespace launcher
