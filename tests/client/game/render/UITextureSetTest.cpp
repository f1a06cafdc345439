// The set-list reader: every recovery message, the limits and the stored sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "game/core/Log.h"
#include "game/render/texture/TextureManager.h"

namespace {

// Checks the reader of UI texture set lists at two levels. A table of short texts runs through the
// parser by way of this helper, comparing accepted sets, warnings and the fatal error, and further
// tests probe the size limits and the integer reader. The last group writes a list into a
// temporary folder, loads it through TextureManager and looks at the stored entries and the log.
// Warnings leave the remaining sets usable, while an error means that no set is accepted.
UITextureSetParseResult Parse(const std::string& text) { return ParseUITextureSetList(text.data(), text.size()); }

// Warnings are compared in full and in order, so a case fixes both the wording and the sequence in
// which problems are reported. An empty error means the parse succeeded, even with warnings.
struct ParseCase {
  const char* name;
  std::string text;
  std::vector<std::string> warnings;
  std::map<int, size_t> sizes;  // accepted sets and their entry counts
  std::string error;
};

class SetListParse : public ::testing::TestWithParam<ParseCase> {};

// Only entry counts are compared, not row contents, so a neutral entry counts like a valid one;
// the stored values are checked by the SetListLoad tests.
TEST_P(SetListParse, GivesItsSetsWarningsAndError) {
  const ParseCase& c = GetParam();
  const UITextureSetParseResult result = Parse(c.text);
  EXPECT_EQ(result.warnings, c.warnings);
  EXPECT_EQ(result.error, c.error);
  std::map<int, size_t> sizes;
  for (const auto& [number, rows] : result.sets) sizes[number] = rows.size();
  EXPECT_EQ(sizes, c.sizes);
}

const std::string kOne = "[One]\nSetIndex: 5\nItemCount: 1\n1,2,3,4,5,6,7\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, SetListParse,
    ::testing::Values(
        ParseCase{"Plain", kOne, {}, {{5, 1}}, ""},
        ParseCase{"ByteOrderMark", "\xEF\xBB\xBF" + kOne, {}, {{5, 1}}, ""},
        ParseCase{"CommentsBlanksAndCrLf",
                  "# c\n; c\n// c\n\r\n  \t\n [One] \r\nSetIndex:  0 \r\nItemCount:\t1\r\n 1 , 2,3 ,4,5,6, -7 \r\n",
                  {}, {{0, 1}}, ""},
        ParseCase{"CountBeforeSetIndex",
                  "[A]\nItemCount: 1\nSetIndex: 3\n1,2,3,4,5,6,7\n" + kOne,
                  {"line 3: content outside a pending texture definition ignored",
                   "line 4: content outside a pending texture definition ignored",
                   "line 1: incomplete or invalid texture set header ignored"},
                  {{5, 1}}, ""},
        ParseCase{"SetNumber640",
                  "[A]\nSetIndex: 640\nItemCount: 0\n" + kOne,
                  {"line 3: content outside a pending texture definition ignored",
                   "line 1: incomplete or invalid texture set header ignored"},
                  {{5, 1}}, ""},
        ParseCase{"NumbersBeyond32BitsAreInvalid",
                  "[A]\nSetIndex: 4294967301\nItemCount: 0\n[B]\nSetIndex: 6\nItemCount: 1\n"
                  "4294967297,0,0,4,4,0,0\n" + kOne,
                  {"line 3: content outside a pending texture definition ignored",
                   "line 1: incomplete or invalid texture set header ignored",
                   "line 7: invalid coordinate row replaced with a neutral entry"},
                  {{5, 1}, {6, 1}}, ""},
        ParseCase{"CountAbove4096", "[A]\nSetIndex: 1\nItemCount: 4097\n" + kOne,
                  {"line 1: incomplete or invalid texture set header ignored"}, {{5, 1}}, ""},
        ParseCase{"TextBeforeCountInvalidates", "[A]\nSetIndex: 1\nname\nItemCount: 1\n" + kOne,
                  {"line 4: content outside a pending texture definition ignored",
                   "line 1: incomplete or invalid texture set header ignored"},
                  {{5, 1}}, ""},
        ParseCase{"SixAndEightNumbers", "[A]\nSetIndex: 1\nItemCount: 3\n1,2,3,4,5,6\n1,2,3,4,5,6,7,8\n1,2,3,4,5,6,7 x\n",
                  {"line 4: invalid coordinate row replaced with a neutral entry",
                   "line 5: invalid coordinate row replaced with a neutral entry",
                   "line 6: invalid coordinate row replaced with a neutral entry"},
                  {{1, 3}}, ""},
        ParseCase{"MissingRowsPadded", "[A]\nSetIndex: 1\nItemCount: 3\n1,2,3,4,5,6,7\n",
                  {"line 1: missing coordinates replaced with neutral entries"}, {{1, 3}}, ""},
        ParseCase{"RowPastTheCount", "[A]\nSetIndex: 1\nItemCount: 1\n1,2,3,4,5,6,7\n1,2,3,4,5,6,7\n",
                  {"line 5: content outside a pending texture definition ignored"}, {{1, 1}}, ""},
        ParseCase{"Duplicate", kOne + "[Again]\nSetIndex: 5\nItemCount: 2\n",
                  {"line 5: missing coordinates replaced with neutral entries",
                   "line 5: duplicate texture set replaced by its latest definition"},
                  {{5, 2}}, ""},
        ParseCase{"EmptySet", "[A]\nSetIndex: 9\nItemCount: 0\n", {}, {{9, 0}}, ""},
        ParseCase{"OnlyComments", "# nothing\n// here\n", {}, {}, "No valid UI texture set definitions"},
        ParseCase{"Empty", "", {}, {}, "No valid UI texture set definitions"},
        ParseCase{"ContentBeforeAnyHeader", "SetIndex: 1\n" + kOne,
                  {"line 1: content outside a pending texture definition ignored"}, {{5, 1}}, ""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SetListParseLimits, TotalInputSizeAndWarnings) {
  // 17 sets of 4096 entries pass 65,536 at the 17th; a duplicate counts only once.
  std::string text;
  // No rows are written: the declared counts alone fill the sets with neutral entries, 16 * 4096 =
  // 65,536 in total.
  for (int set = 0; set < 16; ++set)
    text += "[S]\nSetIndex: " + std::to_string(set) + "\nItemCount: 4096\n";
  // Redefines set 0, so the total must replace its old 4096 entries and not add to them; otherwise
  // this text would already be over the limit.
  text += "[S]\nSetIndex: 0\nItemCount: 4096\n";
  const UITextureSetParseResult sixteen = Parse(text);
  EXPECT_EQ(sixteen.error, "");
  EXPECT_EQ(sixteen.sets.size(), 16u);
  // One more entry makes 65,537. Going over the total is fatal and drops the sets already
  // accepted, unlike the faults that give only a warning.
  const UITextureSetParseResult over = Parse(text + "[S]\nSetIndex: 16\nItemCount: 1\n");
  EXPECT_EQ(over.error, "UI texture coordinate total exceeds limit");
  EXPECT_TRUE(over.sets.empty());

  // One byte over is refused with the size message, although the text is just a comment. The next
  // line pads a valid set to exactly the limit, which is accepted.
  EXPECT_EQ(Parse(std::string(kUITextureSetInputLimit + 1, '#')).error, "UI texture set input exceeds limits");
  EXPECT_EQ(Parse(kOne + std::string(kUITextureSetInputLimit - kOne.size(), '\n')).error, "");

  std::string noisy = kOne;
  for (int i = 0; i < 70; ++i) noisy += "stray\n";
  const UITextureSetParseResult capped = Parse(noisy);
  // An assertion that stops the test, because back() below must not run on an empty list.
  ASSERT_EQ(capped.warnings.size(), 64u);
  EXPECT_EQ(capped.warnings.back(), "line 68: content outside a pending texture definition ignored");
}

// Blanks around a number are accepted, but anything else left over makes it invalid, as in "1 2"
// or "1x". Both ends of the 32-bit range are valid and 2147483648, one past the top, is not.
TEST(SetListParseLimits, WholeIntegers) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  for (const Case& c : {Case{"0", true, 0}, Case{" \t12 ", true, 12}, Case{"-2147483648", true, INT32_MIN},
                        Case{"2147483647", true, INT32_MAX}, Case{"2147483648", false, 0}, Case{"", false, 0},
                        Case{"1 2", false, 0}, Case{"1x", false, 0}, Case{"+", false, 0}, Case{"0x10", false, 0}}) {
    int32_t value = 0;
    EXPECT_EQ(ParseWholeInteger(c.text, value), c.ok) << c.text;
    // The output is compared only on success; what a failed call leaves in it is not fixed by this
    // test.
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

// The log is open during each test because the loader's warnings and errors are read back from the
// log file.
class SetListLoad : public ::testing::Test {
protected:
  void SetUp() override { LogOpen(); }
  void TearDown() override { LogClose(); }
  testsupport::TempFolder folder;
  TextureManager textures;
};

TEST_F(SetListLoad, StoresSetsWithTheGridOfSet526AndLogsWarnings) {
  std::string text = "[Grid]\nSetIndex: 526\nItemCount: 12\n";
  // The sixth number is the row's own index, which lets the check below tell that entry 11 came
  // from the twelfth row.
  for (int i = 0; i < 12; ++i) text += "7, 1, 2, 3, 4, " + std::to_string(i) + ", -1\n";
  text += "[Two]\nSetIndex: 2\nItemCount: 2\n5,6,7,8,9,10,11\nbad\n";
  folder.Write("UI/UITextureSetList.txt", text);
  ASSERT_EQ(textures.LoadUITextureSets(), 1);

  // For set 526 the rectangle in the file, 1, 2, 3, 4, is replaced by a grid cell, while the
  // texture index and offsets are kept. Entry 11 lands at (100, 100), which fits cells of 100
  // pixels with ten to a row: 11 = 1 * 10 + 1.
  const UITextureSetEntry* last = textures.SetEntry(526, 11);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ((std::vector<int32_t>{last->textureIndex, last->x, last->y, last->width, last->height, last->offsetX,
                                  last->offsetY}),
            (std::vector<int32_t>{7, 100, 100, 100, 100, 11, -1}));
  // The set has 12 entries, so 11 is the last valid index and 12 gives null.
  EXPECT_EQ(textures.SetEntry(526, 12), nullptr);
  ASSERT_NE(textures.SetEntry(2, 1), nullptr);
  // The invalid row still occupies index 1 as a neutral entry of width 0, so rows after a bad one
  // would not shift.
  EXPECT_EQ(textures.SetEntry(2, 1)->width, 0);
  EXPECT_EQ(textures.SetEntry(2, 0)->offsetY, 11);
  EXPECT_NE(folder.Read(kLogFileName).find("UI texture sets: line 20: invalid coordinate row replaced with a neutral entry\r\n"),
            std::string::npos);
}

// These numbers all fit in 32 bits, so the row is valid and is limited, not replaced. The range is
// symmetric: -2147483648 becomes -32767, 40000 becomes 32767, and 32767 itself is unchanged.
TEST_F(SetListLoad, CoordinatesBeyondAnyPictureAreClampedAndLogged) {
  folder.Write("UI/UITextureSetList.txt",
               "[Far]\nSetIndex: 9\nItemCount: 2\n"
               "2147483647, 2147483647, -2147483648, 2147483647, 40000, -40000, 32767\n"
               "3, 1, 2, 3, 4, 5, 6\n");
  ASSERT_EQ(textures.LoadUITextureSets(), 1);
  const UITextureSetEntry* far = textures.SetEntry(9, 0);
  ASSERT_NE(far, nullptr);
  EXPECT_EQ((std::vector<int32_t>{far->textureIndex, far->x, far->y, far->width, far->height, far->offsetX,
                                  far->offsetY}),
            (std::vector<int32_t>{2147483647, 32767, -32767, 32767, 32767, -32767, 32767}))
      << "the texture index is kept: the drawers refuse it";
  // The second row of the same set is within range and keeps its values.
  EXPECT_EQ(textures.SetEntry(9, 1)->offsetY, 6);
  EXPECT_NE(folder.Read(kLogFileName).find("UI texture sets: set 9: coordinates clamped to +/-32767\r\n"),
            std::string::npos);
}

// A missing file and a list without any set both return 0. The loop then checks every set number,
// so a failed load must leave nothing behind that a lookup could find.
TEST_F(SetListLoad, FailsOnAMissingFileOrAParseError) {
  EXPECT_EQ(textures.LoadUITextureSets(), 0);
  folder.Write("UI/UITextureSetList.txt", "# only comments\n");
  EXPECT_EQ(textures.LoadUITextureSets(), 0);
  EXPECT_NE(folder.Read(kLogFileName).find("UI texture sets: No valid UI texture set definitions\r\n"), std::string::npos);
  for (int set = 0; set < kUITextureSetCount; ++set) EXPECT_EQ(textures.SetEntry(set, 0), nullptr);
}

}  // namespace
