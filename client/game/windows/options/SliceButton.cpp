/*
 * Draws a resizable push button from nine skin pieces whose corners keep their proportions while
 * the middle stretches. The pieces and the tint are siblings of the button and not its children,
 * so they do not follow it by themselves. AddToDrawList compares the button's rectangle with the
 * last one laid out and calls Layout when it has moved or been resized.
 */
#include "game/windows/options/SliceButton.h"

#include <algorithm>

#include "game/ui/controls/SText.h"
#include "game/windows/options/SettingsSkin.h"

namespace {

constexpr uint32_t kCaptionColour = 0xFFE8DCC0;
constexpr uint32_t kHoverTint = 0x30FFE8A0, kPressTint = 0x60C87830;

// A panel that only shows a picture (or nothing): the button under it takes the mouse.
SPanel* NewPiece(SControl* parent, int32_t set) {
  // Texture sets are passed to the control as negated numbers. A piece without a picture gets -2
  // and a fully transparent colour, so a missing skin leaves the button usable and only its look
  // is lost.
  auto* piece = new SPanel(set >= 0 ? -set : -2, 0, 0, 0, 0, set >= 0 ? 0xFFFFFFFFu : 0u, 4);
  piece->acceptsMouse = 0;
  parent->AddChild(piece);
  return piece;
}

void Place(SControl* piece, float x, float y, float width, float height) {
  piece->SetPos(x, y);
  piece->SetSize(width, height);
}

}  // namespace

SliceButton::SliceButton(SControl* parent, float px, float py, float w, float h)
    : SButton(-2, px, py, w, h, 0, 1, nullptr) {
  parent->AddChild(this);
  // Siblings linked later are drawn earlier, so this order puts the slices at the bottom, the tint
  // over them and the button on top.
  tint = NewPiece(parent, -1);
  const SettingsSkin& skin = LoadSettingsSkin();
  for (int i = 0; i < 9; ++i) slices[i] = NewPiece(parent, skin.buttonSlices[i]);
  Layout();
}

void SliceButton::Layout() {
  // The corner size is a quarter of the height, limited to half the width so that the middle
  // column cannot become negative. A 100 x 24 button gets corners of 6, a middle column of 88 and
  // a middle row of 12.
  const float c = std::min({height / 4, width / 2, height / 2});
  const float cols[3] = {x, x + c, x + width - c}, colWidths[3] = {c, width - 2 * c, c};
  const float rows[3] = {y, y + c, y + height - c}, rowHeights[3] = {c, height - 2 * c, c};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) Place(slices[row * 3 + col], cols[col], rows[row], colWidths[col], rowHeights[row]);
  const float inset = height / 10;
  Place(tint, x + inset, y + inset, std::max(width - height / 5, 0.0f), std::max(height - height / 5, 0.0f));
  laidOut_[0] = x, laidOut_[1] = y, laidOut_[2] = width, laidOut_[3] = height;
}

void SliceButton::AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer, int selectedRow) {
  if (laidOut_[0] != x || laidOut_[1] != y || laidOut_[2] != width || laidOut_[3] != height) Layout();
  // Hover is tested first: a button still pressed after the pointer has left it shows no tint.
  tint->sprite.color = hovered == 0 ? 0 : pressed != 0 ? kPressTint : kHoverTint;
  SButton::AddToDrawList(layers, parentX, parentY, layer, selectedRow);
}

SliceButton* AddSliceButton(SControl* parent, const char* text, float x, uint32_t id, float y, float width,
                            float height, IEventListener* listener, SText** caption) {
  // The caption is linked before the button and its pieces, which makes it the last of them to be
  // drawn, over the slices and the tint.
  auto* label = new SText(-2, text, kCaptionColour, x, y + 2, width, height - 2, 0, 0, 1, 1);
  parent->AddChild(label);
  auto* button = new SliceButton(parent, x, y, width, height);
  button->SetControlID(id);
  button->SetEventListener(listener);
  if (caption != nullptr) *caption = label;
  return button;
}
