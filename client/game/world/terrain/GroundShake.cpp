/*
 * Computes a fading sine from the shake's age and the eye's distance.
 */
#include "game/world/terrain/GroundShake.h"

#include <cmath>
#include <numbers>

float GroundShake::EyeOffset(uint32_t now, float eyeX, float eyeZ) const {
  if (start == 0) return 0;
  const uint32_t age = now - start;  // a clock stepping back reads as long past
  if (age >= kGroundShakeLife) return 0;
  const float distance = std::hypot(eyeX - x, eyeZ - z);
  if (distance >= kGroundShakeReach) return 0;
  // Both fades multiply: at age 500 and distance 15 each is 0.5, so the tremble peaks at 0.0625
  // units.
  const float fade = (1 - static_cast<float>(age) / kGroundShakeLife) * (1 - distance / kGroundShakeReach);
  const float phase = 2 * std::numbers::pi_v<float> * static_cast<float>(age % kGroundShakePeriod) / kGroundShakePeriod;
  return kGroundShakeHeight * fade * std::sin(phase);
}
