// Where a chat line too long for one row is cut: after the row's bytes, moved back so that
// no letter is split.
#include <gtest/gtest.h>

#include <string>

#include "game/ui/text/ChatRowCut.h"

namespace {

std::string Times(size_t n, char c) { return std::string(n, c); }

TEST(ChatRowCut, RowsEndAfterTheirBytesAndKeepEveryLetterWhole) {
  const struct {
    const char* name;
    std::string text;
    size_t budget;
    std::string first, rest;
  } cases[] = {
      {"fits exactly", Times(43, 'a'), 43, Times(43, 'a'), ""},
      {"one byte over", Times(44, 'a'), 43, Times(43, 'a'), "a"},
      {"a blank at the cut stays on the second row", Times(43, 'a') + " bbb", 43, Times(43, 'a'), " bbb"},
      {"a word is cut where the bytes end", "Bem-vindo! Estou longe, mas te vejo na pra\xC3\xA7" "a.", 43,
       "Bem-vindo! Estou longe, mas te vejo na pra", "\xC3\xA7" "a."},
      {"a two-byte UTF-8 letter at the cut", Times(42, 'x') + "\xC3\xA7" "a", 43, Times(42, 'x'), "\xC3\xA7" "a"},
      {"a three-byte UTF-8 letter at the cut", Times(41, 'x') + "\xE2\x80\xA6yy", 43, Times(41, 'x'),
       "\xE2\x80\xA6yy"},
      {"a three-byte letter ending at the cut", Times(40, 'x') + "\xE2\x80\xA6yy", 43,
       Times(40, 'x') + "\xE2\x80\xA6", "yy"},
      {"a two-byte character by the lead-byte rule", Times(42, 'd') + "\xB0\xA1tail", 43, Times(42, 'd'),
       "\xB0\xA1tail"},
      {"a letter right after the head", "[Bia]> \xE2\x80\xA6" + Times(60, 'x'), 8, "[Bia]> ", "\xE2\x80\xA6" + Times(60, 'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t end = ChatRowEnd(c.text, c.budget);
    EXPECT_EQ(c.text.substr(0, end), c.first);
    EXPECT_EQ(c.text.substr(end), c.rest);
    EXPECT_LE(end, c.budget) << "a first row never grows past its bytes";
  }
}

}  // namespace
