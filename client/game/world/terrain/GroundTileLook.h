#pragma once
// How a terrain tile looks: its environment textures and texture coordinates, chosen by the
// field's zone from the tile's base and overlay bytes; in the water and lava zones some
// textures scroll with the clock.
#include <cstdint>

#include "platform/d3d9/D3D9Types.h"

struct TerrainTile;

struct TileLook {
  int stage0 = 0;   // environment texture entry of stage 0
  int stage1 = -1;  // of stage 1, -1 when the zone leaves stage 1 as it is
  uint32_t stage1Operation = D3DTOP_DISABLE;
  float uv0[4][2] = {};  // per corner in strip order
  float uv1[4][2] = {};
  bool lava = false;
};

// Zones 0, 3 and 4 lay an overlay texture over the base.
bool ZoneHasOverlay(int zone);
TileLook ChooseTileLook(int zone, const TerrainTile& tile, uint32_t frameTime);
