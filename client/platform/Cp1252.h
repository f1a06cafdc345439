#pragma once
// Windows-1252, the code page of the game's data files, to and from UTF-8.
#include <string>
#include <string_view>

namespace platform {

std::string Cp1252ToUtf8(std::string_view text);
// Characters 1252 cannot hold, and malformed UTF-8, become '?'.
std::string Utf8ToCp1252(std::string_view text);
// The 1252 byte of one code point, or -1 when 1252 has none.
int CodePointToCp1252(char32_t cp);
// The code points of a UTF-8 text; a malformed byte becomes U+FFFD.
std::u32string Utf8ToCodePoints(std::string_view text);
// Whether the whole text is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsWellFormedUtf8(std::string_view text);
// The code points of a text that may be either: UTF-8 when the whole text is well-formed
// UTF-8, Windows-1252 otherwise.
std::u32string TextToCodePoints(std::string_view text);

}  // namespace platform
