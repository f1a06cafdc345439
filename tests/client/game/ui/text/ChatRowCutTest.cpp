// Where a chat line too long for one row is cut: between words where the row has a blank,
// inside a word only when it alone is longer than the row, and never inside a letter.
#include <gtest/gtest.h>

#include <string>

#include "game/ui/text/ChatRowCut.h"

namespace {

std::string Times(size_t n, char c) { return std::string(n, c); }

TEST(ChatRowCut, RowsEndBetweenWordsAndKeepEveryLetterWhole) {
  const std::string praca = "pra\xC3\xA7" "a.";  // "praça." in UTF-8
  const struct {
    const char* name;
    std::string text;
    size_t budget, from;
    std::string first, rest;
  } cases[] = {
      {"fits exactly", Times(43, 'a'), 43, 0, Times(43, 'a'), ""},
      {"one byte over, no blank", Times(44, 'a'), 43, 0, Times(43, 'a'), "a"},
      {"the play-test line", "Bem-vindo! Estou longe, mas te vejo na " + praca, 43, 0,
       "Bem-vindo! Estou longe, mas te vejo na", praca},
      {"a blank right at the cut", Times(43, 'a') + " bbb", 43, 0, Times(43, 'a'), "bbb"},
      {"blanks before the word are dropped", Times(38, 'a') + "   " + Times(10, 'b'), 43, 0, Times(38, 'a'),
       Times(10, 'b')},
      {"a word longer than the row", "ok " + Times(60, 'x'), 43, 0, "ok", Times(60, 'x')},
      {"one word alone is cut hard", Times(60, 'x'), 43, 0, Times(43, 'x'), Times(17, 'x')},
      {"a two-byte UTF-8 letter at the cut", Times(42, 'x') + "\xC3\xA7" "a", 43, 0, Times(42, 'x'),
       "\xC3\xA7" "a"},
      {"a three-byte UTF-8 letter at the cut", Times(41, 'x') + "\xE2\x80\xA6yy", 43, 0, Times(41, 'x'),
       "\xE2\x80\xA6yy"},
      {"a two-byte character by the lead-byte rule", Times(42, 'd') + "\xB0\xA1tail", 43, 0, Times(42, 'd'),
       "\xB0\xA1tail"},
      {"Windows-1252 letters are whole bytes", Times(40, 'x') + " pra\xE7" "a.", 43, 0, Times(40, 'x'),
       "pra\xE7" "a."},
      {"a blank inside the head does not count", "[Bia]> " + Times(60, 'x'), 55, 7, "[Bia]> " + Times(48, 'x'),
       Times(12, 'x')},
      {"a blank after the head does", "[Bia]> um " + Times(60, 'x'), 55, 7, "[Bia]> um", Times(60, 'x')},
      {"a blank inside a left-out mark does not count", "- " + Times(45, 'x'), 43, 2, "- " + Times(41, 'x'),
       Times(4, 'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ChatRowCut cut = CutChatRow(c.text, c.budget, c.from);
    EXPECT_EQ(c.text.substr(0, cut.firstEnd), c.first);
    EXPECT_EQ(c.text.substr(cut.restBegin), c.rest);
    EXPECT_LE(cut.firstEnd, c.budget) << "a first row never grows past its bytes";
  }
}

}  // namespace
