#pragma once
// Two lightning bolts striking a point, a cloud of sparks and a glow on the ground.
#include "game/effects/skills/KNSkillTimer.h"

class KNSkillThunderBolt : public KNSkillTimer {
public:
  // Kinds 0..2 pick the colours; any other kind looks like kind 0.
  KNSkillThunderBolt(const float position[3], int32_t kind);
};
