#pragma once
// A burst of light shafts rising from the ground with two rings and a glow on the ground.
#include "game/effects/skills/KNSkillTimer.h"

class KNSkillFlash : public KNSkillTimer {
public:
  // The integer is not used.
  KNSkillFlash(const float position[3], int32_t);
};
