#pragma once
// Where a chat line too long for one row of a chat list is cut into two rows.
#include <cstddef>
#include <string>

// The end of the first row of a text longer than `budget` bytes: after `budget` bytes, moved
// back so that it splits no letter: neither a two-byte character (a lead byte of 0x80 or
// above with the byte after it) nor a UTF-8 sequence. The second row holds the text from
// there. A text that fits is not cut: its size.
size_t ChatRowEnd(const std::string& text, size_t budget);
