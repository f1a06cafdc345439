/*
 * Turns a fatal signal into a described fault, offers it to up to two callbacks and then lets the
 * signal end the process. InstallFaultHandlers stores the callbacks in two atomics and registers
 * OnFatalSignal, which fills a FaultInfo, runs the callbacks and finishes in EndBySignal. A
 * callback can pass that FaultInfo to WriteFaultDump, which writes it as text through FdPrintf.
 * Signal actions hold for the whole process but an alternate stack belongs to one thread, so other
 * threads have to call PrepareThreadForFaults themselves.
 */
#include "platform/crash/FaultHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// Generous: sanitizer builds and the report writers need room.
constexpr size_t kAltStackSize = 1 << 20;
// A memory fault this close below the stack pointer is the stack running out.
constexpr uintptr_t kStackOverflowReach = 1 << 20;

// Atomics because OnFatalSignal may read them on a different thread from the one that installs
// them. Null means there is no callback for that step.
std::atomic<FaultCallback> g_First{nullptr};
std::atomic<FaultCallback> g_Fallback{nullptr};

uint32_t ExceptionCodeOf(const siginfo_t* si, const FaultRegisters& regs) {
  switch (si->si_signo) {
    case SIGSEGV:
    case SIGBUS: {
      const auto addr = reinterpret_cast<uintptr_t>(si->si_addr);
      // The window runs from just under 1 MiB below the stack pointer to 4095 bytes above it. With
      // sp at 0x7FFF00100000, a touch at 0x7FFF000FFFF8 counts as stack overflow, while one at
      // 0x7FFE00000000 is an access violation.
      const bool nearStack = addr < regs.sp + 4096 && addr + kStackOverflowReach > regs.sp;
      return nearStack && addr != 0 ? kStackOverflow : kAccessViolation;
    }
    case SIGILL:
      return si->si_code == ILL_PRVOPC ? kPrivilegedInstruction : kIllegalInstruction;
    case SIGFPE:
      if (si->si_code == FPE_INTDIV) return kIntegerDivideByZero;
      return si->si_code == FPE_INTOVF ? kIntegerOverflow : kFloatingPointFault;
    default:
      return kStackBufferOverrun;  // abort(): the C library's fail-fast
  }
}

// A null context leaves hasRegisters false and the registers zero. The signal and dataAddress
// fields must already be set, because the access-violation parameters are built from them.
void ReadRegisters(const void* context, FaultInfo& info) {
  if (!context) return;
  const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
  const greg_t* g = uc->uc_mcontext.gregs;
  info.registers = {static_cast<uint64_t>(g[REG_RIP]), static_cast<uint64_t>(g[REG_RSP]),
                    static_cast<uint64_t>(g[REG_RBP]), static_cast<uint64_t>(g[REG_RAX]),
                    static_cast<uint64_t>(g[REG_RBX]), static_cast<uint64_t>(g[REG_RCX]),
                    static_cast<uint64_t>(g[REG_RDX]), static_cast<uint64_t>(g[REG_RSI]),
                    static_cast<uint64_t>(g[REG_RDI])};
  info.hasRegisters = true;
  if (info.signal == SIGSEGV || info.signal == SIGBUS) {
    info.paramCount = 2;
    info.params[0] = (g[REG_ERR] & 2) ? 1 : 0;  // page-fault error code: bit 1 = write
    info.params[1] = reinterpret_cast<uintptr_t>(info.dataAddress);
  }
#else
  (void)uc;
#endif
}

// Dying by the signal itself, rather than by a plain exit, lets the parent process see the true
// cause. The signal is blocked while its own handler runs, so it has to be unblocked or raise
// would only leave it pending. If raise still returns, the exit status follows the shell
// convention: SIGSEGV, 11, gives 139.
void EndBySignal(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signal);
  _exit(128 + signal);
}

void OnFatalSignal(int signal, siginfo_t* si, void* context) {
  FaultInfo info;
  info.signal = signal;
  info.signalCode = si ? si->si_code : 0;
  info.dataAddress = si ? si->si_addr : nullptr;
  ReadRegisters(context, info);
  // Without registers the touched address is the best location there is.
  info.address = info.hasRegisters ? reinterpret_cast<const void*>(info.registers.ip) : info.dataAddress;
  info.exceptionCode = si ? ExceptionCodeOf(si, info.registers) : kStackBufferOverrun;
  FaultCallback first = g_First.load();
  FaultAction action = first ? first(info) : FaultAction::ContinueSearch;
  // EndProcess from the first callback skips the fallback. Without a first callback the search
  // continues, so the fallback still runs.
  if (action == FaultAction::ContinueSearch) {
    if (FaultCallback fallback = g_Fallback.load()) fallback(info);
  }
  EndBySignal(signal);
}

// Repeats after short writes until everything is out, and drops the rest when write fails or makes
// no progress.
void WriteAll(int fd, const char* text, size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, text, length);
    if (n <= 0) return;
    text += n;
    length -= static_cast<size_t>(n);
  }
}

