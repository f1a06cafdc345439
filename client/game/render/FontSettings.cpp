#include "game/render/FontSettings.h"

#include <cctype>
#include <algorithm>
#include <climits>

namespace {

// A decimal integer as the C library's %d reads it: leading white space, an optional sign,
// digits; values beyond 32 bits saturate. 0 without digits.
int32_t ReadDecimal(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t{INT32_MAX} + 1);
  if (negative) value = -value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

FontSettings ParseFontSettings(std::string_view text, int32_t currentWeight) {
  FontSettings settings;
  settings.weight = currentWeight;
  // Lines end at LF (the file is read in text mode, so CR LF arrives as LF); the face is
  // also cut at a CR, and at a zero byte as any C string.
  const size_t lineEnd = text.find('\n');
  std::string_view first = text.substr(0, lineEnd);
  first = first.substr(0, first.find_first_of(std::string_view("\r\0", 2)));
  if (!first.empty()) settings.face = std::string(first);
  if (lineEnd == std::string_view::npos || lineEnd + 1 >= text.size()) return settings;
  std::string_view second = text.substr(lineEnd + 1);
  second = second.substr(0, second.find('\n'));
  const int32_t weight = ReadDecimal(second);
  settings.weight = weight > 0 ? weight : kDefaultFontWeight;
  return settings;
}
