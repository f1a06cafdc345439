// The status document of a server group, as the channel list reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/pregame/ServerStatus.h"

namespace {

// A table of status documents is run through ReadServerStatus and the parsed counts, mode and day
// are compared. The reader takes numbers in order and gives up at the first thing it cannot read,
// leaving the remaining fields at -1. A second test cuts a document short to show that a lost tail
// looks the same as a missing one.
struct StatusCase {
  const char* name;
  std::string text;
  std::vector<int32_t> counts;  // indices 0..10
  int32_t mode, day;
};

// The separator follows the last number too. Passing "\\n" writes two characters, a backslash and
// an n, not a line break.
std::string Numbers(const std::vector<int>& values, const std::string& separator) {
  std::string text;
  for (int v : values) text += std::to_string(v) + separator;
  return text;
}

TEST(ServerStatus, ReadsTheNumbersInOrderAndStopsAtTheFirstMismatch) {
  // The first ten numbers fill counts 0 to 9, the eleventh is the mode and the twelfth the day.
  // Index 10 of the counts therefore stays -1 even for a full document.
  const std::vector<int> twelve = {5, 10, 20, 30, 40, 50, 60, 70, 80, 601, 1, 8};
  const std::vector<int32_t> full = {5, 10, 20, 30, 40, 50, 60, 70, 80, 601, -1};
  const StatusCase cases[] = {
      {"backslash n", Numbers(twelve, "\\n"), full, 1, 8},
      {"line breaks", Numbers(twelve, "\n"), full, 1, 8},
      {"CR LF", Numbers(twelve, "\r\n"), full, 1, 8},
      {"mixed", "5\\n10\n20\r\n", {5, 10, 20, -1, -1, -1, -1, -1, -1, -1, -1}, -1, -1},
      {"short", "7\\n300\\n", {7, 300, -1, -1, -1, -1, -1, -1, -1, -1, -1}, -1, -1},
      {"empty", "", {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, -1, -1},
      {"garbage", "<html>oops</html>", {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, -1, -1},
      {"garbage after two", "1\\n2\\nx3\\n", {1, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1}, -1, -1},
      {"no separator keeps the number", "1\\n42", {1, 42, -1, -1, -1, -1, -1, -1, -1, -1, -1}, -1, -1},
      {"blanks and signs", " 1\\n -2\\n+3\\n", {1, -2, 3, -1, -1, -1, -1, -1, -1, -1, -1}, -1, -1},
      {"one past 32 bits ends it", "1\\n2147483648\\n3\\n", {1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, -1, -1},
      {"32 bits still read", "2147483647\\n-2147483648\\n", {2147483647, -2147483648, -1, -1, -1, -1, -1, -1, -1, -1, -1}, -1, -1},
      {"huge number", "1\\n99999999999999999999999\\n", {1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, -1, -1},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ServerStatus status = ReadServerStatus(c.text);
    // Comparing the whole array also catches a number stored after the mismatch, such as the 3
    // that follows 2147483648.
    EXPECT_EQ(std::vector<int32_t>(status.counts, status.counts + kStatusCounts), c.counts);
    EXPECT_EQ(status.mode, c.mode);
    EXPECT_EQ(status.day, c.day);
  }
}

TEST(ServerStatus, AFetchCutAt1023BytesLosesWhatLiesBeyond) {
  // Eleven numbers, then blanks that push the day past the fetch limit.
  std::string document = Numbers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1}, "\\n") + std::string(1100, ' ') + "15\\n";
  // The eleven numbers with their separators take 34 characters, and 1100 blanks follow, so "15"
  // starts at offset 1134 and the cut at 1023 removes it. The mode lies before the cut and is
  // still read.
  document.resize(1023);
  const ServerStatus status = ReadServerStatus(document);
  EXPECT_EQ(status.mode, 1);
  EXPECT_EQ(status.day, -1);
  EXPECT_EQ(status.counts[9], 10);
  EXPECT_EQ(status.counts[10], -1) << "channel 10 never has a count";
}

}  // namespace
