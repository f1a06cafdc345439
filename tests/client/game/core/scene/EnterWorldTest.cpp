// Applying the world-entry record to the player data.
#include "game/core/scene/EnterWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/core/data/Weather.h"
#include "game/core/scene/ObjectManager.h"

namespace {

class EnterWorldTest : public ::testing::Test {
protected:
  // Builds a valid packet that the tests use as it is or spoil in one field. The weather global is
  // reset here and in the destructor, so no value leaks between tests.
  EnterWorldTest() {
    packet.Record.Class = 3;
    // Four characters, so the terminator is copied too.
    std::copy_n("Ana", 4, packet.Record.Name);
    packet.Record.TileX = 1;  // replaced by the entry cell
    packet.Record.Status.Hp = 310;
    packet.TileX = 2048;
    packet.TileY = 2050;
    packet.SlotCode = 13;
    packet.OwnId = 77;
    packet.Weather = 2;
    packet.Cp = 15;
    const uint8_t first[4] = {23, 24, 0, 255};
    std::copy(first, first + 4, packet.Record.QuickSlots0);
    for (int i = 0; i < 16; ++i) packet.QuickSlots4[i] = static_cast<uint8_t>(105 + i % 12);
    g_WeatherType = 0;
  }
  ~EnterWorldTest() override { g_WeatherType = 0; }

  ObjectManager objects;
  PacketEnterWorldResult packet;
};

TEST_F(EnterWorldTest, TheRecordBecomesThePlayerData) {
  ASSERT_TRUE(ApplyEnterWorldResult(packet, objects));
  // Slot code 13 splits into page 3 and index 1, as 13 = 3 * 4 + 1.
  EXPECT_EQ(objects.SelectedSlotPage, 3);
  EXPECT_EQ(objects.SelectedSlotIndex, 1);
  EXPECT_EQ(objects.OwnObjectId, 77);
  EXPECT_EQ(objects.Cp, 15);
  EXPECT_EQ(objects.OwnCharacter.NameText(), "Ana");
  EXPECT_EQ(objects.OwnCharacter.Status.Hp, 310);
  EXPECT_EQ(objects.OwnCharacter.TileX, 2048);
  EXPECT_EQ(objects.OwnCharacter.TileY, 2050);
  EXPECT_EQ(g_WeatherType, 2);
  EXPECT_EQ(OwnCharacterRecord(), &objects.OwnCharacter) << "one record, read by the rules too";
}

// Class skills (below 24) become absolute for the class; everything else is kept, the
// common skills 105..116 included.
TEST_F(EnterWorldTest, QuickSlotsBelow24MoveByTheClass) {
  ASSERT_TRUE(ApplyEnterWorldResult(packet, objects));
  const uint8_t* bar = objects.SkillBar;
  // With class 3 the offset is 3 * 24 = 72, so 23 becomes 95 and 0 becomes 72. The value 24 is
  // already outside the class range, and 255 stays as it is.
  EXPECT_EQ(bar[0], 95);
  EXPECT_EQ(bar[1], 24);
  EXPECT_EQ(bar[2], 72);
  EXPECT_EQ(bar[3], 255);
  // The slots from 4 on come from QuickSlots4, which runs 105 to 116 and then starts again: slot
  // 15 holds 116 and slot 16 holds 105.
  for (int i = 4; i < kQuickSlots; ++i) EXPECT_EQ(bar[i], 105 + (i - 4) % 12) << i;
}

TEST_F(EnterWorldTest, ASlotCodeOf16ChangesNothing) {
  // 16 is the first invalid code. The same manager serves both rounds, so the code has to be
  // checked before anything is written.
  for (uint16_t code : {uint16_t{16}, uint16_t{0xFFFF}}) {
    packet.SlotCode = code;
    EXPECT_FALSE(ApplyEnterWorldResult(packet, objects));
    EXPECT_EQ(objects.SelectedSlotIndex, 255);
    EXPECT_EQ(objects.OwnObjectId, 0);
    EXPECT_EQ(objects.Cp, 0);
    EXPECT_EQ(objects.OwnCharacter.Class, 0);
    EXPECT_EQ(objects.SkillBar[0], 255);
    EXPECT_EQ(g_WeatherType, 0);
  }
}

}  // namespace
