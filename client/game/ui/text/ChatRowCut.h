#pragma once
// Where a chat line too long for one row of a chat list is cut into rows.
#include <cstddef>
#include <string>
#include <vector>

// The end of the first row of a text longer than `budget` bytes: after `budget` bytes, moved
// back so that it splits no letter: neither a two-byte character (a lead byte of 0x80 or
// above with the byte after it) nor a UTF-8 sequence. The second row holds the text from
// there. A text that fits is not cut: its size.
size_t ChatRowEnd(const std::string& text, size_t budget);

// The rows a long chat line is shown in, each at most `budget` bytes: the first ends where
// ChatRowEnd cuts (a plain byte cut, words included); each further row ends after the last
// blank among its bytes (the blank stays at its end, where it shows as nothing), or, with no
// blank past its first byte, where ChatRowEnd would cut it. No row splits a letter, and the
// rows joined give the text back byte for byte. An empty text is one empty row.
std::vector<std::string> SplitChatRows(const std::string& text, size_t budget);
