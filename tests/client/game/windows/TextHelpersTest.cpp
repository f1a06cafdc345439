/*
 * Checks that TrimWhitespace strips blanks at both ends in place and keeps inner ones.
 */
#include "game/windows/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(TrimWhitespace, RemovesBlanksTabsAndLineEndsFromBothEnds) {
  const std::pair<std::string, std::string> cases[] = {
      {"  value\r\n", "value"}, {"\t a b \t", "a b"}, {"", ""},
      {" \r\n\t ", ""},         {"x", "x"},           {"in\tside", "in\tside"},
  };
  // The pair is copied because TrimWhitespace changes its argument.
  for (auto [text, trimmed] : cases) {
    TrimWhitespace(text);
    EXPECT_EQ(text, trimmed);
  }
}

}  // namespace
