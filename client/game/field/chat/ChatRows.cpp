#include "game/field/chat/ChatRows.h"

#include <algorithm>
#include <vector>

#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/text/ChatRowCut.h"

namespace chatrows {

void Add(SListBox* list, std::string_view text, uint32_t colour, float width) {
  if (list == nullptr) return;
  const std::string row(text);
  list->AddItem(new SListBoxItem(row.c_str(), colour, 0, 0, width, 16, 0x77777777, 1));
}

void AddRows(SListBox* list, std::string_view head, const std::string& text, size_t skip, int split,
             uint32_t colour) {
  const std::vector<std::string> rows = SplitChatRows(text, static_cast<size_t>(split));
  Add(list, std::string(head) + rows[0].substr(std::min(skip, rows[0].size())), colour, kSplitRow);
  for (size_t i = 1; i < rows.size(); ++i) Add(list, rows[i], colour, kSplitRow);
}

void AddSplit(SListBox* list, std::string_view head, std::string_view name, const std::string& text, size_t skip,
              int split, uint32_t colour, float singleWidth) {
  if (name.size() + text.size() <= static_cast<size_t>(split)) {
    Add(list, std::string(head) + text.substr(std::min(skip, text.size())), colour, singleWidth);
    return;
  }
  AddRows(list, head, text, skip, split, colour);
}

}  // namespace chatrows
