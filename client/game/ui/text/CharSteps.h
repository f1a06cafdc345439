#pragma once
// Character steps over interface text: a byte of 0x80 or above leads a two-byte character
// with the byte after it (the lead-byte rule of IsDbcsBoundary), so a cut never splits one.
#include <cstddef>
#include <string_view>
#include <vector>

// The start of the character that ends at or contains byte `end` - 1 (0 for end <= 0).
int PreviousCharStart(const char* text, int end);

// The offsets at which the letters of `text` start, in order, with the text's size last. A
// text that is whole UTF-8 steps by its sequences, as the text layer then draws it (a
// three-byte "…" is one letter); any other text by the lead-byte rule above.
std::vector<size_t> LetterStarts(std::string_view text);
