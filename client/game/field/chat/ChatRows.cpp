#include "game/field/chat/ChatRows.h"

#include <algorithm>
#include <vector>

#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/text/ChatRowCut.h"

namespace chatrows {

namespace {

// A row that goes on with a line is drawn without one blank it opens with (where the first
// row's byte cut fell before a blank), so it stands flush with the rows above it.
std::string_view ContinuationRow(std::string_view row) { return row.substr(!row.empty() && row.front() == ' ' ? 1 : 0); }

}  // namespace

void Add(SListBox* list, std::string_view text, uint32_t colour, float width) {
  if (list == nullptr) return;
  const std::string row(text);
  list->AddItem(new SListBoxItem(row.c_str(), colour, 0, 0, width, 16, 0x77777777, 1));
}

void AddRows(SListBox* list, std::string_view head, const std::string& text, size_t skip, int split,
             uint32_t colour) {
  const std::vector<std::string> rows = SplitChatRows(text, static_cast<size_t>(split));
  Add(list, std::string(head) + rows[0].substr(std::min(skip, rows[0].size())), colour, kSplitRow);
  for (size_t i = 1; i < rows.size(); ++i) Add(list, ContinuationRow(rows[i]), colour, kSplitRow);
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
