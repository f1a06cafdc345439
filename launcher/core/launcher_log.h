#pragma once
// The launcher log: "launcher.log" in the game folder, one timestamped line per message,
// kept to one older generation ("launcher.log.1"). Any thread may log; failures are silent.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace launcher {

class LauncherLog {
public:
  static constexpr std::uint64_t kSizeLimit = 1048576;

  LauncherLog(std::filesystem::path path, std::filesystem::path rotated_path,
              std::uint64_t size_limit = kSizeLimit);

  const std::filesystem::path& path() const { return path_; }
  void write(std::string_view message);

private:
  std::filesystem::path path_;
  std::filesystem::path rotated_path_;
  std::uint64_t size_limit_;
  std::mutex lock_;
};

using LogHandle = std::shared_ptr<LauncherLog>;

// The log of a game folder: "launcher.log" and "launcher.log.1" inside it.
LogHandle open_launcher_log(const std::filesystem::path& game_dir);

// Appends one line; a null log drops it.
void log_line(const LogHandle& log, std::string_view message);

}  // namespace launcher
