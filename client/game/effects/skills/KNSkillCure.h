#pragma once
// Healing light: a burst of coloured particles, sparkles spiralling up and a glow on the
// ground, fewer of them at low frame rates. Times itself for 3 s.
#include "game/effects/skills/KNSkillTimer.h"

class KNSkillCure : public KNSkillTimer {
public:
  // The integer is not used.
  KNSkillCure(const float position[3], int32_t);

  // The level-up's timer: ends on time whether or not it can be seen.
  int FrameMove(uint32_t now) override;
};
