#pragma once
// Where a chat line too long for one row of a chat list is cut into two rows.
#include <cstddef>
#include <string>

struct ChatRowCut {
  size_t firstEnd = 0;   // the first row holds the text's bytes before this
  size_t restBegin = 0;  // the second row holds the text from here; none when it is the end
};

// A text of at most `budget` bytes is not cut. A longer one is cut between words: the
// first row ends at the last blank inside its first `budget` bytes that lies after `from`
// (the bytes a row leaves out or its head), and the second row starts at the word after it.
// Without such a blank (one word longer than the row) the cut falls after `budget` bytes,
// moved back so that it splits no letter: neither a two-byte character (a lead byte of
// 0x80 or above with the byte after it) nor a UTF-8 sequence.
ChatRowCut CutChatRow(const std::string& text, size_t budget, size_t from = 0);
