// The peer's character records as script lines write them: fields at their offsets, the
// optional words' defaults, and the lines it refuses.
#include <gtest/gtest.h>

#include <cstring>

#include "HumanRecords.h"
#include "RecordValue.h"
#include "Script.h"

namespace {

using gameserver::Frame;

// ASSERT_EQ cannot be used in a function that returns a value, so a wrong count is only recorded
// here and the empty case returns a blank frame instead of indexing past the end.
Frame Only(std::string_view line) {
  const auto steps = gameserver::ParseScript(line);
  EXPECT_EQ(steps.size(), 1u);
  return steps.empty() ? Frame{} : steps[0].frame;
}

using gameservertest::At;

TEST(HumanRecords, ScriptLinesBuildTheCharacterRecords) {
  // The words do not follow the packet's order: 500 is the header's id, 2 goes to offset 16, -3
  // and 4 to 12 and 14, then 103 and 0x10 to 48 and 50.
  const Frame move = Only("send move 500 2 -3 4 103 0x10 \"8866\"");
  EXPECT_EQ(move.type, 0x36C);
  EXPECT_EQ(move.id, 500);
  ASSERT_EQ(move.Size(), 56u);
  // -3 in two bytes is 0x10000 - 3 = 0xFFFD; At returns the raw unsigned value.
  EXPECT_EQ(At(move, 12, 2), 0xFFFDu);
  EXPECT_EQ(At(move, 14, 2), 4u);
  EXPECT_EQ(At(move, 16, 4), 2u);
  EXPECT_EQ(At(move, 20, 4), 2u) << "speed 2 unless given";
  // Body index 12 is packet offset 24. Five bytes are compared so that the terminator behind the
  // digits counts too.
  EXPECT_EQ(std::memcmp(move.body.data() + 12, "8866\0", 5), 0);
  EXPECT_EQ(At(move, 48, 2), 103u);
  EXPECT_EQ(At(move, 50, 2), 16u);
  // The two optional words after the route are the speed, here 5, and a packet type that replaces
  // 0x36C. An empty route still has to be written as "".
  const Frame dash = Only("send move 7 1 1 1 9 9 \"\" 5 0x368");
  EXPECT_EQ(dash.type, 0x368);
  EXPECT_EQ(At(dash, 20, 4), 5u);

  const Frame leave = Only("send leave 500 5");
  EXPECT_EQ(leave.type, 0x165);
  ASSERT_EQ(leave.Size(), 16u);
  EXPECT_EQ(At(leave, 12, 4), 5u);
  const Frame points = Only("send points 9 40 -1");
  ASSERT_EQ(points.Size(), 28u);
  EXPECT_EQ(At(points, 12, 4), 40u);
  EXPECT_EQ(At(points, 16, 4), 0xFFFFFFFFu);
  const Frame gold = Only("send gold-set 77 3800");
  EXPECT_EQ(gold.type, 0x3AF);
  EXPECT_EQ(gold.id, 77);
  ASSERT_EQ(gold.Size(), 16u);
  EXPECT_EQ(At(gold, 12, 4), 3800u);
  const Frame motion = Only("send motion 9 100 3");
  ASSERT_EQ(motion.Size(), 20u);
  EXPECT_EQ(At(motion, 12, 2), 100u);
  EXPECT_EQ(At(motion, 14, 2), 3u);
  // The last value was left out of the line and is written as zero.
  EXPECT_EQ(At(motion, 16, 4), 0u);
}

// Ana of the shipped scripts (level 41, face item 25 with its pairs, mount 2362 in slot 14).
TEST(HumanRecords, AnInspectAnswerCarriesTheDescribedCharacterAsTheNamedPlayer) {
  // The second argument is the folder in which ana.character is looked up.
  const auto steps = gameserver::ParseScript("send inspect ana.character id=500 guild=Lobos\n"
                                             "send inspect ana.character id=7\n",
                                             GAMESERVER_SCRIPTS);
  ASSERT_EQ(steps.size(), 2u);
  const Frame& inspect = steps[0].frame;
  EXPECT_EQ(inspect.type, 0x3E1);
  // The header's id stays 0; the player named by id= travels in the body at offset 12.
  EXPECT_EQ(inspect.id, 0);
  ASSERT_EQ(inspect.Size(), 200u);
  EXPECT_EQ(At(inspect, 12, 4), 500u);
  EXPECT_EQ(std::memcmp(inspect.body.data() + 16 - 12, "Ana\0", 4), 0);
  EXPECT_EQ(std::memcmp(inspect.body.data() + 32 - 12, "Lobos\0", 6), 0);
  EXPECT_EQ(At(inspect, 48, 4), 41u) << "the status level; the window shows it plus 1";
  // The items are 8-byte entries from offset 56, and 18 of them end at 56 + 8 * 18 = 200, the
  // packet's size. Slot 17, checked below, is therefore the last one.
  EXPECT_EQ(At(inspect, 56, 2), 25u);
  EXPECT_EQ(At(inspect, 56 + 5, 1), 7u) << "the face's second pair's value";
  EXPECT_EQ(At(inspect, 56 + 8 * 14, 2), 2362u);
  EXPECT_EQ(At(inspect, 56 + 8 * 17, 2), 0u);
  EXPECT_EQ(steps[1].frame.body[32 - 12], 0) << "no guild unless named";
  // Refused in turn: no id, a guild of 17 letters for the 16 bytes between offsets 32 and 48, an
  // unknown word, and an id of zero.
  for (const char* line : {"send inspect ana.character", "send inspect ana.character id=5 guild=Alcateia_de_Lobos",
                           "send inspect ana.character id=5 rank=2", "send inspect ana.character id=0"})
    EXPECT_THROW(gameserver::ParseScript(line, GAMESERVER_SCRIPTS), std::invalid_argument) << line;
}

TEST(HumanRecords, MalformedLinesAreRefused) {
  // The 24-digit route fills all the bytes between offsets 24 and 48 and leaves none for its
  // terminator. The id 70000 is above the 65535 that the header's two bytes hold. The other lines
  // have too few or too many words.
  for (const char* line : {"send move 1 0 1 1 2 2", "send move 1 0 1 1 2 2 \"666666666666666666666666\"",
                           "send leave 1", "send points 1 2", "send gold-set 1", "send motion 1 2 3 4 5", "send move 70000 0 1 1 2 2 \"\""})
    EXPECT_THROW(gameserver::ParseScript(line), std::invalid_argument) << line;
}

}  // namespace
