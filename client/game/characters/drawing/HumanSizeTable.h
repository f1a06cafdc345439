#pragma once
// The size of each skin type: how far the drawn model sits ahead of the position
// (Radius x scale / 2) and the height of the head (Height x scale), where labels and many
// effects are placed.
#include <cstdint>

struct SkinSize {
  float Radius = 0, Height = 0;
};

inline constexpr int kSkinSizeRows = 61;

// One row per skin type 0..60; row 55 is rewritten by the first type-55 build.
extern SkinSize g_SkinSizes[kSkinSizeRows];

// The row of a skin type; a type outside the table answers row 0 and is logged once.
const SkinSize& SkinSizeOf(int32_t skinType);
