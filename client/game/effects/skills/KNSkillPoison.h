#pragma once
// A cloud of coloured puffs rising from the ground.
#include "game/effects/skills/KNSkillTimer.h"

class KNSkillPoison : public KNSkillTimer {
public:
  // `count` puffs in `argb` (none for a count of 0 or less); the two integers are not used.
  KNSkillPoison(const float position[3], uint32_t argb, int32_t count, int32_t, int32_t);
};
