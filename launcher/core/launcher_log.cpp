/*
 * Appends timestamped lines to a file that is opened and closed for each message, moving it aside
 * once it has reached its size limit.
 */
#include "launcher_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>


#include "patchcore/release/version.h"

namespace launcher {

LauncherLog::LauncherLog(std::filesystem::path path, std::filesystem::path rotated_path,
                         std::uint64_t size_limit)
    : path_(std::move(path)), rotated_path_(std::move(rotated_path)), size_limit_(size_limit) {}

void LauncherLog::write(std::string_view message) {
  std::string line = patchcore::release::now_rfc3339();
  line += ' ';
  // Line breaks become spaces so that one message stays one line.
  for (char c : message) line += (c == '\r' || c == '\n') ? ' ' : c;
  line += "\r\n";

  // Covers both the size check and the append, so two threads cannot rotate the file twice in a
  // row and lose the older generation. A file of 1048575 bytes still takes a whole line; the next
  // call rotates it.
  std::lock_guard guard(lock_);
  struct stat st {};
  if (::lstat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<std::uint64_t>(st.st_size) >= size_limit_) {
    ::unlink(rotated_path_.c_str());
    ::rename(path_.c_str(), rotated_path_.c_str());
  }
  const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  [[maybe_unused]] const auto written = ::write(fd, line.data(), line.size());
  ::close(fd);
}

LogHandle open_launcher_log(const std::filesystem::path& game_dir) {
  return std::make_shared<LauncherLog>(game_dir / "launcher.log", game_dir / "launcher.log.1");
}

void log_line(const LogHandle& log, std::string_view message) {
  if (log) log->write(message);
}

}  // namespace launcher
