#pragma once
// The process's peak resident memory so far: VmHWM of /proc/self/status, in KiB.
#include <fstream>
#include <string>

inline long PeakKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}
