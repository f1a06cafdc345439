// The field-edge text: what a line may hold, how a bad line rejects the whole file, and
// the file read with its NUL-byte rule.
#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "TerrainWriters.h"
#include "game/world/terrain/FieldEdges.h"

namespace {

struct ParseCase {
  const char* what;
  std::string text;
  int line;  // 0 = valid
};

class ParseFieldEdgesTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseFieldEdgesTest, AcceptsOrNamesTheBadLine) {
  const ParseCase& c = GetParam();
  static FieldEdgeTable table;
  // The table is static and outlives each case; this planted mark shows that a rejected text
  // really clears it.
  table.present[0][0] = 9;
  // Starting at -1 proves that the parser writes 0 for valid text.
  int line = -1;
  EXPECT_EQ(ParseFieldEdges(c.text, &table, &line), c.line == 0);
  EXPECT_EQ(line, c.line);
  if (c.line != 0) {
    int set = 0;
    for (const auto& row : table.present)
      for (const uint8_t p : row) set += p;
    EXPECT_EQ(set, 0) << "a rejected text leaves the table empty";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseFieldEdgesTest,
    ::testing::Values(ParseCase{"empty", "", 0}, ParseCase{"comments and blanks", "# a\n\n  \t\r\n# b", 0},
                      ParseCase{"byte-order mark", "\xEF\xBB\xBF" "1 2 1 1 1 1\n", 0},
                      ParseCase{"comment after six", "1 2 0 1 2 0 # note\r\n", 0},
                      ParseCase{"comment right after a number", "1 2 0 1 2 0#x\n", 0},
                      ParseCase{"duplicate", "0 0 1 1 1 1\n0 0 1 1 1 1\n", 2},
                      ParseCase{"five numbers", "\n5 5 1 1 1\n", 2}, ParseCase{"seven numbers", "1 1 1 1 1 1 1", 1},
                      ParseCase{"x of 32", "32 0 1 1 1 1", 1}, ParseCase{"y of 32", "0 32 1 1 1 1", 1},
                      ParseCase{"edge of 3", "0 0 1 3 1 1", 1}, ParseCase{"over 1000", "1 1 1 1 1 1001", 1},
                      ParseCase{"sign", "1 1 1 1 1 -1", 1}, ParseCase{"letter after a number", "1 1x 1 1 1 1", 1},
                      ParseCase{"BOM not at the start", "1 1 1 1 1 1\n\xEF\xBB\xBF", 2}),
    [](const auto& param) {
      std::string name = param.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(ParseFieldEdges, StoresEdgesByFieldInWestEastSouthNorthOrder) {
  static FieldEdgeTable table;
  int line = 0;
  // Records give x before y but the table is indexed [y][x], so field (3, 29) lands in
  // present[29][3] and present[3][29] stays 0.
  ASSERT_TRUE(ParseFieldEdges(terrain::WriteFieldEdges({{3, 29, 1, 1, 0, 1}, {31, 0, 2, 0, 1, 2}}), &table, &line));
  EXPECT_EQ(table.present[29][3], 1);
  EXPECT_EQ(table.edges[29][3][3], 1);
  EXPECT_EQ(table.edges[29][3][2], 0);
  EXPECT_EQ(table.present[0][31], 1);
  EXPECT_EQ(table.edges[0][31][0], 2);
  EXPECT_EQ(table.edges[0][31][2], 1);
  EXPECT_EQ(table.present[3][29], 0);
}

TEST(LoadFieldEdges, ReadsTheGameFileAndRejectsANulByte) {
  testsupport::TempFolder folder;
  int line = -1;
  EXPECT_EQ(LoadFieldEdges(&line), kFieldEdgesMissing);
  EXPECT_EQ(line, 0);

  folder.Write("Env/fields.txt", terrain::WriteFieldEdges({{16, 16, 2, 2, 2, 2}}));
  EXPECT_EQ(LoadFieldEdges(&line), kFieldEdgesLoaded);
  EXPECT_EQ(g_FieldEdges.present[16][16], 1);

  folder.Write("Env/fields.txt", std::string("# one\n1 1 1 1 1 1\n2 2 2") + std::string(1, '\0') + " 2 2 2\n");
  EXPECT_EQ(LoadFieldEdges(&line), kFieldEdgesRejected);
  EXPECT_EQ(line, 3);
  EXPECT_EQ(g_FieldEdges.present[16][16], 0) << "the table of the last good read is gone";
}

}  // namespace
