#pragma once
// A shake of the ground: heavy skills record where and when it starts, and the camera's eye
// trembles with it while it lasts, the more the nearer it stands.
#include <cstdint>

struct GroundShake {
  uint32_t start = 0;  // server time; 0 = no shake
  float x = 0, z = 0;

  // The eye's vertical offset at `now` for an eye standing at (eyeX, eyeZ): a quick
  // tremble that fades over the shake's life and with the distance from its source.
  float EyeOffset(uint32_t now, float eyeX, float eyeZ) const;
};

inline constexpr uint32_t kGroundShakeLife = 1000;   // ms
inline constexpr float kGroundShakeReach = 30.0f;    // units from the source
inline constexpr float kGroundShakeHeight = 0.25f;   // the largest offset, at the source
inline constexpr uint32_t kGroundShakePeriod = 80;   // ms of one tremble
