/*
 * Trims and compares text byte by byte, changing the case of a to z only, whatever the locale.
 */
#include "game/windows/TextHelpers.h"

#include <algorithm>

namespace {
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

void TrimWhitespace(std::string& text) {
  constexpr const char* kBlanks = " \t\r\n";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  // The tail goes first, which leaves `first` valid: "  ab " becomes "  ab", then "ab".
  text.erase(text.find_last_not_of(kBlanks) + 1);
  text.erase(0, first);
}

std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), UpperAscii);
  return upper;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // Passing both ends makes texts of different lengths unequal.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}
