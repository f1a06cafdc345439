#pragma once
// Stand-ins for the list box, its rows and its scroll bar.
#include <memory>
#include <vector>

#include "game/ui/SPanel.h"
#include "game/ui/SText.h"

class SScrollBar : public SControl {
public:
  SScrollBar() : SControl(0, 0, 12, 0) { controlType = kControlScrollBar; }
  int32_t GetValue() const { return value; }
  void SetValue(int32_t v) { value = v; }

  int32_t value = 0;
};

class SListBoxItem : public SText {
public:
  SListBoxItem(const char* text, uint32_t textColor, float x, float y, float width,
               float height, uint32_t backgroundColor, int32_t textStyle);
};

class SListBox : public SPanel {
public:
  SListBox(int32_t textureIndex, int32_t capacity, int32_t visibleRows, float x, float y,
           float width, float height, uint32_t color, int32_t kind, int32_t acceptsMouse,
           int32_t scrollBarKind, int32_t inputLineFlag = 0);
  ~SListBox() override;

  // Appends a row (owned); a full list drops its oldest row first.
  void AddItem(SListBoxItem* item);
  void DeleteItemAt(int32_t index);
  void Clear();
  int32_t RowCount() const { return static_cast<int32_t>(rows.size()); }

  int32_t capacity;
  int32_t visibleRows;
  SScrollBar* scrollBar = nullptr;
  uint8_t scrolling = 0;
  std::vector<SListBoxItem*> rows;
};
