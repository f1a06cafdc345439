#pragma once
// What the effects that fly a skill from a start point to a target share: the two points,
// the start, the flight time, how far along they are and the heading of their model.
#include <cstdint>

#include "game/effects/KNEffect.h"

class KNSkillFlight : public KNEffect {
public:
  // Placed at the start point, started at the server clock.
  KNSkillFlight(const float startPoint[3], const float target[3]);

  uint32_t start = 0;
  float startPoint[3] = {};
  float target[3] = {};
  float heading = 0;  // yaw of the model, from the start point towards the target
  float progress = 0;
  uint32_t flightTime = 1;  // ms

protected:
  // With a followed node, the target becomes its place raised by 1; then the heading.
  void Aim();
  // The position a fraction t of the way from the start point to the target.
  void MoveAlong(float t);
};
