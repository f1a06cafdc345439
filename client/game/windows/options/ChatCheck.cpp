/*
 * Builds one option row from a button and three pieces (label, box, highlight) that are linked
 * into the same parent as the button, not into the button itself. The setters store a flag and
 * redo the look at once. A hover change has no such call, so the draw step compares it with the
 * state last shown.
 */
#include "game/windows/options/ChatCheck.h"

#include "game/ui/controls/SText.h"
#include "game/windows/options/SettingsSkin.h"

namespace {

constexpr uint32_t kLabelColour = 0xFFE8DCC0, kGreyLabelColour = 0xFFA09888, kHighlight = 0x16FFE8A0;

}  // namespace

ChatCheck::ChatCheck(SControl* parent, uint32_t id, IEventListener* eventListener, float px, float py, float w,
                     float boxX, const char* text)
    : SButton(-2, px, py, w, 30, 0, 1, nullptr) {
  SetControlID(id);
  SetEventListener(eventListener);
  parent->AddChild(this);
  label = new SText(-2, text, kLabelColour, boxX + 24, py + 7, px + w - boxX - 24, 16, 0, 0, 1, 0);
  box = new SPanel(-2, boxX, py + 7, 16, 16, 0, 4);
  highlight = new SPanel(-2, px, py + 4, w, 22, 0, 4);
  for (SControl* piece : {static_cast<SControl*>(label), static_cast<SControl*>(box), static_cast<SControl*>(highlight)}) {
    // The pieces lie over the button, so they must not take the mouse from it.
    piece->acceptsMouse = 0;
    parent->AddChild(piece);
  }
  RefreshLook();
}

void ChatCheck::SetChecked(bool on) {
  checked = on;
  RefreshLook();
}

void ChatCheck::SetCheckEnabled(bool on) {
  checkEnabled = on;
  RefreshLook();
}

void ChatCheck::RefreshLook() {
  lookHovered_ = hovered;
  // Bit 0 is checked, 2 is added for hover, and disabled adds 4 and ignores hover: checked and
  // hovered gives 3, checked but disabled gives 5.
  const int entry = (checked ? 1 : 0) + (checkEnabled ? (hovered != 0 ? 2 : 0) : 4);
  const int32_t set = LoadSettingsSkin().checkBoxes[entry];
  // A negative entry leaves the box with the image it had.
  if (set >= 0) {
    box->SetTextureIndex(-set);
    box->sprite.color = 0xFFFFFFFF;
  }
  highlight->sprite.color = hovered != 0 && checkEnabled ? kHighlight : 0;
  label->SetTextColor(checked && checkEnabled ? kLabelColour : kGreyLabelColour);
}

void ChatCheck::AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer, int selectedRow) {
  if (hovered != lookHovered_) RefreshLook();
  SButton::AddToDrawList(layers, parentX, parentY, layer, selectedRow);
}
