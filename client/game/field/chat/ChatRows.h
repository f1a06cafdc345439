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

// A line shown after a head ("[name]> "): one row `singleWidth` wide while `name` and `text`
// together fit `split` bytes; else the text is cut into two rows where `ChatRowEnd` cuts it
// (after its first `split` bytes, no letter split), the head before the first, both rows 280
// wide; a text of at most `split` bytes keeps one row. The first `skip` bytes of the text
// (its channel mark) are left out of the first row.
void AddSplit(SListBox* list, std::string_view head, std::string_view name, const std::string& text, size_t skip,
              int split, uint32_t colour, float singleWidth);

}  // namespace chatrows
