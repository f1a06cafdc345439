/*
 * Turns a fatal fault into reports on disk before the process ends. InstallCrashHandlers prepares
 * the folder and registers two handlers: the vectored one takes only a fixed list of fault codes,
 * the top-level one takes whatever reaches it. Both claim g_CrashOnce first, so a single thread
 * writes the reports. HandleCrash then writes two text files, a dump and a log line. The paths are
 * built from g_ExeDirectory, which must be filled beforehand, and the bot lines come from the
 * shared g_CrashContext.
 */
#include "game/core/crash/CrashReport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "game/core/Log.h"
#include "platform/Clock.h"
#include "platform/Process.h"

char g_ExeDirectory[kExeDirectorySize] = {};
CrashContext g_CrashContext;
// Goes from 0 to kCrashWriting to kCrashWritten and is not set back here, so one process reports
// one crash.
std::atomic<uint32_t> g_CrashOnce{0};

namespace {

using platform::FdPrintf;
using ull = unsigned long long;

// Bounds the walk, so a long or damaged chain of frames cannot keep the handler busy.
constexpr int kFrameWalkLimit = 24;
constexpr int kHandlerFrames = 32;
// Codes outside this list are passed on by VectoredCrashHandler without a report.
constexpr uint32_t kFatalCodes[] = {platform::kAccessViolation,     platform::kIllegalInstruction,
                                    platform::kIntegerDivideByZero, platform::kStackOverflow,
                                    platform::kPrivilegedInstruction, platform::kStackBufferOverrun,
                                    platform::kHeapCorruption};

const char* OrDash(const char* text) { return text[0] ? text : "-"; }

ull AsNumber(const void* p) { return static_cast<ull>(reinterpret_cast<uintptr_t>(p)); }

// Follows the saved frame pointers from the faulting frame; a frame that cannot be read
// ends the walk with a note instead of a second fault.
void WriteFrameWalk(int fd, uint64_t framePointer) {
  FdPrintf(fd, "stack.walk:\n");
  for (int i = 0; i < kFrameWalkLimit && framePointer != 0; ++i) {
    uint64_t frame[2] = {};  // saved frame pointer, return address
    if (!platform::ReadMemorySafely(reinterpret_cast<const void*>(framePointer), frame, sizeof frame)) {
      FdPrintf(fd, "  #%02d <unreadable>\n", i);
      return;
    }
    FdPrintf(fd, "  #%02d ret=0x%016llX rbp=0x%016llX\n", i, static_cast<ull>(frame[1]),
             static_cast<ull>(framePointer));
    // The stack grows downwards, so a caller's frame lies at a higher address. A saved pointer
    // that is equal or lower would loop or lead astray, and ends the walk.
    if (frame[0] <= framePointer) return;
    framePointer = frame[0];
  }
}

void WriteFaultLines(int fd, const platform::FaultInfo& info) {
  FdPrintf(fd, "code=0x%08X\naddress=0x%016llX\nflags=0x%08X\nparams=%u\n", info.exceptionCode,
           AsNumber(info.address), 1u, info.paramCount);
  // Prints at most four parameters, though the params line above gives the full count.
  for (uint32_t i = 0; i < info.paramCount && i < 4; ++i)
    FdPrintf(fd, "  param%u=0x%016llX\n", i, static_cast<ull>(info.params[i]));
  if (!info.hasRegisters) return;
  const platform::FaultRegisters& r = info.registers;
  FdPrintf(fd, "rip=0x%016llX rsp=0x%016llX rbp=0x%016llX\n", static_cast<ull>(r.ip),
           static_cast<ull>(r.sp), static_cast<ull>(r.bp));
  FdPrintf(fd, "rax=0x%016llX rbx=0x%016llX rcx=0x%016llX rdx=0x%016llX\n", static_cast<ull>(r.ax),
           static_cast<ull>(r.bx), static_cast<ull>(r.cx), static_cast<ull>(r.dx));
  FdPrintf(fd, "rsi=0x%016llX rdi=0x%016llX\n", static_cast<ull>(r.si), static_cast<ull>(r.di));
}

void PathIn(char* out, size_t size, const char* relative) {
  std::snprintf(out, size, "%s/%s", g_ExeDirectory, relative);
}

constexpr uint32_t kCrashWriting = 1, kCrashWritten = 2;

void ReportAndMarkDone(const platform::FaultInfo& info) {
  HandleCrash(&info);
  // Stored only after HandleCrash returns, because this value releases the threads in
  // WaitForTheReport.
  g_CrashOnce.store(kCrashWritten);
}

// A thread that faults while another writes the reports waits for them (a while at most)
// before the process ends, so the reports are never cut short.
void WaitForTheReport() {
  // Pauses of 10 ms, at most 1000 of them, limit the wait to about 10 seconds even if the report
  // never finishes.
  const timespec pause{0, 10 * 1000 * 1000};
  for (int i = 0; i < 1000 && g_CrashOnce.load() == kCrashWriting; ++i) nanosleep(&pause, nullptr);
}

}  // namespace

