#pragma once
// The skill effects that only keep time once their pieces are made: a start, a life and
// the creator's kind. The frame step is the Flash's timer, which several skills share: an
// effect the player cannot see does not age out until it can be seen again.
#include <cstdint>

#include "game/effects/KNEffect.h"

class KNSkillTimer : public KNEffect {
public:
  // Placed at position (x, height, z), started at the server clock.
  KNSkillTimer(const float position[3], uint32_t lifeMs, int32_t kind);

  // 0 while not visible; ends the effect once the clock is more than `life` past `start`
  // (unsigned, so a clock that stepped back before the start ends it too); 1 otherwise.
  int FrameMove(uint32_t now) override;

  uint32_t start = 0;
  uint32_t life = 0;  // ms
  int32_t kind = 0;
};
