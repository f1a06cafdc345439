/*
 * Checks the conversions between Windows-1252 bytes and UTF-8, and the rule that decides which of
 * the two a text is read as. Matching pairs are converted in both directions, while the separate
 * tests take input with no clean counterpart: characters outside the code page, malformed
 * sequences and bytes the code page leaves undefined.
 */
#include "platform/Cp1252.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  std::string cp1252, utf8;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.utf8; }

class Cp1252RoundTrip : public ::testing::TestWithParam<Case> {};

TEST_P(Cp1252RoundTrip, ConvertsBothWays) {
  EXPECT_EQ(platform::Cp1252ToUtf8(GetParam().cp1252), GetParam().utf8);
  EXPECT_EQ(platform::Utf8ToCp1252(GetParam().utf8), GetParam().cp1252);
}

INSTANTIATE_TEST_SUITE_P(Texts, Cp1252RoundTrip,
                         ::testing::Values(Case{"plain ASCII", "plain ASCII"},
                                           Case{"N\xE3o \xE9 poss\xEDvel", "Não é possível"},
                                           Case{"\x80 5", "€ 5"},
                                           Case{"\x93quoted\x94 \x85", "“quoted” …"},
                                           Case{"\x8A\x9F\xFF", "ŠŸÿ"}),
                         [](const auto& testInfo) { return "text" + std::to_string(testInfo.index); });

TEST(Cp1252, CharactersOutsideTheCodePageAndBrokenUtf8BecomeQuestionMarks) {
  // One question mark per well-formed character, here two for six bytes, but one per byte where
  // the sequence is malformed.
  EXPECT_EQ(platform::Utf8ToCp1252("日本"), "??");
  EXPECT_EQ(platform::Utf8ToCp1252("a\xC3"), "a?");            // cut sequence
  EXPECT_EQ(platform::Utf8ToCp1252("\xC0\xAF"), "??");         // overlong '/'
  EXPECT_EQ(platform::Utf8ToCp1252("\xED\xA0\x80"), "???");    // surrogate
}

// A text is drawn as UTF-8 only when the whole of it is well-formed; one stray 1252 byte
// makes it 1252 throughout.
TEST(Cp1252, ATextIsUtf8OnlyWhenWholeAndWellFormed) {
  // The literal is split before "a" because a hex escape would otherwise take that letter as
  // another digit.
  for (const char* text : {"", "plain", "pra\xC3\xA7" "a", "\xE2\x80\xA6", "\xF0\x9F\x98\x80"})
    EXPECT_TRUE(platform::IsWellFormedUtf8(text)) << text;
  for (const char* text : {"pra\xE7" "a", "a\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xC3\xA7\xE7"})
    EXPECT_FALSE(platform::IsWellFormedUtf8(text)) << text;
  // C3 A7 alone would be one character, but the E7 after it has no continuation bytes, so all
  // three bytes are read singly.
  EXPECT_EQ(platform::TextToCodePoints("\xC3\xA7\xE7"), U"\u00C3\u00A7\u00E7");
  EXPECT_EQ(platform::TextToCodePoints("\xC3\xA7"), U"\u00E7");
}

TEST(Cp1252, UndefinedBytesSurviveARoundTrip) {
  const std::string undefined = "\x81\x8D\x8F\x90\x9D";
  EXPECT_EQ(platform::Utf8ToCp1252(platform::Cp1252ToUtf8(undefined)), undefined);
}

}  // namespace
