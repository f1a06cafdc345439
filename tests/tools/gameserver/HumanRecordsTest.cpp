// The peer's character records as script lines write them: fields at their offsets, the
// optional words' defaults, and the lines it refuses.
#include <gtest/gtest.h>

#include <cstring>

#include "HumanRecords.h"
#include "Script.h"

namespace {

using gameserver::Frame;

Frame Only(std::string_view line) {
  const auto steps = gameserver::ParseScript(line);
  EXPECT_EQ(steps.size(), 1u);
  return steps.empty() ? Frame{} : steps[0].frame;
}

// A body byte by its offset from the packet start.
uint32_t At(const Frame& f, size_t offset, int width) {
  uint32_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = v << 8 | f.body[offset - 12 + static_cast<size_t>(i)];
  return v;
}

TEST(HumanRecords, ScriptLinesBuildTheCharacterRecords) {
  const Frame move = Only("send move 500 2 -3 4 103 0x10 \"8866\"");
  EXPECT_EQ(move.type, 0x36C);
  EXPECT_EQ(move.id, 500);
  ASSERT_EQ(move.Size(), 56u);
  EXPECT_EQ(At(move, 12, 2), 0xFFFDu);
  EXPECT_EQ(At(move, 14, 2), 4u);
  EXPECT_EQ(At(move, 16, 4), 2u);
  EXPECT_EQ(At(move, 20, 4), 2u) << "speed 2 unless given";
  EXPECT_EQ(std::memcmp(move.body.data() + 12, "8866\0", 5), 0);
  EXPECT_EQ(At(move, 48, 2), 103u);
  EXPECT_EQ(At(move, 50, 2), 16u);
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
  const Frame motion = Only("send motion 9 100 3");
  ASSERT_EQ(motion.Size(), 20u);
  EXPECT_EQ(At(motion, 12, 2), 100u);
  EXPECT_EQ(At(motion, 14, 2), 3u);
  EXPECT_EQ(At(motion, 16, 4), 0u);
}

TEST(HumanRecords, MalformedLinesAreRefused) {
  for (const char* line : {"send move 1 0 1 1 2 2", "send move 1 0 1 1 2 2 \"666666666666666666666666\"",
                           "send leave 1", "send points 1 2", "send motion 1 2 3 4 5", "send move 70000 0 1 1 2 2 \"\""})
    EXPECT_THROW(gameserver::ParseScript(line), std::invalid_argument) << line;
}

}  // namespace
