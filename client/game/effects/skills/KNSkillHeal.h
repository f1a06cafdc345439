#pragma once
// A burst of blue particles over a blue glow on the ground.
#include "game/effects/skills/KNSkillTimer.h"

class KNSkillHeal : public KNSkillTimer {
public:
  // The two integers are not used.
  KNSkillHeal(const float position[3], int32_t, int32_t);
};

// The pieces a burst makes at the measured frame rate: 2 below 10 fps, 5 below 20, 8 below
// 30, else `full`.
int BurstCount(float fps, int full);
