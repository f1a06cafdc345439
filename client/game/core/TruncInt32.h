#pragma once
// A float-to-int32 conversion defined for every float. A plain conversion of a value outside
// the int32 range, or of NaN, is undefined: lengths and positions from damaged files and
// records reach such conversions, so they saturate instead.
#include <cmath>
#include <cstdint>
#include <limits>

// trunc(v) as an int32, saturated at the int32 limits; NaN gives the lowest value.
inline int32_t TruncInt32(float v) {
  if (std::isnan(v)) return std::numeric_limits<int32_t>::min();
  if (v >= 2147483520.0f) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}
