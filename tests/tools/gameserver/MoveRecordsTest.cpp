// The peer's reading of the player's route slices: cells and digits as the script text,
// and the malformed slices it names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MoveRecords.h"
#include "Script.h"

namespace {

using gameserver::Frame;

// Builds a slice from cell 2100 2101 to cell 2110 2101. Any other size gives a zeroed body and
// returns early, because the fixed offsets written below could lie outside a shorter one.
Frame Slice(const char* digits, size_t size = gameserver::kMoveSize) {
  Frame f;
  f.type = gameserver::kMoveType;
  f.id = 77;
  f.body.assign(size - gameserver::kHeaderSize, 0);
  if (size != gameserver::kMoveSize) return f;
  // Takes packet offsets and writes the low byte first; at - 11 is the body index of the byte
  // after at.
  auto put16 = [&f](size_t at, uint16_t v) { f.body[at - 12] = v & 0xFF, f.body[at - 11] = v >> 8; };
  put16(12, 2100), put16(14, 2101), put16(48, 2110), put16(50, 2101);
  f.body[20 - 12] = 3;
  // No terminator is copied: it comes from the zeros the body was filled with, as long as there
  // are fewer than 24 digits.
  std::memcpy(&f.body[24 - 12], digits, std::strlen(digits));
  // 0x81 is 129 unsigned and 129 - 256 = -127 as a signed byte, the lowest offset the reader
  // accepts.
  f.body[52 - 12] = 0x80 + 1;  // -127
  return f;
}

TEST(MoveRecords, ASliceReadsAsItsCellsAndDigits) {
  std::string problem;
  EXPECT_EQ(gameserver::MoveSliceText(Slice("6666666666"), problem), "2100 2101 2110 2101 6666666666");
  EXPECT_EQ(problem, "");
  EXPECT_EQ(gameserver::MoveSliceText(Slice(""), problem), "2100 2101 2110 2101") << "a standing report";
  // The text leaves out speed and offsets, so they are checked on the parsed slice. The route uses
  // each valid direction digit once; 5 is not one.
  const gameserver::MoveSlice m = gameserver::ReadMoveSlice(Slice("12346789"));
  EXPECT_EQ(m.speed, 3);
  EXPECT_EQ(m.offsets[0], -127);
  EXPECT_EQ(m.digits, "12346789");
}

TEST(MoveRecords, MalformedSlicesAreNamed) {
  struct Case {
    Frame frame;
    const char* problem;
  };
  Frame full = Slice("666666666666666666666666");  // 24 digits: no terminator
  Frame five = Slice("656");
  Frame trailing = Slice("66");
  // The route "66" ends at offset 25 and its terminator is at 26, so a digit at 30 is leftover
  // data behind the end.
  trailing.body[30 - 12] = '6';
  Frame edge = Slice("6");
  // Byte 55 is the last of the offset bytes, which shows that the check covers more than the
  // first. 0x80 is -128, one below the accepted -127.
  edge.body[55 - 12] = 0x80;
  Frame other = Slice("6");
  other.type = 0x366;
  const Case cases[] = {
      {Slice("", 40), "move of 40 bytes"},
      {other, "not a move"},
      {full, "more than 23 route digits"},
      {five, "not a direction digit in the route"},
      {trailing, "bytes after the route digits are not zero"},
      {edge, "offset -128"},
  };
  for (const Case& c : cases) {
    std::string problem;
    // A refused slice gives an empty text, and the reason comes back through the second argument.
    EXPECT_EQ(gameserver::MoveSliceText(c.frame, problem), "") << c.problem;
    EXPECT_EQ(problem, c.problem);
  }
}

TEST(MoveRecords, TheScriptStepParses) {
  const auto steps = gameserver::ParseScript("expect-move \"2100 2100 2110 2100 6666666666\" 5000 id=77\n");
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].type, gameserver::kMoveType);
  EXPECT_EQ(*steps[0].recordText, "2100 2100 2110 2100 6666666666");
  EXPECT_EQ(steps[0].ms, 5000);
  EXPECT_EQ(*steps[0].id, 77u);
}

}  // namespace

namespace {

// A click's end cell depends on the camera: "*" takes any one word, never a missing one.
TEST(MoveRecords, AStarTakesAnyOneWordOfTheSlice) {
  struct Case {
    const char* expected;
    bool met;
  };
  // The slice has five words. Four or six expected words fail even when they are stars, and "666"
  // fails because a plain word must equal the whole word, not just its beginning.
  const Case cases[] = {
      {"2100 2101 * * *", true},         {"2100 2101 2110 2101 6666666666", true},
      {"2100 2100 * * *", false},        {"2100 2101 * *", false},
      {"2100 2101 * * * *", false},      {"* * * * 666", false},
  };
  const Frame slice = Slice("6666666666");
  for (const Case& c : cases) {
    const auto steps = gameserver::ParseScript("expect-move \"" + std::string(c.expected) + "\"\n");
    EXPECT_EQ(gameserver::Mismatch(steps[0], slice).empty(), c.met) << c.expected;
  }
  // A slice without digits has four words, so four expected words match here although they failed
  // against the walking slice above.
  const auto standing = gameserver::ParseScript("expect-move \"2100 2101 * *\"\n");
  EXPECT_EQ(gameserver::Mismatch(standing[0], Slice("")), "") << "a report without digits";
}

}  // namespace
