/*
 * Gives a fire effect its life by kind at construction and ends it on the first visible update
 * that finds this life exceeded.
 */
#include "game/effects/KNSkillFire.h"

namespace {

uint32_t LifeOfKind(int32_t kind) {
  switch (kind) {
    case 2: case 3: case 5: case 6: return 800;
    case 7: return 1000;
    case 8: return 100;
    default: return 2400;
  }
}

}  // namespace

KNSkillFire::KNSkillFire(const float position[3], int32_t kind_, TreeNode* followed, uint32_t flameArgb,
                         uint32_t decalArgb)
    : start(EffectClock()), life(LifeOfKind(kind_)), flameColour(flameArgb), decalColour(decalArgb), kind(kind_) {
  x = position[0], height = position[1], z = position[2];
  Target = followed;
}

int KNSkillFire::FrameMove(uint32_t) {
  if (IsVisible() != 1) return 0;
  // The difference is unsigned, so a clock behind start wraps to a huge age and also ends it.
  if (EffectClock() - start > life) EndEffect(this);
  return 1;
}
