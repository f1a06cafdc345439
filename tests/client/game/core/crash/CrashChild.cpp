// A client stand-in that installs the crash handlers in the folder it is given and then
// dies the way it is told: crash_child <write|abort|stack|divide|twice|handled> <folder>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "game/core/Log.h"
#include "game/core/crash/CrashReport.h"

namespace {

__attribute__((noinline, no_sanitize("address", "undefined"))) void InvalidWrite() {
  volatile int* volatile target = nullptr;
  *target = 42;
}

// Recurses until the stack runs out; the depth check only hides that from the compiler.
__attribute__((noinline, no_sanitize("address"))) int Recurse(int depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  if (depth < 0) return frame[0];
  return Recurse(depth + 1) + frame[0];
}

// The divisor is read through a volatile so that no optimiser can see it is zero: a known
// division by zero is undefined and may be compiled into a trap (SIGILL) in place of the
// division that faults (SIGFPE).
__attribute__((noinline, no_sanitize("undefined"))) int Divide(int a, int b) {
  const volatile int divisor = b;
  return a / divisor;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || ::chdir(argv[2]) != 0) return 2;
  const rlimit noCore{0, 0};  // the faults are expected: no core files
  setrlimit(RLIMIT_CORE, &noCore);
  std::snprintf(g_ExeDirectory, sizeof g_ExeDirectory, "%s", argv[2]);
  LogOpen();
  if (!InstallCrashHandlers()) return 3;
  const char* mode = argv[1];
  if (!std::strcmp(mode, "write")) InvalidWrite();
  if (!std::strcmp(mode, "abort")) std::abort();
  if (!std::strcmp(mode, "stack")) return Recurse(0);
  if (!std::strcmp(mode, "divide")) return Divide(7, argc - 3);
  if (!std::strcmp(mode, "handled")) {  // a handled exception, then a breakpoint trap
    try {
      throw std::runtime_error("handled");
    } catch (const std::exception&) {
    }
    raise(SIGTRAP);
  }
  if (!std::strcmp(mode, "twice")) {  // a second thread faults while the first reports
    std::thread other([] { InvalidWrite(); });
    InvalidWrite();
    other.join();
  }
  return 4;
}
