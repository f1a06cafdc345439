#pragma once
// Helpers that cut files and server texts into display lines.
#include <cstdint>
#include <string>
#include <string_view>
#include <initializer_list>
#include <variant>
#include <vector>

// The non-empty, non-comment ('#') lines of a text, trimmed; a UTF-8 byte-order mark at
// the start is skipped.
std::vector<std::string> SplitTextLines(std::string_view text);
// At most 2 lines of at most 40 characters, filled word by word; the rest is dropped.
std::vector<std::string> WrapTipText(std::string_view text);
// A server notice as chat lines of at most 50 characters, the first led by "[Zef]> ".
std::vector<std::string> BuildNoticeLines(std::string_view text);
// Removes leading and trailing space characters, in place.
void TrimBlanks(std::string& text);
// printf into one shared 512-byte buffer, valid until the next call.
const char* FormatStatic(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A string-table entry as a message pattern: each "%s" takes the next word (an empty text
// once the words run out); every other character, '%' included, stands as it is. Entries
// are data, so they are never used as printf formats.
std::string FillPattern(const char* pattern, const std::vector<std::string>& words);
// A string-table entry with one number: its first "%d" takes the value, "%%" is one '%';
// nothing else is read as a format.
std::string FillNumber(const char* pattern, int64_t value);

// One value for FillFormat: a text or a number.
using FormatArg = std::variant<std::string, int64_t>;
// A string-table entry with mixed values: each "%s", "%d", "%i", "%u" or "%c" (flags, width
// and precision kept) takes the next value, "%%" is one '%'. A number for "%s" shows its
// digits, a text for a number conversion shows as it is, missing values are empty; every
// other character stands as it is, so entries are never printf formats.
std::string FillFormat(const char* pattern, std::initializer_list<FormatArg> values);
