#pragma once
// Small text and number helpers the engine's modules share.
#include <cstdint>
#include <string>
#include <string_view>

namespace patchcore::text {

// Removes ASCII white space (blank, tab, CR, LF, VT, FF) at both ends.
std::string_view trim_blanks(std::string_view s);

// ASCII letters to lower case; every other byte unchanged.
std::string lower_ascii(std::string_view s);
// Whether two texts are equal with ASCII letters compared without case.
bool equals_ascii_nocase(std::string_view a, std::string_view b);

// -1, 0 or 1 as `a` sorts before, with or after `b` with ASCII letters lowered: bytes in
// order, then the shorter first.
int compare_ascii_nocase(std::string_view a, std::string_view b);

// The length of the well-formed UTF-8 sequence at s[i] and its code point, or 0 when the
// bytes there are not one (overlong forms, surrogates and values past U+10FFFF included).
std::size_t utf8_sequence(std::string_view s, std::size_t i, char32_t& code_point);

// Takes the next line of a text of LF lines that is neither empty nor a '#' comment,
// trimmed; false at the end of the text.
bool next_content_line(std::string_view& rest, std::string_view& line);

bool is_utf8(std::string_view s);
// The bytes as code points, each invalid byte becoming U+FFFD.
std::u32string decode_utf8_lossy(std::string_view s);
void append_utf8(std::string& out, char32_t code_point);

// Unicode White_Space characters.
bool is_white_space(char32_t code_point);

inline std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

}  // namespace patchcore::text
