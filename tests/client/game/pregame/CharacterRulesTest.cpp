// The character scene's rules that stand alone: classes from face items, home zones, the
// slash-command record, the requests' bounded names and the showcase file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "TempFolder.h"
#include "game/characters/KNHuman.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/ChatCommand.h"
#include "game/pregame/CharacterPage.h"
#include "game/pregame/CharacterRequests.h"
#include "game/pregame/KNSelectCharScene.h"

namespace {

TEST(CharacterRules, TheFaceItemGivesTheClass) {
  const struct {
    int face, characterClass;
    int16_t kept;
  } cases[] = {{41, 0, 41}, {16, 0, 16}, {23, 2, 0}, {11, 1, 11}, {9, 3, 9}, {31, 3, 31}, {0, 2, 0}, {-3, 2, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(ClassOfFaceItem(c.face), c.characterClass) << c.face;
    EXPECT_EQ(SelectedFaceValue(c.face), c.kept) << c.face;
  }
}

TEST(CharacterRules, HomeZonesIncludeTheirEdges) {
  EXPECT_EQ(HomeZoneIndex(2052, 2052), 0);
  EXPECT_EQ(HomeZoneIndex(2171, 2163), 0);
  EXPECT_EQ(HomeZoneIndex(2172, 2163), 5);
  EXPECT_EQ(HomeZoneIndex(1036, 1760), 4);
  EXPECT_EQ(HomeZoneIndex(2448, 1966), 2);
}

TEST(CharacterRules, TheCommandRecordIsShortBelowAHundredCharacters) {
  const std::vector<uint8_t> time = BuildChatCommand(77, "time", "");
  ASSERT_EQ(time.size(), 128u);
  EXPECT_EQ(ReadU16(time.data()), 128);
  EXPECT_EQ(ReadU16(time.data() + 4), 0x334);
  EXPECT_EQ(ReadU16(time.data() + 6), 77);
  EXPECT_STREQ(reinterpret_cast<const char*>(time.data() + 12), "time");
  EXPECT_EQ(BuildChatCommand(0, "srv", std::string(99, 'a')).size(), 128u);
  const std::vector<uint8_t> longer = BuildChatCommand(0, "a-word-longer-than-its-field", std::string(400, 'b'));
  ASSERT_EQ(longer.size(), 288u);
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(longer.data() + 12)), 15u);
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(longer.data() + 28)), 259u);
}

TEST(CharacterRules, RequestNamesAreBoundedAndTerminated) {
  const std::vector<uint8_t> create = CreateCharacterRequest(3, "NomeDeDezesseisX", 2);
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(create.data() + 16)), 15u);
  EXPECT_EQ(ReadI32(create.data() + 32), 2);
  const std::vector<uint8_t> action = CharSlotActionRequest(5, "Ana", "Ana");
  ASSERT_EQ(action.size(), 52u);
  EXPECT_EQ(ReadI32(action.data() + 12), 0);
  EXPECT_EQ(ReadI32(action.data() + 16), 5);
  EXPECT_STREQ(reinterpret_cast<const char*>(action.data() + 20), "Ana");
  EXPECT_STREQ(reinterpret_cast<const char*>(action.data() + 36), "Ana");
  // The numeric password fills its 14 bytes without a terminator when it is that long.
  const std::vector<uint8_t> numeric = NumericPasswordRequest("12345678901234567", 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(numeric.data() + 12), 14), "12345678901234");
  EXPECT_EQ(numeric[26], 0);
  EXPECT_EQ(numeric[28], 1);
}

TEST(CharacterRules, TheShowcaseFileKeepsFieldsThatDoNotRead) {
  testsupport::TempFolder folder;
  folder.Write("UI/selchar.txt", "11,100,101,0,7,1,3\r\n12,x\r\n");
  ShowcaseRecord records[kShowcaseClasses];
  ASSERT_EQ(ReadShowcaseFile("UI\\selchar.txt", records), 4);
  EXPECT_EQ(records[0].refinement, 3);
  EXPECT_EQ(records[1].face, 12);
  EXPECT_EQ(records[1].helm, 100);  // the field that did not read keeps the value before
  EXPECT_EQ(records[3].face, 12);   // nothing more reads: the rest repeat the last record
  folder.Write("UI/selchar.txt", "11,100,101,0,7,1,0\n");
  EXPECT_EQ(ReadShowcaseFile("UI\\selchar.txt", records), 1);
  folder.Write("UI/selchar.txt", "");
  EXPECT_EQ(ReadShowcaseFile("UI\\selchar.txt", records), 0);
  // Numbers past the 32-bit range stop at its ends (the item rule then drops them); blanks
  // around the fields are skipped as before.
  folder.Write("UI/selchar.txt", "99999999999999999999, -99999999999999999999,101,0,7,1,2\r\n");
  ASSERT_EQ(ReadShowcaseFile("UI\\selchar.txt", records), 1);
  EXPECT_EQ(records[0].face, INT32_MAX);
  EXPECT_EQ(records[0].helm, INT32_MIN);
  EXPECT_EQ(records[0].refinement, 2);
}

}  // namespace
