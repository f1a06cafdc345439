#pragma once
// The modal question box: a draggable panel with a title, two message lines and OK (and
// Cancel) that answers its listener with code 0 (OK) or 1 (Cancel), keys included; the
// caller leaves a context value in it to know what was asked.
#include <string_view>

#include "game/ui/controls/SButton.h"

// The string-table entries of the box's title and its OK and Cancel captions: their wording
// comes with the game folder's string table.
inline constexpr int kMessageBoxTitleEntry = 1997, kMessageBoxOkEntry = 1998, kMessageBoxCancelEntry = 1999;

class SMessageBox : public SPanel, public IEventListener {
public:
  // style 0: OK and Cancel; 4: OK only. x, y in reference units.
  SMessageBox(uint8_t style, float x, float y);

  // A press inside takes the focus, then the panel's drag and hover handling.
  int OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y) override;
  // Enter, Y and y answer OK; N and n answer Cancel.
  int OnCharEvent(int character, intptr_t lParam) override;
  // Showing takes the container's focus; hiding clears it.
  void SetVisible(int flag) override;
  // The children draw; the box's own record never does.
  void AddToDrawList(UISpriteLayer*, float, float, int, int) override {}
  int OnControlEvent(uint32_t controlId, int code) override;

  // A text longer than 34 bytes without a second line is split over the two lines before
  // byte 34 (never inside a two-byte character).
  void SetMessage(std::string_view text, int32_t context, const char* secondLine);
  void SetContext(int32_t value) { context = value; }
  int32_t GetContext() const { return context; }

  int32_t TargetId = 0;
  int32_t context = -1;
  uint8_t style;
  SPanel* backdrop;
  SText* line1;
  SText* line2;
  SText* title;
  SButton* okButton;
  SButton* cancelButton = nullptr;

private:
  int Answer(int code);
};
