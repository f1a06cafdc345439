#pragma once
// Crash reports: when the client dies of a fatal fault it leaves a text report and a dump
// in "crashes" next to the program, the latest report again in "crash_report.txt", and a
// line in the client log. Only the first fault of the process writes them.
#include <atomic>
#include <cstdint>

#include "platform/Clock.h"
#include "platform/crash/FaultHandler.h"

inline constexpr int kExeDirectorySize = 260;
extern char g_ExeDirectory[kExeDirectorySize];

// What the automatic-hunting assistant was doing, printed in the reports ("-" and (0,0)
// while nothing fills it).
struct CrashContext {
  char State[64] = {};
  char Goal[64] = {};
  char Decision[64] = {};
  int32_t CellX = 0;
  int32_t CellZ = 0;
};
extern CrashContext g_CrashContext;

// 0 until the first handler that reports sets it (1 while it writes, 2 when written);
// later faults find it set.
extern std::atomic<uint32_t> g_CrashOnce;

// Fills g_ExeDirectory once with the program's folder (the current folder when unknown).
void GetExeDirectory();
// Creates "crashes" under the program's folder and installs the fault handlers.
bool InstallCrashHandlers();

// The text report for a fault (or none) into the named file, replacing it. `when` is the
// moment of the crash, so that every report of one crash carries the same time.
void WriteCrashText(const platform::FaultInfo* info, const char* fileName,
                    const platform::LocalTime& when = platform::GetLocalTime());
// All reports: dated text and dump in "crashes", "crash_report.txt", the log line.
void HandleCrash(const platform::FaultInfo* info);

// The first-chance handler: reports the fatal fault kinds once and ends the process.
platform::FaultAction VectoredCrashHandler(const platform::FaultInfo& info);
// The last-chance handler: reports whatever reaches it, unless a report was written.
platform::FaultAction TopLevelExceptionFilter(const platform::FaultInfo& info);
