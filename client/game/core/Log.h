#pragma once
// The client log "clientlogs.log": diagnostic lines, each handed to the system with one
// write as it is made, so the lines stay in order and survive a crash of the process. The
// disk is synced only at close and on a crash (`LogSync`), never per line: a sync takes
// milliseconds, and lines come from the frame thread (a sound that cannot be loaded, a
// missing texture), where a sync a line stalls the frame.
#include <string_view>

// Deletes the old log of the current folder, waits 100 ms and opens it anew for appending.
// A log that cannot be opened stays closed and every call below does nothing.
bool LogOpen();
// Syncs the log to disk and closes it.
void LogClose();
// Syncs the lines written so far to disk. Safe in a crash handler (one system call).
void LogSync();
bool LogIsOpen();

// One entry: "MM/DD hh:mm:ss - " in local time, then the printf-formatted text (cut to
// 1023 bytes); no line end is added.
void LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The printf-formatted text as it is, without prefix (cut to 1023 bytes).
void LogWrite(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Developer output on the standard output stream (no window shows it, the log keeps none).
void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

inline constexpr const char* kLogFileName = "clientlogs.log";
