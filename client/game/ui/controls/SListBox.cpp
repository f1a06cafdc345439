#include "game/ui/controls/SListBox.h"

#include <algorithm>

#include "game/core/Log.h"
#include "game/ui/layout/UILayout.h"

namespace {

constexpr uint32_t kScrollBarId = 1;

// A damaged layout record can hold any number: a capacity outside 1..1000 would make the
// full-list path write before the first row, and a shown-row count far from 0..1000 would
// overflow the scrolling sums. Both are clamped and noted.
int32_t CheckedCount(const char* what, int32_t value, int32_t lowest) {
  const int32_t kept = std::clamp(value, lowest, SListBox::kMaxRows);
  if (kept != value)
    LogPrintf("SListBox: %s %d fora de %d..%d, usando %d\r\n", what, value, lowest,
              SListBox::kMaxRows, kept);
  return kept;
}

}  // namespace

SListBox::SListBox(int32_t textureIndex, int32_t rowCapacity, int32_t shownRows, float px,
                   float py, float w, float h, uint32_t color, int32_t kind, int32_t mouse,
                   int32_t barKind, int32_t)
    : SPanel(textureIndex, px, py, w, h, color, kind),
      scrollBarKind(static_cast<uint8_t>(barKind)),
      capacity(CheckedCount("capacidade", rowCapacity, 1)),
      visibleRows(CheckedCount("linhas visiveis", shownRows, 0)),
      listWidth(width),
      listHeight(height) {
  acceptsMouse = mouse;
  controlType = kControlListBox;
  if (barKind != 1 && barKind != 2) return;
  scrollBar = barKind == 1 ? new SScrollBar(0, 0, 12, h - 1, 1)
                           : new SScrollBar(w - 10, 0, 12, h - 1, 0);
  scrollBar->SetVisible(1);
  scrollBar->SetControlID(kScrollBarId);
  scrollBar->SetEventListener(this);
  AddChild(scrollBar);
}

SListBox::~SListBox() { Clear(); }

int SListBox::AddItem(SListBoxItem* row) {
  // A list at its newest rows (or showing them all) follows the new row; one scrolled up to
  // older rows keeps showing them, or a player reading back would be thrown to the bottom.
  const bool following = topRow >= rowCount - visibleRows;
  const int32_t shownFirst = topRow;
  const bool dropsOldest = rowCount >= capacity;
  if (dropsOldest) RemoveAt(0);
  rows[rowCount] = row;
  row->owner = this;
  row->Tag = rowCount++;
  if (scrollBar != nullptr) scrollBar->SetMax(rowCount);
  if (following && scrollBar != nullptr) {
    ShowNewestRows();
    return 1;
  }
  // Dropping the oldest row moved every row up one place; a scrolled-up view moves with them.
  ShowFrom(dropsOldest && !following ? std::max(shownFirst - 1, 0) : shownFirst);
  return 1;
}

void SListBox::RemoveAt(int32_t index) {
  delete rows[index];
  std::copy(rows + index + 1, rows + rowCount, rows + index);
  rows[--rowCount] = nullptr;
  if (scrollBar != nullptr) scrollBar->SetMax(rowCount);
}

int SListBox::DeleteItemAt(int32_t index) {
  if (index < 0 || index >= rowCount) return 0;
  RemoveAt(index);
  // The rows after it moved up one place; a view below the deleted row moves with them.
  if (index < topRow) ShowFrom(topRow - 1);
  return 1;
}

int SListBox::DeleteItem(SListBoxItem* row) {
  const auto at = std::find(rows, rows + rowCount, row);
  return at == rows + rowCount ? 0 : DeleteItemAt(static_cast<int32_t>(at - rows));
}

SListBoxItem* SListBox::GetItem(int32_t index) const {
  return index >= 0 && index < rowCount ? rows[index] : nullptr;
}

void SListBox::Clear() {
  for (int32_t i = 0; i < rowCount; ++i) {
    delete rows[i];
    rows[i] = nullptr;
  }
  rowCount = 0;
  if (scrollBar != nullptr) scrollBar->SetMax(0);
}

void SListBox::ShowNewestRows() { ShowFrom(std::max(0, rowCount - visibleRows)); }

void SListBox::ShowFrom(int32_t first) {
  topRow = first;
  if (scrollBar != nullptr) scrollBar->SetValue(first);
}

void SListBox::SetSize(float w, float h) {
  width = listWidth = w;
  height = listHeight = h;
  if (scrollBar != nullptr) scrollBar->SetSize(w, h - 1);
}

int SListBox::OnControlEvent(uint32_t controlId, int code) {
  if (controlId != kScrollBarId) return 0;
  topRow = std::max(0, std::min(code, rowCount - visibleRows + 1));
  return 1;
}

void SListBox::AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer,
                             int selected) {
  SPanel::AddToDrawList(layers, parentX, parentY, layer, selected);
  const int shown = std::min(rowCount - topRow, visibleRows);
  const float rowHeight = visibleRows > 0 ? height / static_cast<float>(visibleRows) : 0;
  for (int i = 0; i < shown; ++i) {
    const int index = topRow + i;
    const int isSelected = index == selectedIndex && acceptsMouse == 1 ? 1 : 0;
    rows[index]->AddToDrawList(layers, parentX + x, parentY + y + static_cast<float>(i) * rowHeight,
                               layer, isSelected);
  }
}

int SListBox::OnMouseEvent(uint32_t message, uintptr_t, int px, int py) {
  if (acceptsMouse == 0) return 0;
  const float fx = static_cast<float>(px), fy = static_cast<float>(py);
  const float hitWidth = listWidth - (scrollBar != nullptr ? 14 * g_UIScale : 0.0f);
  if (fx < x || fy < y || fx >= x + hitWidth || fy >= y + listHeight) return 0;
  if (message == 513 || message == 516) return 1;
  if (message != 514 && message != 517) return 0;
  const float rowHeight = visibleRows > 0 ? height / static_cast<float>(visibleRows) : height;
  const int row = topRow + static_cast<int>((fy - y) / rowHeight);
  if (row < rowCount) {
    selectedIndex = row;
    if (listener != nullptr) {
      lastClickRight = message == 517 ? 1 : 0;
      listener->OnControlEvent(controlID, row);
    }
  }
  return 1;
}

void SListBox::Rescale(float f) {
  listWidth *= f;
  listHeight *= f;
  // Rows are not children of the list, so the tree pass does not reach them.
  for (int32_t i = 0; i < rowCount; ++i) RescaleControlTree(rows[i], f);
}
