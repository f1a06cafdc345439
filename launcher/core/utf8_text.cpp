/*
 * Converts between UTF-8 and code points and builds trimming, cutting and comparing on that. The
 * Unicode helpers decode first, work on whole code points and encode at the end, so a multi-byte
 * character is not split; the ASCII helpers work on the bytes directly. Decoding and the
 * white-space test come from the engine.
 */
#include "utf8_text.h"

#include "patchcore/ignore/ignore_rules.h"
#include "patchcore/text/text.h"

namespace launcher {

// The engine's decoder: the launcher and the engine read server and file texts alike.
std::u32string decode_utf8(std::string_view text) { return patchcore::ignore::to_u32(text); }

// The value's size picks one to four bytes, with six bits in each continuation byte: U+00E9 gives
// 0xC0 | 3 and 0x80 | 0x29, that is C3 A9. Callers must pass valid code points, as values are not
// checked.
std::string encode_utf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

bool is_unicode_space(char32_t c) { return patchcore::text::is_white_space(c); }

bool is_control(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

std::u32string trim(std::u32string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && is_unicode_space(text[begin])) ++begin;
  while (end > begin && is_unicode_space(text[end - 1])) --end;
  return std::u32string(text.substr(begin, end - begin));
}

std::string trim_utf8(std::string_view text) { return encode_utf8(trim(decode_utf8(text))); }

// A count beyond the end returns the whole text.
std::string first_chars(std::string_view text, std::size_t count) {
  const auto chars = decode_utf8(text);
  return encode_utf8(std::u32string_view(chars).substr(0, count));
}

// Bytes of multi-byte characters lie above 0x7F and pass unchanged, so É and é stay different.
std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool iequals_ascii(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ascii_lower(a) == ascii_lower(b);
}

bool istarts_with_ascii(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && iequals_ascii(text.substr(0, prefix.size()), prefix);
}

}  // namespace launcher
