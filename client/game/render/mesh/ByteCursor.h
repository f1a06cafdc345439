#pragma once
// A reading position in a whole file held in memory: every read checks that the bytes are
// there, so a count that runs past the end fails instead of reading beyond the file.
#include <cstdint>
#include <cstring>
#include <span>

#include "game/core/data/LittleEndian.h"

class ByteCursor {
public:
  explicit ByteCursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool U32(uint32_t& value) {
    if (Left() < 4) return false;
    value = ReadU32(bytes_.data() + at_);
    at_ += 4;
    return true;
  }
  // The next `size` bytes, or nothing when fewer are left.
  bool Take(uint64_t size, std::span<const uint8_t>& out) {
    if (size > Left()) return false;
    out = bytes_.subspan(at_, static_cast<size_t>(size));
    at_ += static_cast<size_t>(size);
    return true;
  }
  uint64_t Left() const { return bytes_.size() - at_; }

private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

inline float ReadF32(const uint8_t* p) {
  const uint32_t bits = ReadU32(p);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
