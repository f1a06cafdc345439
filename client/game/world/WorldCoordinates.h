#pragma once
// Integer conversions of world coordinates. Positions far outside the world (or not
// numbers at all) must not reach a plain float-to-int conversion, whose result would be
// undefined; they saturate instead, so every range test downstream simply fails.
#include <cmath>
#include <cstdint>
#include <limits>

// trunc(v) as an int32, saturated at the int32 limits; NaN gives the lowest value.
inline int32_t TruncCoordinate(float v) {
  if (std::isnan(v)) return std::numeric_limits<int32_t>::min();
  if (v >= 2147483520.0f) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// Field-object positions beyond this (or not finite) are not placed.
inline constexpr float kFarCoordinate = 1048576.0f;  // 2^20

inline bool IsNearCoordinate(float v) { return std::isfinite(v) && std::fabs(v) <= kFarCoordinate; }
