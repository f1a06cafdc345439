#pragma once
// One rock of the eruption projectile: it grows out of the ground at its point, stands,
// and fades over the last 30 % of its 700 ms.
#include <cstdint>

#include "game/effects/KNEffect.h"

class FxStone : public KNEffect {
public:
  FxStone() = default;

  int FrameMove(uint32_t now) override;
  int Render() override;
  int IsVisible() override;

  int32_t meshIndex = 0;
  float stoneScale = 1.0f;
  float turn = 0;  // radians
  int32_t life = 700;  // ms
  uint32_t startTime = 0;  // server time
  float progress = -1;  // -1 before the start
  uint8_t finished = 0;
};
