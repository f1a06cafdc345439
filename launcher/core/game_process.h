#pragma once
// Starting programs without a shell, and finding the game in the process list (/proc).
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <variant>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace launcher {

// An error of starting a program: the system's code and the text for the log.
struct SpawnError {
  std::error_code code;
  std::string message;
  bool not_found() const { return code == std::errc::no_such_file_or_directory; }
};

struct Spawned {
  pid_t pid = -1;
  std::filesystem::path executable;
};

// True when a live process (not a zombie) has the image name `image`, compared without
// regard to ASCII case: the name of its executable file or its process name. With a folder
// in `within`, only a process working in that folder or below it counts.
bool find_process_named(std::string_view image, const std::filesystem::path& within = {});

namespace main {

constexpr std::string_view kGameExecutable = "RYN.exe";

// Any running "RYN.exe", wherever it was started from: the player's game counts however it
// was started. The launcher's test build (ZEF_GAME_CHECK_WITHIN_GAME_DIR) counts only a game
// working in `game_dir`, so that tests running side by side on one machine, from several
// checkouts, never take each other's games for the player's.
bool find_game_process(const std::filesystem::path& game_dir);

// Starts "RYN.exe" of the game folder in that folder, in a session of its own, with its
// standard handles on /dev/null. The launcher never waits for the game, but a reaper
// collects its exit so no zombie is left to look like a running game.
std::variant<Spawned, SpawnError> spawn_game(const std::filesystem::path& game_dir);

// Starts a launcher executable with the given arguments, inheriting the working folder,
// the environment and the standard handles.
std::optional<SpawnError> spawn_launcher(const std::filesystem::path& executable,
                                         const std::vector<std::string>& args);

}  // namespace main
}  // namespace launcher
