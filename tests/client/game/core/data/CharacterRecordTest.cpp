// The own character's records at their wire offsets: every byte survives a decode and an
// encode, the fields sit where the protocol puts them, and short world entries are refused.
#include "game/core/data/CharacterRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "game/core/data/LittleEndian.h"
#include "game/core/data/PacketEnterWorldResult.h"

namespace {

std::vector<uint8_t> RandomBytes(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(n);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

TEST(CharacterRecordTest, RandomBytesRoundTripByteForByte) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    const auto status = RandomBytes(kCharacterStatusSize, seed);
    std::vector<uint8_t> back(status.size());
    EncodeCharacterStatus(DecodeCharacterStatus(status.data()), back.data());
    EXPECT_EQ(back, status) << "status, seed " << seed;

    const auto record = RandomBytes(kCharacterRecordSize, seed);
    back.assign(record.size(), 0);
    EncodeCharacterRecord(DecodeCharacterRecord(record.data()), back.data());
    EXPECT_EQ(back, record) << "record, seed " << seed;

    auto packet = RandomBytes(kEnterWorldResultSize, seed);
    WriteU16(packet.data(), static_cast<uint16_t>(kEnterWorldResultSize + seed));
    const auto decoded = DecodeEnterWorldResult(packet);
    ASSERT_TRUE(decoded);
    back.assign(packet.size(), 0);
    EncodeEnterWorldResult(*decoded, back.data());
    EXPECT_EQ(back, packet) << "world entry, seed " << seed;
  }
}

TEST(CharacterRecordTest, FieldsSitAtTheirOffsets) {
  std::vector<uint8_t> p(kEnterWorldResultSize, 0);
  WriteU16(p.data(), kEnterWorldResultSize);
  WriteU16(p.data() + 4, 0x114);
  WriteU32(p.data() + 8, 123456);
  WriteU16(p.data() + 12, 2048);
  WriteU16(p.data() + 14, 2050);
  uint8_t* r = p.data() + 16;
  std::memcpy(r, "AnaDeSouzaLima16", 16);  // all 16 bytes: no terminator
  WriteU16(r + 18, 12);
  r[20] = 3;
  WriteU32(r + 24, 5000);
  WriteU32(r + 32, 0x89ABCDEF);
  WriteU32(r + 36, 0x1C);
  WriteU16(r + 40, 7);
  uint8_t* s = r + 92;
  WriteU16(s, 41);
  s[12] = 0x5A;
  s[13] = 0x03;
  WriteU32(s + 16, 400);
  WriteU32(s + 28, 90);
  WriteU16(s + 38, 1000);
  WriteU16(s + 46, 460);
  WriteU16(r + 140 + 8 * 14, 2362);
  WriteU16(r + 284 + 8 * 63, 6499);
  r[284 + 8 * 63 + 7] = 99;
  WriteU32(r + 796, 0x80000001u);
  WriteU32(r + 800, 0x1000);
  WriteU16(r + 808, 33);
  r[811] = 4;
  r[815] = 23;
  r[817] = 50;
  r[823] = 8;
  WriteU16(r + 1036, 0xABCD);
  WriteU16(r + 1038, 0x1234);
  WriteU16(p.data() + 1056, 13);
  WriteU16(p.data() + 1058, 77);
  WriteU16(p.data() + 1060, 2);
  p[1077] = 105;
  WriteU32(p.data() + 1080, static_cast<uint32_t>(-15));
  WriteU32(p.data() + 1108, kChatSyncMarkValue);

  const auto e = DecodeEnterWorldResult(p);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Header.ClientTick, 123456u);
  EXPECT_EQ(e->TileX, 2048);
  EXPECT_EQ(e->TileY, 2050);
  const CharacterRecord& c = e->Record;
  EXPECT_EQ(c.NameText(), "AnaDeSouzaLima16");
  EXPECT_EQ(c.GuildId, 12);
  EXPECT_EQ(c.Class, 3);
  EXPECT_EQ(c.Gold, 5000);
  EXPECT_EQ(c.Experience, 0x1C89ABCDEFull);
  EXPECT_EQ(c.TileX, 7);
  EXPECT_EQ(c.Status.Level, 41);
  EXPECT_EQ(c.Status.KindByte, 0x5A);
  EXPECT_EQ(c.Status.SpeedByte, 3);
  EXPECT_EQ(c.Status.MaxHp, 400);
  EXPECT_EQ(c.Status.Mp, 90);
  EXPECT_EQ(c.Status.SizeValue, 1000);
  EXPECT_EQ(c.Status.Attributes[3], 460);
  EXPECT_EQ(c.Equipment[14].ItemIndex, 2362);
  EXPECT_EQ(c.Inventory[63].ItemIndex, 6499);
  EXPECT_EQ(c.Inventory[63].Effects[2].Value, 99);
  EXPECT_EQ(c.LearnedSkills, 0x80000001u);
  EXPECT_EQ(c.SkillFlags2, 0x1000u);
  EXPECT_EQ(c.RecordValues[2], 33);
  EXPECT_EQ(c.Byte811, 4);
  EXPECT_EQ(c.QuickSlots0[3], 23);
  EXPECT_EQ(c.Byte817, 50);
  EXPECT_EQ(c.Values820[3], 8);
  EXPECT_EQ(c.LabelA, 0xABCD);
  EXPECT_EQ(c.LabelB, 0x1234);
  EXPECT_EQ(e->SlotCode, 13);
  EXPECT_EQ(e->OwnId, 77);
  EXPECT_EQ(e->Weather, 2);
  EXPECT_EQ(e->QuickSlots4[15], 105);
  EXPECT_EQ(e->Cp, -15);
  EXPECT_EQ(e->SyncMark, kChatSyncMarkValue);
}

// A name of all 16 bytes has no terminator: readers stop at 16, the bytes stay as sent.
TEST(CharacterRecordTest, AnUnterminatedNameIsReadToSixteenBytesAndKept) {
  std::vector<uint8_t> bytes(kCharacterRecordSize, 0);
  const char full[] = "ABCDEFGHIJKLMNOP";
  std::copy(full, full + 16, bytes.begin());
  bytes[16] = 'Q';  // the next field, not the name
  const CharacterRecord record = DecodeCharacterRecord(bytes.data());
  EXPECT_EQ(record.NameText(), "ABCDEFGHIJKLMNOP");
  std::vector<uint8_t> back(bytes.size());
  EncodeCharacterRecord(record, back.data());
  EXPECT_EQ(back, bytes);
  CharacterRecord shortName;
  std::copy_n("Ana", 4, shortName.Name);
  EXPECT_EQ(shortName.NameText(), "Ana");
}

TEST(CharacterRecordTest, AShortWorldEntryIsRefused) {
  std::vector<uint8_t> p(kEnterWorldResultSize, 0);
  WriteU16(p.data(), kEnterWorldResultSize - 1);
  EXPECT_FALSE(DecodeEnterWorldResult(p)) << "the header says 1727";
  WriteU16(p.data(), kEnterWorldResultSize);
  EXPECT_FALSE(DecodeEnterWorldResult(std::span(p).first(kEnterWorldResultSize - 1)))
      << "1727 bytes given";
  EXPECT_FALSE(DecodeEnterWorldResult({}));
  EXPECT_TRUE(DecodeEnterWorldResult(p));
}

}  // namespace
