#pragma once
// Config.bin bytes for tests: signed 16-bit little-endian words.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace launchertest {

inline std::string config_words(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) {
    bytes.push_back(static_cast<char>(v & 0xff));
    bytes.push_back(static_cast<char>((v >> 8) & 0xff));
  }
  return bytes;
}

}  // namespace launchertest
