#pragma once
// The decoration pieces of the skinned frames: a panel showing one texture set, and the
// one that is drawn only while the control it follows is (or when it follows none).
#include <cstdint>

#include "game/ui/controls/SPanel.h"

class FollowPanel : public SPanel {
public:
  FollowPanel(int32_t textureSet, SControl* followedControl);
  void AddToDrawList(UISpriteLayer* layers, float parentX, float parentY, int layer, int selected) override;

  // A control of the same frame; both go with the scene's control tree.
  SControl* followed = nullptr;
};

// A 1 x 1 panel at (0, 0) showing `textureSet` in white, with control id `id`; it ignores
// the mouse, cannot be dragged and has no hover tip.
SPanel* NewSkinPanel(int32_t textureSet, uint32_t id);
