#pragma once
// Little-endian values and bounded texts written into a record body at fixed offsets.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gameserver {

inline void PutU16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v), b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void PutI32(std::vector<uint8_t>& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}
// At most `width` bytes of the text; the rest of the field stays as it is.
inline void PutText(std::vector<uint8_t>& b, size_t at, const std::string& text, size_t width) {
  std::memcpy(b.data() + at, text.data(), std::min(text.size(), width));
}

}  // namespace gameserver
