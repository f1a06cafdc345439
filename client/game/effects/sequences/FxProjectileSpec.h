#pragma once
// The projectiles among the effect sequences: how far short of the target the sequence is
// placed, the ribbons drawn between caster and target, and the time warp of the flight.
#include <cstdint>

struct FxBeamSpec {
  int32_t delay;  // ms after the spawn; negative counts as 0
  float startForward, startSide, startHeight;  // from the caster's ground point
  float endBack, endSide, endHeight;           // from the target's ground point
  float width;                                 // full width of the ribbon
  uint32_t colour;                             // RGB
  int32_t growTime, fadeTime;                  // ms, each at least 1 when used
  uint8_t colourFade;  // 0: the ribbon narrows while fading; 1: its colour fades
};

struct FxProjectileSpec {
  float lead;  // distance short of the target
  int32_t beamCount;
  FxBeamSpec beams[2];
  int32_t stepTime;  // warp target of the flight; 0 = 125 ms
};

// The length by which the projectile definitions reach back from their origin.
inline constexpr float kFxProjectileReach = 4.6228f;

// Fills `out` (zero where a projectile says nothing) and returns true for ids 45, 46, 50,
// 54 and 69; false for every other id.
bool GetProjectileSpec(int32_t id, FxProjectileSpec& out);