void GetExeDirectory() {
  // The first result is kept, so later calls cannot move the report folder while the game runs.
  if (g_ExeDirectory[0]) return;
  std::error_code ec;
  std::filesystem::path folder = platform::ExecutableDirectory();
  // The error_code form does not throw; if it fails too, the path stays empty.
  if (folder.empty()) folder = std::filesystem::current_path(ec);
  std::snprintf(g_ExeDirectory, sizeof g_ExeDirectory, "%s", folder.c_str());
}

// Fills the directory and creates the folder now, while the process is still healthy, so less is
// left to do during a crash.
bool InstallCrashHandlers() {
  GetExeDirectory();
  char crashes[kExeDirectorySize + 16];
  PathIn(crashes, sizeof crashes, "crashes");
  ::mkdir(crashes, 0755);
  return platform::InstallFaultHandlers(VectoredCrashHandler, TopLevelExceptionFilter);
}

void WriteCrashText(const platform::FaultInfo* info, const char* fileName, const platform::LocalTime& t) {
  // Truncates, so crash_report.txt holds just the latest crash, while the time-stamped files stay
  // apart unless two crashes share the same second.
  const int fd = ::open(fileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  FdPrintf(fd, "RYN crash report\n");
  FdPrintf(fd, "time=%04d-%02d-%02d %02d:%02d:%02d\n", t.year, t.month, t.day, t.hour, t.minute, t.second);
  FdPrintf(fd, "exeDir=%s\n", g_ExeDirectory);
  if (info) WriteFaultLines(fd, *info);
  const CrashContext& c = g_CrashContext;
  FdPrintf(fd, "bot.state=%s\nbot.goal=%s\nbot.decision=%s\nbot.pos=(%d,%d)\n", OrDash(c.State),
           OrDash(c.Goal), OrDash(c.Decision), c.CellX, c.CellZ);
  // The frame walk starts at the faulting code's own frame pointer, whereas CaptureStack below
  // records the stack of the handler that is running now.
  if (info && info->hasRegisters) WriteFrameWalk(fd, info->registers.bp);
  void* frames[kHandlerFrames];
  const size_t count = platform::CaptureStack(frames, kHandlerFrames);
  FdPrintf(fd, "stack.frames=%u\n", static_cast<unsigned>(count));
  for (size_t i = 0; i < count; ++i) FdPrintf(fd, "  #%02u 0x%016llX\n", static_cast<unsigned>(i), AsNumber(frames[i]));
  FdPrintf(fd, "\nIgnore winedbg WOW64 errors \xE2\x80\x94 this file is the source of truth.\n");
  ::fsync(fd);
  ::close(fd);
}

// Accepts a null info: the text then leaves out the fault lines, the dump gets an empty FaultInfo
// and the log shows code 0.
void HandleCrash(const platform::FaultInfo* info) {
  char path[kExeDirectorySize + 128];
  PathIn(path, sizeof path, "crashes");
  ::mkdir(path, 0755);
  const platform::LocalTime t = platform::GetLocalTime();
  char base[64];
  // One time value serves the text and the dump, so their names match: a crash at 03:04:05 ends
  // both in _030405 before the extension.
  std::snprintf(base, sizeof base, "crashes/crash_%04d%02d%02d_%02d%02d%02d", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  char name[96];
  std::snprintf(name, sizeof name, "%s.txt", base);
  PathIn(path, sizeof path, name);
  WriteCrashText(info, path, t);
  PathIn(path, sizeof path, "crash_report.txt");
  WriteCrashText(info, path, t);
  std::snprintf(name, sizeof name, "%s.dmp", base);
  PathIn(path, sizeof path, name);
  platform::WriteFaultDump(path, info ? *info : platform::FaultInfo{});
  const CrashContext& c = g_CrashContext;
  LogPrintf("CRASH code=0x%x addr=%p state=%s goal=%s pos=(%d,%d)\r\n", info ? info->exceptionCode : 0u,
            info ? info->address : nullptr, OrDash(c.State), OrDash(c.Goal), c.CellX, c.CellZ);
  LogSync();  // the process ends next: what the log holds is kept on disk
}

platform::FaultAction TopLevelExceptionFilter(const platform::FaultInfo& info) {
  uint32_t expected = 0;
  // Only the thread that changes 0 to kCrashWriting reports. A later one waits here, since ending
  // the process at once would cut the files short.
  if (!g_CrashOnce.compare_exchange_strong(expected, kCrashWriting)) {
    WaitForTheReport();
    return platform::FaultAction::EndProcess;
  }
  ReportAndMarkDone(info);
  return platform::FaultAction::EndProcess;
}

platform::FaultAction VectoredCrashHandler(const platform::FaultInfo& info) {
  bool fatal = false;
  for (uint32_t code : kFatalCodes) fatal = fatal || code == info.exceptionCode;
  uint32_t expected = 0;
  // The fatal test comes first, so a harmless code never uses up the single claim. A fatal fault
  // that loses the claim is also passed on.
  if (!fatal || !g_CrashOnce.compare_exchange_strong(expected, kCrashWriting)) return platform::FaultAction::ContinueSearch;
  ReportAndMarkDone(info);
  return platform::FaultAction::EndProcess;
}
