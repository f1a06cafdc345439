/*
 * Stamps a place and start time, then checks the age on visible frames only; an age exactly equal
 * to the life does not end it.
 */
#include "game/effects/skills/KNSkillTimer.h"

#include "game/effects/skills/SkillPieces.h"

KNSkillTimer::KNSkillTimer(const float position[3], uint32_t lifeMs, int32_t kind_)
    : start(EffectClock()), life(lifeMs), kind(kind_) {
  x = position[0], height = position[1], z = position[2];
}

int KNSkillTimer::FrameMove(uint32_t) {
  const uint32_t now = EffectClock();
  if (IsVisible() != 1) return 0;
  if (AgeRatio(now, start, life) > 1) EndEffect(this);
  return 1;
}
