#pragma once
#include <string>
#include <string_view>

// Removes blanks, tabs, carriage returns and line feeds from both ends, in place.
void TrimWhitespace(std::string& text);

// The text with a..z turned into A..Z; other bytes unchanged.
std::string AsciiUpper(std::string_view text);
// Equal texts when only the case of A..Z is ignored.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsAsciiAlnum(char c) {
  return IsAsciiDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
