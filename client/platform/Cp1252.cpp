/*
 * Converts text by way of code points: one helper turns a 1252 byte into a code point, another
 * reads one UTF-8 sequence, a third writes one. The public functions are loops over these and
 * differ mainly in what they do when a sequence is malformed: substitute, refuse, or start over as
 * 1252. They keep no state between calls.
 */
#include "platform/Cp1252.h"

#include <array>

namespace platform {
namespace {

// 0x80..0x9F; 0 marks the five bytes 1252 leaves undefined (kept as the C1 control).
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80..0x9F a 1252 byte equals its code point, so only that range needs the table.
char32_t ByteToCodePoint(unsigned char b) {
  if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0) return kHigh[b - 0x80];
  return b;
}

// Six bits go into each trailing byte and the rest into the lead byte: 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at text[i]; returns its length, 0 when malformed.
size_t DecodeUtf8(std::string_view text, size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  // The lead byte's top bits give the length; a stray continuation byte such as 0x82 matches none
  // and yields 0.
  size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > text.size()) return 0;
  // Strips the length marker: for three bytes the mask is 0x0F, leaving four data bits.
  cp = len == 1 ? b0 : b0 & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // The smallest code point that needs each length. C0 80 decodes to 0, below 0x80, and is refused
  // as overlong.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

int CodePointToCp1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  // Code point 0 has already returned above, so it cannot match the table's 0 markers. An
  // undefined byte maps to itself: 0x81 gives 0x81.
  for (size_t k = 0; k < kHigh.size(); ++k)
    if (kHigh[k] == cp || (kHigh[k] == 0 && cp == 0x80 + k)) return static_cast<int>(0x80 + k);
  return -1;
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) AppendUtf8(out, ByteToCodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::u32string Utf8ToCodePoints(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t len = DecodeUtf8(text, i, cp);
    out += len == 0 ? char32_t{0xFFFD} : cp;
    // Steps a single byte past a failure so that decoding can pick up at the next good lead byte.
    // A text cut off after E2 82 gives two U+FFFD.
    i += len == 0 ? 1 : len;
  }
  return out;
}

bool IsWellFormedUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t len = DecodeUtf8(text, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::u32string TextToCodePoints(std::string_view text) {
  // One pass: decoded as UTF-8 until a byte shows it is not, then read again as Windows-1252.
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t len = DecodeUtf8(text, i, cp);
    if (len == 0) {
      // Drops what was already decoded, because the earlier bytes must be read as 1252 too: C3 A9
      // E9 ends as three characters, not two.
      out.clear();
      for (char c : text) out += ByteToCodePoint(static_cast<unsigned char>(c));
      return out;
    }
    out += cp;
    i += len;
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  for (char32_t cp : Utf8ToCodePoints(text)) {
    const int b = CodePointToCp1252(cp);
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

}  // namespace platform
