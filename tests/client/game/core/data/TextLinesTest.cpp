/*
 * Checks helpers that split text into lines, wrap tips, build notices, trim spaces and format into
 * a buffer. The tests feed in literal text, and the lengths they expect fix the limits: 40
 * characters for a wrapped tip line, 50 for a notice line and 511 for formatted text.
 */
#include "game/core/data/TextLines.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(SplitTextLinesTest, SkipsMarkCommentsAndBlankLines) {
  // The last line is dropped despite its wording: leading blanks go first, so its # counts as the
  // first character.
  EXPECT_EQ(SplitTextLines("\xEF\xBB\xBF  first tip \r\n# comment\n\n\t \r\nsecond\n  #not a comment"),
            (Lines{"first tip", "second"}));
  EXPECT_EQ(SplitTextLines(""), Lines{});
}

TEST(WrapTipTextTest, FillsTwoLinesOfFortyAndDropsTheRest) {
  const std::string w30(30, 'w');
  struct Case {
    std::string text;
    Lines lines;
  };
  // A joining space counts: 20 + 1 + 19 = 40 still fits, 20 + 1 + 20 = 41 wraps. A 45-letter word
  // stays whole.
  for (const Case& c : std::vector<Case>{
           {w30 + " " + w30 + " " + w30, {w30, w30}},
           {"um dois tres", {"um dois tres"}},
           {std::string(45, 'L') + " fim", {std::string(45, 'L'), "fim"}},
           {std::string(40, 'a'), {std::string(40, 'a')}},
           {std::string(20, 'a') + " " + std::string(19, 'b'), {std::string(20, 'a') + " " + std::string(19, 'b')}},
           {std::string(20, 'a') + " " + std::string(20, 'b'), {std::string(20, 'a'), std::string(20, 'b')}},
           {"   ", {}},
       }) {
    EXPECT_EQ(WrapTipText(c.text), c.lines) << c.text;
  }
}

TEST(BuildNoticeLinesTest, CutsAtBlanksWithThePrefixOnTheFirstLine) {
  // The prefix takes 7 of the first 50 characters, so 120 splits into 43, 50 and 27.
  const Lines hard = BuildNoticeLines(std::string(120, 'x'));
  ASSERT_EQ(hard.size(), 3u);
  EXPECT_EQ(hard[0], "[Zef]> " + std::string(43, 'x'));
  EXPECT_EQ(hard[1], std::string(50, 'x'));
  EXPECT_EQ(hard[2], std::string(27, 'x'));

  const Lines words = BuildNoticeLines("  O servidor vai reiniciar em cinco minutos, por favor saia do jogo agora.  ");
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0], "[Zef]> O servidor vai reiniciar em cinco minutos,");
  EXPECT_EQ(words[1], "por favor saia do jogo agora.");
  for (const auto& line : words) EXPECT_LE(line.size(), 50u);

  EXPECT_EQ(BuildNoticeLines("   "), Lines{});
  EXPECT_EQ(BuildNoticeLines("curto"), Lines{"[Zef]> curto"});
}

TEST(TrimBlanksTest, RemovesOnlySpaces) {
  std::string text = "  \tmeio\t  ";
  TrimBlanks(text);
  EXPECT_EQ(text, "\tmeio\t");
}

TEST(FormatStaticTest, FormatsIntoOneSharedBuffer) {
  const char* first = FormatStatic("%s-%d", "a", 1);
  EXPECT_STREQ(first, "a-1");
  // This call overwrites the text behind first, so that text had to be compared before.
  const char* second = FormatStatic("%0600d", 5);
  EXPECT_EQ(first, second);
  EXPECT_EQ(std::string(second).size(), 511u);
}

}  // namespace
