#pragma once
// Pale dust rising from the ground around a point; made also while effects are hidden.
#include "game/effects/skills/KNSkillTimer.h"

class KNSkillHeavensDust : public KNSkillTimer {
public:
  // The integer is not used.
  KNSkillHeavensDust(const float position[3], int32_t);

  // The level-up's timer: ends on time whether or not it can be seen.
  int FrameMove(uint32_t now) override;
};
