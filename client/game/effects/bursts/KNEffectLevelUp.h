#pragma once
// The burst of a level up and similar moments: rising sparks, glowing pillars, two ground
// rings and a ground decal in one of three colour schemes. The pieces live on by
// themselves; the effect only times its own second.
#include <cstdint>

#include "game/effects/KNEffect.h"

class KNEffectLevelUp : public KNEffect {
public:
  // The scheme is kind mod 3; a negative kind takes scheme 0. While the effects are hidden
  // only the rings and the decal are made.
  KNEffectLevelUp(const float position[3], int32_t kind);

  int FrameMove(uint32_t now) override;

  uint32_t start = 0;
  uint32_t life = 1000;  // ms
  int32_t kind = 0;
};

// The level-up's frame step, shared by the skill effects that only time themselves: asks
// the effect's visibility (the result is not used) and ends it once the server clock is
// more than `life` past `start`. Returns 1.
int RunLifeTimer(KNEffect& effect, uint32_t start, uint32_t life);
