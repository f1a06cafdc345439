#pragma once
// The scrolling list: owns up to 1000 rows, shows a window of them, tracks a selected row,
// reports clicked rows to its listener and can carry a scroll bar that it listens to.
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/controls/SScrollBar.h"

inline constexpr int32_t kSkillListMode = 1;

class SListBox : public SPanel, public IEventListener {
public:
  static constexpr int32_t kMaxRows = 1000;

  // scrollBarKind: 0 none, 1 a bar at the left edge, 2 at the right edge. The input-line
  // flag is not used.
  SListBox(int32_t textureIndex, int32_t capacity, int32_t visibleRows, float x, float y,
           float width, float height, uint32_t color, int32_t kind, int32_t acceptsMouse,
           int32_t scrollBarKind, int32_t inputLineFlag = 0);
  ~SListBox() override;

  int OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y) override;
  void AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer,
                     int selected) override;
  void SetSize(float w, float h) override;
  void Rescale(float factor) override;
  // The scroll bar's value becomes the first shown row.
  int OnControlEvent(uint32_t controlId, int code) override;

  // Appends a row (owned); a full list drops its oldest row first. A list with a scroll bar
  // at its newest rows (or showing all of them) shows the newest rows after it; one scrolled
  // up keeps showing the same rows. Returns 1.
  int AddItem(SListBoxItem* row);
  int DeleteItemAt(int32_t index);
  int DeleteItem(SListBoxItem* row);
  SListBoxItem* GetItem(int32_t index) const;
  // Deletes every row; the first shown row stays where it was.
  void Clear();
  // Scrolls to the newest rows: the last `visibleRows` of them, or all from the first.
  void ShowNewestRows();
  int32_t GetSelectedIndex() const { return selectedIndex; }

  uint8_t scrollBarKind;
  int32_t lastClickRight = 0;
  int32_t capacity;
  int32_t visibleRows;
  int32_t topRow = 0;
  int32_t selectedIndex = -1;
  float listWidth, listHeight;
  SScrollBar* scrollBar = nullptr;
  int32_t rowCount = 0;
  SListBoxItem* rows[kMaxRows] = {};
  // What a row click means to the list's owner: 0 the normal choice; the party list's 1
  // casts the selected skill on the member (kSkillListMode).
  int32_t mode = 0;

private:
  void RemoveAt(int32_t index);
  // Shows the rows from `first` on, the scroll bar at the same place.
  void ShowFrom(int32_t first);
};
