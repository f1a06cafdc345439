#pragma once
// Fatal faults, in place of the system's exception handlers: handlers for SIGSEGV,
// SIGBUS, SIGILL, SIGFPE and SIGABRT run on an alternate stack (so a stack overflow is
// reported too), describe the fault the way the game's reports expect, call the game's
// handler and then end the process by the same signal.
//
// Everything here may run inside a signal handler: no allocation, only system calls and
// formatting into stack buffers.
#include <cstddef>
#include <cstdint>

namespace platform {

// Exception codes of the fault kinds, in the numbering the game's reports use.
inline constexpr uint32_t kAccessViolation = 0xC0000005;
inline constexpr uint32_t kIllegalInstruction = 0xC000001D;
inline constexpr uint32_t kIntegerDivideByZero = 0xC0000094;
inline constexpr uint32_t kIntegerOverflow = 0xC0000095;
inline constexpr uint32_t kPrivilegedInstruction = 0xC0000096;
inline constexpr uint32_t kFloatingPointFault = 0xC0000090;
inline constexpr uint32_t kStackOverflow = 0xC00000FD;
inline constexpr uint32_t kHeapCorruption = 0xC0000374;
inline constexpr uint32_t kStackBufferOverrun = 0xC0000409;  // also abort()

struct FaultRegisters {
  uint64_t ip = 0, sp = 0, bp = 0;
  uint64_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0;
};

struct FaultInfo {
  int signal = 0;
  int signalCode = 0;            // si_code
  uint32_t exceptionCode = 0;
  const void* address = nullptr;  // where it happened: the instruction pointer
  const void* dataAddress = nullptr;  // the address a memory fault touched
  uint32_t paramCount = 0;       // for access violations: {1 = write / 0 = read, address}
  uintptr_t params[4] = {};
  bool hasRegisters = false;
  FaultRegisters registers;
};

// What the game's handler decides.
enum class FaultAction { EndProcess, ContinueSearch };
using FaultCallback = FaultAction (*)(const FaultInfo& info);

// Installs the handlers for the whole process and an alternate stack for the calling
// thread (call it from the main thread, early). `fallback` runs when `first` continues
// the search; either may be null. Calling again replaces the callbacks.
bool InstallFaultHandlers(FaultCallback first, FaultCallback fallback);

// Gives the calling thread an alternate signal stack, so its stack overflow is reported.
bool PrepareThreadForFaults();

// Copies memory that may be unmapped: false instead of a second fault.
bool ReadMemorySafely(const void* address, void* out, size_t size);

// Up to `max` return addresses of the current stack.
size_t CaptureStack(void** frames, size_t max);

// Writes the dump of our own format (see docs/formats-crash.md) to a new file: the fault,
// its registers, the handler's stack and the loaded modules. False when the file cannot
// be created.
bool WriteFaultDump(const char* path, const FaultInfo& info);

// Formatted output to a descriptor through a stack buffer; safe in a signal handler.
void FdPrintf(int fd, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace platform
