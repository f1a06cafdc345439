#pragma once
// The glowing sword that drops onto a point with its sequence (definition 52): it fades in
// high above the ground, falls in 65 ms, stands and is gone after 385 ms.
#include <cstdint>

#include "game/effects/KNEffect.h"

class FxSword : public KNEffect {
public:
  FxSword() = default;

  int FrameMove(uint32_t now) override;
  int Render() override;
  int IsVisible() override;

  uint32_t startTime = 0;  // server time
  float groundHeight = 0;
  float alpha = 0;  // 0..1
  uint8_t finished = 0;
};
