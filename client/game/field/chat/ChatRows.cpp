#include "game/field/chat/ChatRows.h"

#include <algorithm>

#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/text/ChatRowCut.h"

namespace chatrows {

void Add(SListBox* list, std::string_view text, uint32_t colour, float width) {
  if (list == nullptr) return;
  const std::string row(text);
  list->AddItem(new SListBoxItem(row.c_str(), colour, 0, 0, width, 16, 0x77777777, 1));
}

void AddSplit(SListBox* list, std::string_view head, std::string_view name, const std::string& text, size_t skip,
              int split, uint32_t colour, float singleWidth) {
  const auto limit = static_cast<size_t>(split);
  skip = std::min(skip, text.size());
  if (name.size() + text.size() <= limit) {
    Add(list, std::string(head) + text.substr(skip), colour, singleWidth);
    return;
  }
  const size_t end = ChatRowEnd(text, limit);
  const size_t first = std::min(skip, end);
  Add(list, std::string(head) + text.substr(first, end - first), colour, kSplitRow);
  if (end < text.size()) Add(list, text.substr(end), colour, kSplitRow);
}

}  // namespace chatrows
