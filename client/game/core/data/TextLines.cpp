/*
 * Turns raw text into display lines and fills values into string-table patterns. The splitters
 * walk views of the caller's text and return copies, with Trim cutting the blanks around a piece.
 * The fillers go through a pattern character by character as data and copy what they do not
 * recognise. FillFormat alone among them lets snprintf see parts of a pattern, after
 * ConversionLength has checked the part and Convert has matched it to the value's type.
 * FormatStatic is the exception: it takes a real printf format and keeps its result in a static
 * buffer.
 */
#include "game/core/data/TextLines.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

std::string_view Trim(std::string_view s, std::string_view blanks) {
  const size_t first = s.find_first_not_of(blanks);
  // Without this test a text of blanks alone would make substr throw on npos.
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

constexpr size_t kTipWidth = 40;
constexpr size_t kTipLines = 2;
constexpr size_t kNoticeWidth = 50;
constexpr std::string_view kNoticePrefix = "[Zef]> ";

}  // namespace

void TrimBlanks(std::string& text) {
  text = std::string(Trim(text, " "));
}

std::vector<std::string> SplitTextLines(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end), " \t\r");
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line[0] != '#') lines.emplace_back(line);
  }
  return lines;
}

std::vector<std::string> WrapTipText(std::string_view text) {
  std::vector<std::string> lines;
  std::string current;
  size_t pos = 0;
  while (lines.size() < kTipLines) {
    pos = text.find_first_not_of(' ', pos);
    if (pos == std::string_view::npos) break;
    const size_t end = std::min(text.find(' ', pos), text.size());
    const std::string_view word = text.substr(pos, end - pos);
    pos = end;
    if (current.empty()) {
      current = word;
    } else if (current.size() + 1 + word.size() <= kTipWidth) {
      // The 1 in the test is for this space: words of 30 and 9 characters make a full line of 40,
      // and a next word of 5 (46 in all) starts a new one.
      current += ' ';
      current += word;
    } else {
      lines.push_back(current);
      current = word;
    }
  }
  // Once two lines are stored, `current` holds the word that no longer fitted, and it is dropped
  // with the rest of the text.
  if (!current.empty() && lines.size() < kTipLines) lines.push_back(current);
  return lines;
}

std::vector<std::string> BuildNoticeLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string_view rest = Trim(text, " ");
  if (rest.empty()) return lines;
  std::string_view prefix = kNoticePrefix;
  while (true) {
    const size_t room = kNoticeWidth - prefix.size();
    if (rest.size() <= room) break;
    // Looks one character past the room, so a word that ends exactly at the limit is kept whole.
    // The first line has room for 43 characters after the 7 of the prefix, later lines for 50;
    // with no space in reach the text is cut at the limit.
    size_t cut = rest.substr(0, room + 1).find_last_of(' ');
    if (cut == std::string_view::npos || cut == 0) cut = room;
    lines.push_back(std::string(prefix) + std::string(Trim(rest.substr(0, cut), " ")));
    rest = Trim(rest.substr(cut), " ");
    prefix = {};
  }
  lines.push_back(std::string(prefix) + std::string(rest));
  return lines;
}

const char* FormatStatic(const char* format, ...) {
  static char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

std::string FillNumber(const char* pattern, int64_t value) {
  std::string out;
  bool filled = false;
  for (const char* p = pattern; *p != '\0'; ++p) {
    if (p[0] == '%' && p[1] == '%') {
      out += '%';
      ++p;
    } else if (p[0] == '%' && p[1] == 'd' && !filled) {
      out += std::to_string(value);
      filled = true;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

std::string FillPattern(const char* pattern, const std::vector<std::string>& words) {
  std::string out;
  size_t next = 0;
  for (const char* p = pattern; *p != '\0'; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      if (next < words.size()) out += words[next];
      ++next;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

namespace {

// The one conversion at `spec` ("%-05.3d"): its length up to and with the conversion
// letter, or 0 when it is no conversion FillFormat fills.
size_t ConversionLength(const char* spec) {
  size_t n = 1;
  while (spec[n] != '\0' && std::strchr("-+ #0", spec[n]) != nullptr) ++n;
  // The first pass reads the width, the second a point and the precision, each of at most 3
  // digits. "%-05.3d" gives 7; a fourth digit is left for the letter test, which then returns 0.
  for (int part = 0; part < 2; ++part) {
    if (part == 1) {
      if (spec[n] != '.') break;
      ++n;
    }
    for (int digits = 0; spec[n] >= '0' && spec[n] <= '9' && digits < 3; ++digits) ++n;
  }
  return spec[n] != '\0' && std::strchr("sdiuc", spec[n]) != nullptr ? n + 1 : 0;
}

std::string Convert(const std::string& spec, const FormatArg& value) {
  char out[256];
  const char kind = spec.back();
  if (const auto* number = std::get_if<int64_t>(&value)) {
    if (kind == 's') return std::to_string(*number);
    // The value is 64 bits wide, so the length has to be rewritten: "%5d" becomes "%5lld". For %u
    // it first goes through 32 bits, so -1 shows as 4294967295.
    std::string numeric = spec.substr(0, spec.size() - 1) + (kind == 'c' ? "c" : kind == 'u' ? "llu" : "lld");
    if (kind == 'c') std::snprintf(out, sizeof out, numeric.c_str(), static_cast<int>(static_cast<unsigned char>(*number)));
    else if (kind == 'u') std::snprintf(out, sizeof out, numeric.c_str(), static_cast<unsigned long long>(static_cast<uint32_t>(*number)));
    else std::snprintf(out, sizeof out, numeric.c_str(), static_cast<long long>(*number));
    return out;
  }
  const std::string& text = std::get<std::string>(value);
  if (kind != 's') return text;
  std::snprintf(out, sizeof out, spec.c_str(), text.c_str());
  return out;
}

}  // namespace

std::string FillFormat(const char* pattern, std::initializer_list<FormatArg> values) {
  std::string out;
  auto next = values.begin();
  for (const char* p = pattern; *p != '\0'; ++p) {
    if (p[0] == '%' && p[1] == '%') {
      out += '%';
      ++p;
      continue;
    }
    const size_t length = p[0] == '%' ? ConversionLength(p) : 0;
    if (length == 0) {
      out += *p;
      continue;
    }
    if (next != values.end()) out += Convert(std::string(p, length), *next++);
    // The loop adds the last step itself. A conversion with no value left is passed over and
    // leaves nothing.
    p += length - 1;
  }
  return out;
}
