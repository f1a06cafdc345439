#pragma once
// The flash of a character appearing, teleporting or changing: mesh 703 pulsing in
// brightness and size while it turns, for kind 0 with a ring on the ground; kind 4 pulses
// every two seconds until its owner ends it.
#include <cstdint>

#include "game/effects/KNEffect.h"

class KNEffectStart : public KNEffect {
public:
  KNEffectStart(const float position[3], int32_t kind, TreeNode* followed);

  int FrameMove(uint32_t now) override;
  int Render() override;
  // The scale is mesh 703's extent, then the base rule.
  int IsVisible() override;

  uint32_t start = 0;
  uint32_t life = 3000;  // ms; 0 for kind 4
  float turnAngle = 0;
  float progress = 0;
  int32_t kind = 0;
};

// The effect texture of a start flash of that kind; negative kinds take kind 0's.
int32_t StartFlashTexture(int32_t kind);
