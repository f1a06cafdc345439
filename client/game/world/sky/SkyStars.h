#pragma once
// The night sky's fixed star field: 100 stars on a flattened dome around the eye, kept
// clear of the moon, with their size, twinkle phase and period and colour group.
#include <cstdint>

inline constexpr int kSkyStars = 100;

struct SkyStar {
  float x = 0, y = 0, z = 0;  // relative to the eye
  float size = 0;
  float phase = 0;  // 0..1
  int32_t period = 0;  // ms
  int32_t group = 0;   // 0..4, the colour
};

// Where the moon stands relative to the eye; stars keep at least 14 degrees from it.
inline constexpr float kMoonDirection[3] = {-15.0f, 7.5f, 4.5f};

// Fills the 100 records from a fixed generator, so every client shows the same sky.
void PlaceSkyStars(SkyStar* stars);
