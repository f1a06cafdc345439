#pragma once
// The bird of projectile 69: it flies from behind the caster to the target in 280 ms,
// beating its wings four times, drawn twice (a dark body, then its glowing texture).
#include <cstdint>

#include "game/effects/KNEffect.h"

class FxEagle : public KNEffect {
public:
  FxEagle() = default;

  int FrameMove(uint32_t now) override;
  int Render() override;
  int IsVisible() override;

  float start[3] = {};
  float end[3] = {};
  float yaw = 0;  // radians
  uint32_t startTime = 0;  // server time
  float progress = 0;
  uint8_t finished = 0;
};
