#pragma once
// The constants of the game's data-file formats that the client and the tools that write
// the files must agree on. They live here and nowhere else; docs/formats-tables.md
// describes them.
#include <array>
#include <cstddef>
#include <cstdint>

namespace dataformat {

// Every byte of "ItemList.bin", "SkillData.bin" and "UI\strdef.bin" is stored XOR this.
inline constexpr uint8_t kTableMask = 0x6B;

// The byte that fills the parts of an "ItemList.bin" record that hold no value (after
// unmasking); two of them make the no-value marker of the mesh and texture fields.
inline constexpr uint8_t kItemFiller = 0xCC;
inline constexpr int16_t kNoValueMarker = static_cast<int16_t>(kItemFiller | (kItemFiller << 8));

// The check value of "UI\strdef.bin": a sum over the stored bytes, each taken as a signed
// byte and weighted by its position modulo 251, plus one.
inline uint32_t StrDefCheckValue(const uint8_t* bytes, size_t size) {
  uint32_t sum = 0;
  for (size_t i = 0; i < size; ++i)
    sum += static_cast<uint32_t>(static_cast<int8_t>(bytes[i])) * static_cast<uint32_t>(i % 251 + 1);
  return sum;
}

// "Itemname.bin" stores name byte j (j < 62) raised by this offset.
inline constexpr uint8_t ItemNameOffset(size_t position) {
  return static_cast<uint8_t>(position * 7 + 19);
}

// The 64-byte key of "serverlist.bin", built at run time from two seeds so that it does
// not sit in the program as one block.
inline std::array<uint8_t, 64> ServerListKey() {
  std::array<uint8_t, 64> key{};
  uint32_t state = 0x52594E21u;
  for (size_t i = 0; i < key.size(); ++i) {
    state = state * 1103515245u + 12345u;
    key[i] = static_cast<uint8_t>((state >> 16) ^ (i * 0x3Du));
  }
  return key;
}

}  // namespace dataformat

namespace dataformat {

// The key of the old "$x:" password form of "ryn_login.ini", still read so that old
// profiles load; passwords are written protected for the user instead.
inline constexpr char kLegacyProfileKey[] = "RynLoginProfil!";
static_assert(sizeof kLegacyProfileKey == 16);

}  // namespace dataformat
