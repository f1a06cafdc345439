#pragma once
// Little-endian fields of ZIP records in a byte buffer, and the records' signatures.
#include <cstdint>
#include <string_view>

namespace patchcore::fullzip {

constexpr std::uint32_t kEndSig = 0x06054b50;
constexpr std::uint32_t kLocatorSig = 0x07064b50;
constexpr std::uint32_t kZip64EndSig = 0x06064b50;
constexpr std::uint32_t kCentralSig = 0x02014b50;
constexpr std::uint32_t kLocalSig = 0x04034b50;
constexpr std::uint64_t kLocalHeaderSize = 30;

// `ok` turns false when a field reaches past the end.
struct ZipBytes {
  std::string_view data;
  bool ok = true;
  std::uint64_t le(std::uint64_t at, int width) {
    if (at > data.size() || data.size() - at < static_cast<std::uint64_t>(width)) {
      ok = false;
      return 0;
    }
    std::uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(data[at + static_cast<std::uint64_t>(i)]);
    return v;
  }
  std::uint16_t u16(std::uint64_t at) { return static_cast<std::uint16_t>(le(at, 2)); }
  std::uint32_t u32(std::uint64_t at) { return static_cast<std::uint32_t>(le(at, 4)); }
  std::uint64_t u64(std::uint64_t at) { return le(at, 8); }
};

}  // namespace patchcore::fullzip
