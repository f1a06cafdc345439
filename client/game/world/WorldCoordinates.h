#pragma once
// Integer conversions of world coordinates. Positions far outside the world (or not
// numbers at all) must not reach a plain float-to-int conversion, whose result would be
// undefined; they saturate instead, so every range test downstream simply fails.
#include <cmath>
#include <cstdint>

#include "game/core/TruncInt32.h"

// trunc(v) as an int32, saturated at the int32 limits; NaN gives the lowest value.
inline int32_t TruncCoordinate(float v) {
  return TruncInt32(v);
}

// Field-object positions beyond this (or not finite) are not placed.
inline constexpr float kFarCoordinate = 1048576.0f;  // 2^20

inline bool IsNearCoordinate(float v) {
  return std::isfinite(v) && std::fabs(v) <= kFarCoordinate;
}
