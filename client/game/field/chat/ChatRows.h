#pragma once
// Rows of the chat lists: a text at x 0, 16 high, on the lists' grey, in text style 1.
#include <cstdint>
#include <string>
#include <string_view>

class SListBox;

namespace chatrows {

inline constexpr float kWideRow = 300, kSplitRow = 280;

// Adds one row; nothing without a list.
void Add(SListBox* list, std::string_view text, uint32_t colour, float width = kWideRow);

// A long line in rows of at most `split` bytes (SplitChatRows: the first a byte cut, the
// others broken at blanks), all 280 wide: the head before the first, whose first `skip`
// bytes of the text (its channel mark) are left out; a further row shows without one blank
// it starts with. One row holds what one rendered text draws, so no part of a line of up to
// 255 bytes is lost from view.
void AddRows(SListBox* list, std::string_view head, const std::string& text, size_t skip, int split,
             uint32_t colour);

// A line shown after a head ("[name]> "): one row `singleWidth` wide while `name` and `text`
// together fit `split` bytes; else the rows of AddRows (a text of at most `split` bytes
// keeps one row, 280 wide).
void AddSplit(SListBox* list, std::string_view head, std::string_view name, const std::string& text, size_t skip,
              int split, uint32_t colour, float singleWidth);

}  // namespace chatrows
