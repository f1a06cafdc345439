/*
 * Keeps one log file behind an atomic descriptor that every call reads for itself. LogOpen closes
 * any earlier log, deletes the old file and publishes the new descriptor; until then, and after
 * LogClose, writes are dropped. LogPrintf formats its text, adds the time and passes the result to
 * LogWrite, which hands it to the system in one write.
 */
#include "game/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/GamePath.h"

namespace {

constexpr int kEntryBytes = 1024;

// The log's descriptor, -1 while closed. Atomic because the crash handlers may write
// from a faulting thread.
std::atomic<int> g_LogFile{-1};

void WriteFormatted(const char* format, va_list args) {
  const int fd = g_LogFile.load();
  if (fd < 0) return;
  char buffer[kEntryBytes];
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  if (n < 0) return;
  // vsnprintf returns the length the full text would need, so a 3000-byte text is cut to 1023
  // here. The closing zero is not written.
  const size_t length = n < kEntryBytes ? static_cast<size_t>(n) : kEntryBytes - 1;
  // One write a line: the lines keep their order and the system holds each whole.
  [[maybe_unused]] const ssize_t written = ::write(fd, buffer, length);
}

}  // namespace

bool LogOpen() {
  LogClose();
  platform::DeleteFile(kLogFileName);
  platform::Sleep(100);
  const auto path = platform::ResolveForWrite(kLogFileName);
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  g_LogFile.store(fd);
  return fd >= 0;
}

void LogClose() {
  // The exchange takes the descriptor and marks the log closed in one step, so two callers cannot
  // both close it.
  const int fd = g_LogFile.exchange(-1);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

bool LogIsOpen() { return g_LogFile.load() >= 0; }

void LogSync() {
  const int fd = g_LogFile.load();
  if (fd >= 0) ::fsync(fd);
}

void LogWrite(const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteFormatted(format, args);
  va_end(args);
}

void DebugPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::fflush(stdout);
}

void LogPrintf(const char* format, ...) {
  if (!LogIsOpen()) return;
  char text[kEntryBytes];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n < 0) return;
  const platform::LocalTime t = platform::GetLocalTime();
  // The text goes in as an argument, not as the format, so percent signs in it are not read again.
  LogWrite("%02d/%02d %02d:%02d:%02d - %s", t.month, t.day, t.hour, t.minute, t.second, text);
}
