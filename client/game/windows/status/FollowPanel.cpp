/*
 * Builds the panels that decorate the skinned frames. Both kinds pass through the same helper, so
 * neither takes the mouse, and a following panel reads its control's visible flag again at each
 * draw.
 */
#include "game/windows/status/FollowPanel.h"

namespace {

void MakeDecoration(SPanel& panel) {
  panel.acceptsMouse = 0;
  panel.draggable = 0;
  panel.hoverTip = nullptr;
}

}  // namespace

FollowPanel::FollowPanel(int32_t textureSet, SControl* followedControl)
    : SPanel(textureSet, 0, 0, 1, 1, 0xFFFFFFFF, 4), followed(followedControl) {
  MakeDecoration(*this);
}

void FollowPanel::AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer, int selected) {
  // Skipping the base call is enough to hide it; the panel's own visible flag stays untouched.
  if (followed != nullptr && followed->visible != 1) return;
  SPanel::AddToDrawList(layers, parentX, parentY, layer, selected);
}

SPanel* NewSkinPanel(int32_t textureSet, uint32_t id) {
  auto* panel = new SPanel(textureSet, 0, 0, 1, 1, 0xFFFFFFFF, 4);
  MakeDecoration(*panel);
  panel->SetControlID(id);
  return panel;
}
