/*
 * Keeps the rows, oldest first, in a vector of owned pointers apart from the child tree, while the
 * optional scroll bar is a child node.
 */
#include "game/ui/SListBox.h"

#include <algorithm>

SListBoxItem::SListBoxItem(const char* shown, uint32_t color, float px, float py, float w,
                           float h, uint32_t background, int32_t style)
    : SText(-1, shown, color, px, py, w, h, 0, background, style, 0) {
  controlType = kControlListBoxItem;
}

// The capacity is forced into 1..1000, so a full list has at least one row to drop.
SListBox::SListBox(int32_t textureIndex, int32_t rowsCapacity, int32_t shownRows, float px,
                   float py, float w, float h, uint32_t color, int32_t kind, int32_t mouse,
                   int32_t scrollBarKind, int32_t)
    : SPanel(textureIndex, px, py, w, h, color, kind),
      capacity(std::clamp(rowsCapacity, 1, 1000)),
      visibleRows(shownRows) {
  controlType = kControlListBox;
  acceptsMouse = mouse != 0 ? 1 : 0;
  if (scrollBarKind == 1 || scrollBarKind == 2) {
    scrollBar = new SScrollBar;
    AddChild(scrollBar);
  }
}

// The vector holds raw pointers and would not free the rows itself.
SListBox::~SListBox() { Clear(); }

void SListBox::AddItem(SListBoxItem* item) {
  // With capacity 3 and rows A, B, C, adding D deletes A and leaves B, C, D; pointers to A and
  // indices kept by callers go stale.
  if (RowCount() >= capacity) DeleteItemAt(0);
  rows.push_back(item);
}

void SListBox::DeleteItemAt(int32_t index) {
  if (index < 0 || index >= RowCount()) return;
  delete rows[static_cast<size_t>(index)];
  rows.erase(rows.begin() + index);
}

void SListBox::Clear() {
  for (SListBoxItem* row : rows) delete row;
  rows.clear();
}
