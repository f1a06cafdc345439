#pragma once
// The glowing column that rises out of the ground for a second, with rings floating up,
// when a character leaves or arrives through a portal: blue for kind 2, orange for kind 3,
// white otherwise.
#include <cstdint>

#include "game/effects/KNEffect.h"

class KNSkillTownPortal : public KNEffect {
public:
  // position: x, height, z.
  KNSkillTownPortal(const float position[3], int32_t kind);

  int FrameMove(uint32_t now) override;
  int Render() override;

  uint32_t start = 0;
  uint32_t lastRingTime = 0;
  uint32_t life = 1000;  // ms
  float heightScale = 0;
  float progress = 0;
  int32_t kind = 0;
  uint32_t ringColour = 0xFFFFFFFF;
  int32_t channels[4] = {255, 255, 255, 255};  // A (not read), R, G, B
};
