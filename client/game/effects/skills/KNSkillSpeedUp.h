#pragma once
// A flare of flame over a growing ring and a warm glow on the ground; the kind scales it.
#include "game/effects/skills/KNSkillTimer.h"

class KNSkillSpeedUp : public KNSkillTimer {
public:
  KNSkillSpeedUp(const float position[3], int32_t kind);
};
