// Breaking a text into lines that fit a width: at blanks, inside a word only when the word
// alone is too wide, never inside a UTF-8 character, and never longer than the byte limit;
// and the label's multi-line layer, which keeps the whole text and wraps it at its width.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/controls/SText.h"
#include "game/ui/text/MultiLineText.h"
#include "game/ui/text/TextWrap.h"

namespace {

float SixPixels(std::string_view text) { return 6.0f * static_cast<float>(text.size()); }

TEST(TextWrap, LinesBreakAtBlanksAndInsideWordsOnlyWhenTheyMust) {
  const struct {
    const char* text;
    float width;
    size_t maxBytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", 60, 42, {}},
      {"ola", 60, 42, {"ola"}},
      {"bom dia viajante", 60, 42, {"bom dia", "viajante"}},
      {"  bom   dia  ", 60, 42, {"bom   dia"}},
      {"abcdefghijklmnop", 60, 42, {"abcdefghij", "klmnop"}},
      {"bom dia viajante", 600, 10, {"bom dia", "viajante"}},
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 12, 42, {"\xC3\xA9", "\xC3\xA9", "\xC3\xA9"}},
      {"x", 1, 42, {"x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapText(c.text, c.width, c.maxBytes, SixPixels), c.lines) << c.text;
}

TEST(TextWrap, AMultiLineLabelKeepsItsTextAndWrapsAtItsWidth) {
  SText label(-2, "", 0xFFFFFFFF, 0, 0, 132, 50, 1, 0x77000000, 1, 0);
  label.SetMultiLine();
  label.SetText("Bom dia viajante, tudo bem por aqui?");
  EXPECT_STREQ(label.GetText(), "Bom dia viajante, tudo bem por aqui?");
  ASSERT_NE(label.Lines(), nullptr);
  // 120 pixels for the lines (132 less the margins) at the 6 pixels a character counted
  // without a text renderer.
  ASSERT_EQ(label.Lines()->LineCount(), 2u);
  EXPECT_EQ(label.Lines()->Line(0), "Bom dia viajante,");
  EXPECT_EQ(label.Lines()->Line(1), "tudo bem por aqui?");
  label.SetText("");
  EXPECT_EQ(label.Lines()->LineCount(), 0u);
}

}  // namespace
