#pragma once
// Holy light: for kind 0 light shafts, a flare and a particle burst; for every kind a ring
// and a glow on the ground.
#include "game/effects/skills/KNSkillTimer.h"

class KNSkillHolyTouch : public KNSkillTimer {
public:
  KNSkillHolyTouch(const float position[3], int32_t kind);

  // The Flash's timer with a signed age: a clock that steps back before the start keeps
  // the effect alive until it has passed start + life again.
  int FrameMove(uint32_t now) override;
};
