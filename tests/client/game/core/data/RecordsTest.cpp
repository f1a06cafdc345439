// The fixed records, decoded by offset from their bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/core/data/CharacterRecord.h"
#include "game/core/data/ItemData.h"

namespace {

// Writes the low byte first, whatever the byte order of the host, so the test bytes have the order
// of the record. The caller must leave room for both bytes.
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(RecordsTest, ItemDataRoundTripsItsEightBytes) {
  // The index is little-endian: 0x19 * 256 + 0x63 = 6400 + 99 = 6499. Code and value pairs follow
  // it.
  const uint8_t bytes[8] = {0x63, 0x19, 43, 233, 61, 5, 0, 0};
  const ItemData item = DecodeItemData(bytes);
  EXPECT_EQ(item.ItemIndex, 6499);
  EXPECT_EQ(item.Effects[0].Code, 43);
  EXPECT_EQ(item.Effects[0].Value, 233);
  EXPECT_EQ(item.Effects[1].Code, 61);
  uint8_t back[8] = {};
  EncodeItemData(item, back);
  EXPECT_EQ(std::memcmp(back, bytes, 8), 0);
}

TEST(RecordsTest, CharacterRecordFieldsComeFromTheirOffsets) {
  // The zero fill also ends the name, since only its five letters are copied.
  std::vector<uint8_t> b(kCharacterRecordSize, 0);
  std::memcpy(b.data(), "Heroi", 5);
  b[20] = 3;
  Put16(b, 92, 0xFFFE);          // level -2
  Put32(b, 92 + 8, 777);
  Put16(b, 92 + 32, 12);
  Put16(b, 92 + 34, 34);
  // Attributes take two bytes each from 92 + 40, so entry 1 is at 42 and entry 3 at 46.
  Put16(b, 92 + 42, 420);
  Put16(b, 92 + 46, 460);
  Put16(b, 140 + 8 * 17, 2389);  // equipment slot 17
  // Slot 17 starts at 140 + 136 = 276. Its last byte, 283, is the value of the third effect pair.
  b[140 + 8 * 17 + 7] = 9;
  // Setting the lowest and the highest bit shows that the whole mask is read without loss.
  Put32(b, 796, 0x80000001u);
  Put32(b, 800, 1u << 12);
  b[817] = 44;
  const CharacterRecord r = DecodeCharacterRecord(b.data());
  EXPECT_STREQ(r.Name, "Heroi");
  EXPECT_EQ(r.Class, 3);
  EXPECT_EQ(r.Status.Level, -2);
  EXPECT_EQ(r.Status.Value8, 777);
  EXPECT_EQ(r.Status.Value32, 12);
  EXPECT_EQ(r.Status.Value34, 34);
  EXPECT_EQ(r.Status.Attributes[1], 420);
  EXPECT_EQ(r.Status.Attributes[3], 460);
  EXPECT_EQ(r.Equipment[17].ItemIndex, 2389);
  EXPECT_EQ(r.Equipment[17].Effects[2].Value, 9);
  EXPECT_EQ(r.LearnedSkills, 0x80000001u);
  EXPECT_EQ(r.SkillFlags2, 1u << 12);
  EXPECT_EQ(r.Byte817, 44);
}

}  // namespace
