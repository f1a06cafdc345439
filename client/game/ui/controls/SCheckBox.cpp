/*
 * Flips a two-state box on a left press and shows the state by entry and colour. Each mouse event
 * first renews pressInside, and a press outside is not consumed.
 */
#include "game/ui/controls/SCheckBox.h"

SCheckBox::SCheckBox(int32_t textureIndex, float px, float py, float w, float h, uint32_t off)
    : SPanel(textureIndex, px, py, w, h, off, 4), offColor(off) {
  controlType = kControlCheckBox;
}

void SCheckBox::Update() {
  sprite.setEntry = isChecked == 1 ? 1 : 0;
  sprite.color = isChecked == 1 ? onColor : offColor;
}

int SCheckBox::OnMouseEvent(uint32_t message, uintptr_t wParam, int px, int py) {
  if (acceptsMouse == 0) return 0;
  pressInside = Contains(static_cast<float>(px), static_cast<float>(py)) ? 1 : 0;
  if (message == 512) return 0;
  if (message != 513) return SPanel::OnMouseEvent(message, wParam, px, py);
  if (pressInside == 0) return 0;
  focused = 1;
  isChecked = isChecked == 1 ? 0 : 1;
  Update();
  // The listener is called last, so it finds isChecked and the look already switched.
  if (listener != nullptr) listener->OnControlEvent(controlID, kCheckBoxToggled);
  return 1;
}
