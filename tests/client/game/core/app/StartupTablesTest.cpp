// The chance table and the client version.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "TempFolder.h"
#include "game/core/app/NewApp.h"

namespace {

TEST(ChanceTable, SpreadsOneToNineHundredNinetyNineWidely) {
  FillChanceTable();
  EXPECT_EQ(g_ChanceTable[0], 512);
  long long jumps = 0;
  for (int i = 0; i < 1024; ++i) {
    EXPECT_GE(g_ChanceTable[i], 1) << i;
    EXPECT_LE(g_ChanceTable[i], 999) << i;
    if (i > 0) jumps += std::abs(g_ChanceTable[i] - g_ChanceTable[i - 1]);
  }
  EXPECT_GT(jumps / 1023, 200) << "neighbours differ widely";
  EXPECT_EQ(g_ChanceTable[512], 512);
}

struct VersionCase {
  const char* text;
  int32_t version;
};

class ClientVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(ClientVersion, ComesFromTheClientSection) {
  EXPECT_EQ(ParseClientVersion(GetParam().text), GetParam().version) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ClientVersion,
    ::testing::Values(VersionCase{"[Client]\nCLIVER = 42\n", 42},
                      VersionCase{"\xEF\xBB\xBF[client]\r\ncliver=7\r\n", 7},
                      VersionCase{"cliver=5\n[client]\n# note\n; note\ncliver=6\n", 6},
                      VersionCase{"[client]\ncliver=00000000042\n", 0},
                      VersionCase{"[client]\ncliver=4x\n", 0},
                      VersionCase{"[client]\ncliver=2147483648\n", 0},
                      VersionCase{"[client]\ncliver=2147483647\n", 2147483647},
                      VersionCase{"[server]\ncliver=9\n", 0},
                      VersionCase{"[client\ncliver=3\n", 3},
                      VersionCase{"", 0}));

TEST(ClientVersionFile, IsReadOnce) {
  testsupport::TempFolder folder;
  folder.Write("version.ini", "[client]\ncliver=11\n");
  EXPECT_EQ(GetClientVersion("version.ini"), 11);
  folder.Write("version.ini", "[client]\ncliver=12\n");
  EXPECT_EQ(GetClientVersion("version.ini"), 11);
}

TEST(CopyString16, AlwaysTerminates) {
  char out[16];
  CopyString16(out, "a-very-long-account-name", 40);
  EXPECT_STREQ(out, "a-very-long-acc");
  CopyString16(out, "abcdef", 3);
  EXPECT_STREQ(out, "abc");
}

}  // namespace
