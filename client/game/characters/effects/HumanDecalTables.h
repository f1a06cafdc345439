#pragma once
// The ground decals of a character: its round shadow and its footprints, by skin type and
// footprint kind.
#include <cstdint>

struct ShadowLook {
  int32_t gridCells = 0;  // 0: no shadow
  int32_t texture = 4;
};

ShadowLook ShadowOf(int32_t skinType, bool mounted, int32_t helmMesh);

struct FootprintLook {
  int32_t texture = 0;  // 0: no footprints
  uint32_t colour = 0;
  int32_t gridCells = 2;
};

// groundKind 9 tints the print blue.
FootprintLook FootprintOf(int32_t footprintKind, bool mounted, float scale, int32_t skinType, int groundKind);
// The time in ms between two footprints of a walker.
int FootprintInterval(float scale, float moveSpeed, int32_t footprintKind, int32_t skinType);
