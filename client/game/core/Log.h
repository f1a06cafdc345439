#pragma once
// The client log "clientlogs.log": rare diagnostic lines, each committed to disk at once
// so that it survives a crash.
#include <string_view>

// Deletes the old log of the current folder, waits 100 ms and opens it anew for appending.
// A log that cannot be opened stays closed and every call below does nothing.
bool LogOpen();
// Flushes and closes the log.
void LogClose();
bool LogIsOpen();

// One entry: "MM/DD hh:mm:ss - " in local time, then the printf-formatted text (cut to
// 1023 bytes); no line end is added.
void LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The printf-formatted text as it is, without prefix (cut to 1023 bytes).
void LogWrite(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Developer output on the standard output stream (no window shows it, the log keeps none).
void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

inline constexpr const char* kLogFileName = "clientlogs.log";
