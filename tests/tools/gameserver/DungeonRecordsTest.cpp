// The peer's ready-check records: a described check lands where the client reads it, bad
// descriptions name their line, and "expect ... at=" checks bytes of the answer.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "DungeonRecords.h"
#include "Script.h"
#include "TempFolder.h"

namespace {

using namespace gameserver;

// Plain yields the whole packet with its header, so the indexes here count from the packet start
// and the first field sits at 12.
TEST(DungeonRecords, ADescribedCheckLandsWhereTheClientReadsIt) {
  const auto check = ParseDungeonCheck("dungeon \"Cripta\"\ncountdown 10\nmember 77 1 41 \"Ana\"\nmember 9 2 7 \"Caio\"\n");
  const std::vector<uint8_t> p = Plain(DungeonReady(check));
  ASSERT_EQ(p.size(), 156u);
  EXPECT_EQ(p[4] | p[5] << 8, 0x3DB);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.data() + 12)), "Cripta");
  EXPECT_EQ(p[36], 10);
  EXPECT_EQ(p[40], 2);
  EXPECT_EQ(p[44], 77);
  // Members are 22-byte entries starting at byte 44: the second one's id is at 44 + 22 = 66 and
  // its second word at 47 + 22 = 69.
  EXPECT_EQ(p[47], 1);
  EXPECT_EQ(p[48], 41);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.data() + 50)), "Ana");
  EXPECT_EQ(p[66], 9);
  EXPECT_EQ(p[69], 2);
  const std::vector<uint8_t> end = Plain(DungeonRefused(2));
  ASSERT_EQ(end.size(), 16u);
  EXPECT_EQ(end[12], 2);
  EXPECT_EQ(ParseDungeonCheck("count -3\n").count, -3);

  // The dungeon name has 25 letters for the 24 bytes between offsets 12 and 36, the member has no
  // name, "color" is no setting, and the last text has six members. Five entries end at 44 + 5 *
  // 22 = 154, so a sixth would not fit in the 156-byte packet.
  for (const char* bad : {"dungeon \"ABCDEFGHIJKLMNOPQRSTUVWXY\"\n", "member 1 1 1\n", "color 3\n",
                          "member 1 0 1 \"A\"\nmember 2 0 1 \"B\"\nmember 3 0 1 \"C\"\nmember 4 0 1 \"D\"\n"
                          "member 5 0 1 \"E\"\nmember 6 0 1 \"F\"\n"})
    EXPECT_THROW(ParseDungeonCheck(bad), std::invalid_argument) << bad;
}

TEST(DungeonRecords, ScriptsSendThemAndCheckTheAnswersBytes) {
  testsupport::TempFolder folder;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before ParseScript reads it from the same folder.
  std::ofstream(folder.Path() / "check.txt") << "dungeon \"Cripta\"\nmember 77 0 41 \"Ana\"\n";
  // Each at= item is an offset from the packet start and the expected bytes in hex. Offset 6
  // therefore lies in the header: 4d00 is id 77, low byte first.
  const auto steps = ParseScript(
      "send dungeon-ready check.txt\nsend dungeon-refused 5\nexpect 0x3D8 size=16 at=12:01000000,6:4d00\n", folder.Path());
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].frame.type, 0x3DB);
  EXPECT_EQ(steps[1].frame.type, 0x3DC);
  ASSERT_EQ(steps[2].bytesAt.size(), 2u);
  Frame answer;
  answer.type = kDungeonAnswerType;
  answer.id = 77;
  answer.body = {0, 0, 0, 0};
  EXPECT_EQ(Mismatch(steps[2], answer), "bytes at 12 differ");
  answer.body[0] = 1;
  EXPECT_EQ(Mismatch(steps[2], answer), "");
  // Two body bytes make a 14-byte packet, short of both the expected size and the four bytes
  // wanted at 12, so the test asks only for some complaint and not for its wording.
  answer.body.resize(2);
  EXPECT_NE(Mismatch(steps[2], answer), "") << "bytes past the packet's end";
  // An offset without bytes, an empty byte list and half a byte (one hex digit) are refused while
  // parsing, before any packet is compared.
  for (const char* bad : {"expect 0x3D8 at=12\n", "expect 0x3D8 at=12:\n", "expect 0x3D8 at=12:0\n",
                          "send dungeon-ready missing.txt\n"})
    EXPECT_THROW(ParseScript(bad, folder.Path()), std::invalid_argument) << bad;
}

}  // namespace
