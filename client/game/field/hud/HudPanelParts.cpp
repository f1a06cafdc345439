/*
 * Builds HUD pieces from plain panels and texts. Sprite panels go through AppendChildLast, so the
 * order in which they are made is their order among the panel's children; the framed field and its
 * text take the same rectangle and scale.
 */
#include "game/field/hud/HudPanelParts.h"

#include "game/render/KNFont2.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"

namespace hudparts {

void AppendChildLast(SControl* panel, SControl* control) {
  if (panel == nullptr || control == nullptr || panel == control) return;
  control->Unlink();
  // Looked up after the unlinking, as the control may itself have been the last child and would
  // otherwise be linked after itself.
  TreeNode* last = panel->FirstChild;
  while (last != nullptr && last->NextSibling != nullptr) last = last->NextSibling;
  if (last != nullptr) control->LinkAfter(last);
  else panel->AddChild(control);
}

SPanel* NewSpritePanel(SControl* panel, int set) {
  // Without a set the panel draws nothing rather than a white box.
  auto* sprite = set < 0 ? new SPanel(-2, 0, 0, 1, 1, 0, 4) : new SPanel(set, 0, 0, 1, 1, 0xFFFFFFFF, 4);
  sprite->draggable = 0;
  sprite->acceptsMouse = 0;
  AppendChildLast(panel, sprite);
  return sprite;
}

void NewThreeSlicePanels(SControl* panel, const Rect& r, float k, const Slices& slices) {
  constexpr float kCap = 4;
  // At x 10 and width 100 the left cap starts at 10, the middle runs from 14 to 106 and the right
  // cap from there to 110.
  const struct { int set; float x, w; } parts[3] = {
      {slices.right, r.x + r.w - kCap, kCap}, {slices.middle, r.x + kCap, r.w - 2 * kCap}, {slices.left, r.x, kCap}};
  for (const auto& part : parts) {
    SPanel* slice = NewSpritePanel(panel, part.set);
    slice->SetPos(part.x * k, r.y * k);
    slice->SetSize(part.w * k, r.h * k);
  }
}

void PlaceTextInRect(float k, SText* text, const Rect& r) {
  if (text == nullptr) return;
  text->alignment = 3;
  const std::string shown = text->GetText();
  text->SetText(shown);
  // The drop below the top follows the font height and is not scaled by k.
  text->SetPos((r.x + 22) * k, r.y * k + 0.09f * static_cast<float>(g_TextFontHeight));
  text->SetSize((r.w - 24) * k, r.h * k);
}

}  // namespace hudparts
