#pragma once
// Little-endian record building for the tools that write the game's binary formats.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace tools {

class ByteWriter {
public:
  ByteWriter& U8(uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  ByteWriter& U16(uint16_t v) { return Little(v, 2); }
  ByteWriter& U32(uint32_t v) { return Little(v, 4); }
  ByteWriter& I16(int16_t v) { return U16(static_cast<uint16_t>(v)); }
  ByteWriter& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  ByteWriter& F32(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    return U32(bits);
  }
  // A fixed-size text field: the text, cut to fit, then zero bytes up to the size.
  ByteWriter& Text(std::string_view text, size_t size) {
    const size_t n = text.size() < size ? text.size() : size;
    Raw(text.data(), n);
    return Zeros(size - n);
  }
  ByteWriter& Zeros(size_t count) {
    bytes_.resize(bytes_.size() + count);
    return *this;
  }
  ByteWriter& Raw(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
    return *this;
  }

  size_t Size() const { return bytes_.size(); }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t>& Bytes() { return bytes_; }

private:
  ByteWriter& Little(uint32_t v, int count) {
    for (int i = 0; i < count; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  std::vector<uint8_t> bytes_;
};

}  // namespace tools
