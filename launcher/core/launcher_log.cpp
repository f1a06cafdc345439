#include "launcher_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace launcher {

LauncherLog::LauncherLog(std::filesystem::path path, std::filesystem::path rotated_path,
                         std::uint64_t size_limit)
    : path_(std::move(path)), rotated_path_(std::move(rotated_path)), size_limit_(size_limit) {}

void LauncherLog::write(std::string_view message) {
  std::string line = now_rfc3339();
  line += ' ';
  for (char c : message) line += (c == '\r' || c == '\n') ? ' ' : c;
  line += "\r\n";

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

std::string now_rfc3339() {
  const auto now = std::chrono::system_clock::now();
  const auto seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(millis));
  return text;
}

}  // namespace launcher
