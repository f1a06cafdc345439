#pragma once
// "object.bin", the object footprint table: 2048 masks of 16 x 16 bytes stored scrambled,
// followed by a little-endian u32 check value. The client and the tool that writes the
// file share these definitions; docs/rendering.md describes them.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dataformat {

inline constexpr size_t kObjectFootprintBytes = 524288;  // 2048 masks x 256 bytes

// Stored byte i = plain byte i + key[i mod key length] + (i mod 256), modulo 256.
inline constexpr std::string_view kObjectBinKey =
    "Rynhallow footprints: every house, tree, wall and gate raises the ground it stands on "
    "so that walkers climb over it; these masks say where and by how much for any object.";
static_assert(kObjectBinKey.size() == 170);

inline constexpr uint8_t ScrambleObjectByte(uint8_t plain, size_t i) {
  return static_cast<uint8_t>(plain + static_cast<uint8_t>(kObjectBinKey[i % kObjectBinKey.size()]) + i % 256);
}
inline constexpr uint8_t UnscrambleObjectByte(uint8_t stored, size_t i) {
  return static_cast<uint8_t>(stored - static_cast<uint8_t>(kObjectBinKey[i % kObjectBinKey.size()]) - i % 256);
}

// What stored byte i adds to the check value: its signed remainder by 13, three times the
// number of its 16-byte chunk within its 256-byte mask, and the mask number's low 3 bits.
inline constexpr uint32_t ObjectCheckTerm(uint8_t stored, size_t i) {
  const int remainder = static_cast<int8_t>(stored) % 13;
  return static_cast<uint32_t>(remainder + static_cast<int>((i % 256) / 16 * 3 + (i / 256) % 8));
}

}  // namespace dataformat
