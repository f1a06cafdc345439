#pragma once
// UTF-8 helpers for texts that come from files, the page or the server.
#include <string>
#include <string_view>

namespace launcher {

// Code points of a UTF-8 text; every invalid sequence becomes U+FFFD.
std::u32string decode_utf8(std::string_view text);
std::string encode_utf8(std::u32string_view text);

// Unicode White_Space characters.
bool is_unicode_space(char32_t c);
// C0 and C1 control characters (U+0000..U+001F, U+007F..U+009F).
bool is_control(char32_t c);

// Trims Unicode white space at both ends.
std::u32string trim(std::u32string_view text);
std::string trim_utf8(std::string_view text);

// The first `count` characters (code points) of a text; invalid sequences become U+FFFD.
std::string first_chars(std::string_view text, std::size_t count);

// ASCII-only case folding and comparison.
std::string ascii_lower(std::string_view text);
bool iequals_ascii(std::string_view a, std::string_view b);
bool istarts_with_ascii(std::string_view text, std::string_view prefix);

}  // namespace launcher
