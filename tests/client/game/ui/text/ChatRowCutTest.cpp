// Where a chat line too long for one row is cut: after the row's bytes, moved back so that
// no letter is split; the rows after the first break at blanks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// The rows of a long line: the first a byte cut as above, each further one ending after its
// last blank (kept, so the rows joined are the line) or cut by bytes when it has none past
// its first byte; none splits a letter.
TEST(ChatRowCut, ALongLineGoesIntoRowsOfItsBytesBrokenAtBlanks) {
  const struct {
    const char* name;
    std::string text;
    size_t budget;
    std::vector<std::string> rows;
  } cases[] = {
      {"156 characters said, rows of 40",
       "Pessoal, alguem viu o mercador perto da ponte velha? Preciso vender estas pocoes antes que a caravana "
       "parta para o norte, e o bau da caixa de entrada encheu",
       40,
       {"Pessoal, alguem viu o mercador perto da ", "ponte velha? Preciso vender estas ",
        "pocoes antes que a caravana parta para ", "o norte, e o bau da caixa de entrada ", "encheu"}},
      {"the first row cuts a word, the next ones do not", "aaaa bbbb cccc dddd", 7,
       {"aaaa bb", "bb ", "cccc ", "dddd"}},
      {"a word longer than a row is cut by bytes", Times(20, 'x') + " yy", 8,
       {Times(8, 'x'), Times(8, 'x'), "xxxx yy"}},
      {"a blank opening a row is no place to break", "abcde fghijkl", 5, {"abcde", " fghi", "jkl"}},
      {"two-byte characters by the lead-byte rule", "d\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1", 6,
       {"d\xB0\xA1\xB0\xA1", "\xB0\xA1\xB0\xA1\xB0\xA1", "\xB0\xA1"}},
      {"a three-byte UTF-8 letter at a further row's cut", "abcdefg\xE2\x80\xA6ij", 4,
       {"abcd", "efg", "\xE2\x80\xA6i", "j"}},
      {"a line that fits is one row", "curta", 40, {"curta"}},
      {"an empty line is one empty row", "", 40, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitChatRows(c.text, c.budget), c.rows);
  }
}

}  // namespace
