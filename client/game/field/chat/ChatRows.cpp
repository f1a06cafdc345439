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
  const ChatRowCut cut = CutChatRow(text, limit, skip);
  const size_t first = std::min(skip, cut.firstEnd);
  Add(list, std::string(head) + text.substr(first, cut.firstEnd - first), colour, kSplitRow);
  if (cut.restBegin < text.size()) Add(list, text.substr(cut.restBegin), colour, kSplitRow);
}

}  // namespace chatrows
