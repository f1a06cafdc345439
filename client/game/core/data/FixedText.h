#pragma once
// The fixed text fields of the game's records: a field of `size` bytes holds its text up
// to the first zero, or fills the field without one.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

inline std::string ReadFixedText(const uint8_t* p, size_t size) {
  const char* text = reinterpret_cast<const char*>(p);
  return std::string(text, strnlen(text, size));
}