// Copies the executable mappings of /proc/self/maps: the loaded modules and where they lie.
void WriteModules(int out) {
  const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (maps < 0) return;
  char chunk[4096], line[1024];
  size_t used = 0;
  ssize_t n = 0;
  while ((n = ::read(maps, chunk, sizeof chunk)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      if (chunk[i] != '\n') {
        // The partial line survives from one chunk to the next, so a line split between two reads
        // is joined. Characters beyond 1023 are dropped, which cuts only the end of a long path.
        if (used + 1 < sizeof line) line[used++] = chunk[i];
        continue;
      }
      line[used] = '\0';
      const char* perms = std::strchr(line, ' ');
      // The pointer is at the space before a field such as "r-xp", so index 3 is the execute flag.
      if (perms && perms[3] == 'x') FdPrintf(out, "  %s\n", line);
      used = 0;
    }
  }
  ::close(maps);
}

}  // namespace

void FdPrintf(int fd, const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // vsnprintf returns the length it wanted, not the length it stored, so longer output is cut to
  // the 1023 bytes the buffer holds.
  if (n > 0) WriteAll(fd, buffer, static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1);
}

bool PrepareThreadForFaults() {
  void* memory = ::mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return false;
  stack_t stack{};
  // After success the mapping has to stay, since the kernel switches to it whenever a handler with
  // SA_ONSTACK runs on this thread.
  stack.ss_sp = memory;
  stack.ss_size = kAltStackSize;
  if (sigaltstack(&stack, nullptr) != 0) {
    ::munmap(memory, kAltStackSize);
    return false;
  }
  return true;
}

bool InstallFaultHandlers(FaultCallback first, FaultCallback fallback) {
  g_First.store(first);
  g_Fallback.store(fallback);
  void* warm[1];
  backtrace(warm, 1);  // loads the unwinder now, not inside a handler
  bool ok = PrepareThreadForFaults();
  for (int signal : kFatalSignals) {
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // The call comes before "&& ok" so that every signal is still attempted after an earlier
    // failure.
    ok = sigaction(signal, &action, nullptr) == 0 && ok;
  }
  return ok;
}

bool ReadMemorySafely(const void* address, void* out, size_t size) {
  iovec local{out, size};
  iovec remote{const_cast<void*>(address), size};
  // The kernel does the copying and reports an unmapped page as an error or a short count. A false
  // result may therefore leave part of the output filled.
  return ::process_vm_readv(::getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(size);
}

size_t CaptureStack(void** frames, size_t max) {
  const int n = backtrace(frames, static_cast<int>(max));
  return n > 0 ? static_cast<size_t>(n) : 0;
}

bool WriteFaultDump(const char* path, const FaultInfo& info) {
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  FdPrintf(fd, "RYN-DUMP 1\n");
  FdPrintf(fd, "pid=%d\nsignal=%d\nsignal_code=%d\ncode=0x%08X\n", static_cast<int>(::getpid()),
           info.signal, info.signalCode, info.exceptionCode);
  FdPrintf(fd, "address=%p\nfault_address=%p\n", info.address, info.dataAddress);
  if (info.hasRegisters) {
    const FaultRegisters& r = info.registers;
    FdPrintf(fd, "registers:\n  rip=0x%016llX rsp=0x%016llX rbp=0x%016llX\n",
             static_cast<unsigned long long>(r.ip), static_cast<unsigned long long>(r.sp),
             static_cast<unsigned long long>(r.bp));
    FdPrintf(fd, "  rax=0x%016llX rbx=0x%016llX rcx=0x%016llX rdx=0x%016llX\n",
             static_cast<unsigned long long>(r.ax), static_cast<unsigned long long>(r.bx),
             static_cast<unsigned long long>(r.cx), static_cast<unsigned long long>(r.dx));
    FdPrintf(fd, "  rsi=0x%016llX rdi=0x%016llX\n", static_cast<unsigned long long>(r.si),
             static_cast<unsigned long long>(r.di));
    uint64_t stack[32] = {};
    // Shows 256 bytes from the faulting stack pointer upwards, four words to a row, so the rows
    // are labelled +000, +032 and so on to +224. An unreadable stack just omits the section.
    if (ReadMemorySafely(reinterpret_cast<const void*>(r.sp), stack, sizeof stack)) {
      FdPrintf(fd, "stack_memory:\n");
      for (size_t i = 0; i < 32; i += 4)
        FdPrintf(fd, "  +%03zu %016llX %016llX %016llX %016llX\n", i * 8,
                 static_cast<unsigned long long>(stack[i]), static_cast<unsigned long long>(stack[i + 1]),
                 static_cast<unsigned long long>(stack[i + 2]), static_cast<unsigned long long>(stack[i + 3]));
    }
  }
  void* frames[64];
  const size_t count = CaptureStack(frames, 64);
  FdPrintf(fd, "backtrace=%zu\n", count);
  for (size_t i = 0; i < count; ++i) FdPrintf(fd, "  #%02zu %p\n", i, frames[i]);
  FdPrintf(fd, "modules:\n");
  WriteModules(fd);
  FdPrintf(fd, "end\n");
  ::fsync(fd);
  ::close(fd);
  return true;
}

}  // namespace platform
