// Character descriptions and the records written from them, at the offsets of
// docs/protocol.md.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "CharacterDescription.h"
#include "HumanRecords.h"
#include "RecordValue.h"
#include "Records.h"

namespace {

using gameserver::ParseCharacterDescription;

using gameservertest::At;

TEST(CharacterRecords, TheWorldEntryCarriesTheDescription) {
  const auto frame = gameserver::EnterWorldResult(ParseCharacterDescription(R"(
    name "Ana"
    class 3
    guild 12
    gold 5000
    experience 0x1C89ABCDEF
    level 41
    value4 7
    hp 310 400
    mp 90 120
    size 1000
    attributes 10 20 30 40
    value8 85
    figures 48 -2 31
    points 5 3 1
    critical 6
    resist 10 12 8 15
    label 3 10
    skills 0x80000001 0x1000
    equip 0 25 0 0 0 7
    item 63 6499 61 20
    quick 3 23
    quick 4 105
    tile 2048 2050
    own-id 77
    slot-code 13
    weather 2
    cp -15
    sync-mark
  )"));
  EXPECT_EQ(frame.type, 0x114);
  ASSERT_EQ(frame.Size(), 1728u);
  struct Field {
    size_t offset;
    int width;
    uint32_t value;
  };
  const Field fields[] = {
      {12, 2, 2048}, {14, 2, 2050}, {16, 4, 0x00616E41},                        // tile, name
      {16 + 18, 2, 12}, {16 + 20, 1, 3}, {16 + 24, 4, 5000},                    // guild, class, gold
      {16 + 32, 4, 0x89ABCDEF}, {16 + 36, 4, 0x1C},                             // experience
      {16 + 40, 2, 2048},                                                       // the record too
      {108, 2, 41}, {108 + 4, 4, 7}, {108 + 16, 4, 400}, {108 + 20, 4, 120}, {108 + 24, 4, 310},  // status
      {108 + 28, 4, 90}, {108 + 38, 2, 1000}, {108 + 40, 2, 10}, {108 + 46, 2, 40},
      {108 + 8, 4, 85}, {108 + 32, 2, 48}, {108 + 34, 2, 0xFFFE}, {108 + 36, 2, 31},        // value 8, figures
      {16 + 804, 2, 5}, {16 + 806, 2, 3}, {16 + 808, 2, 1}, {16 + 810, 1, 6},            // points, critical
      {16 + 820, 4, 0x0F080C0A}, {16 + 1036, 2, 3}, {16 + 1038, 2, 10},                  // resistances, label
      {156, 2, 25}, {156 + 5, 1, 7},                                            // face item
      {300 + 8 * 63, 2, 6499}, {300 + 8 * 63 + 2, 1, 61}, {300 + 8 * 63 + 3, 1, 20},
      {812, 4, 0x80000001}, {816, 4, 0x1000},                                   // skill masks
      {828, 1, 255}, {831, 1, 23},                                              // quick slots 0, 3
      {1056, 2, 13}, {1058, 2, 77}, {1060, 2, 2}, {1062, 1, 105}, {1077, 1, 255},
      {1080, 4, static_cast<uint32_t>(-15)}, {1108, 4, 0x5A434331},
  };
  for (const Field& f : fields) EXPECT_EQ(At(frame, f.offset, f.width), f.value) << f.offset;
}

// The name keeps twelve bytes and the byte behind them is the own name tag's hue: the plain
// 75 unless the description gives another (0 would pulse red through the whole road).
TEST(CharacterRecords, TheNameHueIsTheByteBehindTheTwelveNameBytes) {
  struct Case {
    const char* description;
    uint32_t hue;
  };
  for (const Case& c : {Case{"name \"Cavaleirosss\"\n", 75}, Case{"name \"Cavaleirosss\"\nhue 120\n", 120},
                        Case{"name \"Cavaleirosss\"\nhue 0\n", 0}}) {
    const auto frame = gameserver::EnterWorldResult(ParseCharacterDescription(c.description));
    const std::string name(frame.body.begin() + 4, frame.body.begin() + 16);
    EXPECT_EQ(name, "Cavaleirosss") << c.description;
    EXPECT_EQ(At(frame, 16 + 12, 4), c.hue) << c.description << "(the hue, then zeros)";
  }
}

// A player announced into view carries the label pair the client shows under the name (and,
// for the own character, in the status frame): announced again after a portal, the own
// character keeps the label its world entry gave.
TEST(CharacterRecords, AnAnnouncedPlayerCarriesItsLabelPair) {
  const auto frame = gameserver::CreateHuman(ParseCharacterDescription("name \"Ana\"\nlabel 3 10\n"), {77, 2048, 2050, 3});
  EXPECT_EQ(At(frame, 31, 1), 3u);
  EXPECT_EQ(At(frame, 32, 2), 10u);
}

TEST(CharacterRecords, BadDescriptionsNameTheirLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"name Ana\nrace elf", "line 2: unknown setting: race"},
      {"name ABCDEFGHIJKLM", "line 1: a name of more than 12 bytes"},
      {"hue 256", "line 1: out of range: 256"},
      {"equip 18 5", "line 1: out of range: 18"},
      {"item 0 5 61", "line 1: an effect code without its value"},
      {"quick 20 1", "line 1: out of range: 20"},
      {"hp 10", "line 1: wrong count of words"},
      {"resist 1 2 3", "line 1: wrong count of words"},
      {"label 3 70000", "line 1: out of range: 70000"},
      {"class x", "line 1: not a number: x"},
  };
  for (const Case& c : cases) {
    try {
      ParseCharacterDescription(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.message) << c.text;
    }
  }
}

}  // namespace
