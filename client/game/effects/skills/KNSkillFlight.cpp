/*
 * Gives flying effects their shared aim and straight-line movement between two points.
 */
#include "game/effects/skills/KNSkillFlight.h"

#include <cmath>

#include "game/effects/EffectDraw.h"
#include "game/effects/skills/SkillPieces.h"

KNSkillFlight::KNSkillFlight(const float from[3], const float to[3])
    : start(EffectClock()), startPoint{from[0], from[1], from[2]}, target{to[0], to[1], to[2]} {
  x = from[0], height = from[1], z = from[2];
  Target = nullptr;
}

void KNSkillFlight::Aim() {
  if (Target != nullptr) FollowedTarget(Target, target);
  // The quarter turn makes a flight along positive x a heading of 0.
  heading = std::atan2(target[0] - startPoint[0], target[2] - startPoint[2]) - kEffectPi / 2;
}

// t is not clamped, so a value above 1 goes past the target.
void KNSkillFlight::MoveAlong(float t) {
  float* at[3] = {&x, &height, &z};
  for (int c = 0; c < 3; ++c) *at[c] = startPoint[c] + t * (target[c] - startPoint[c]);
}
