/*
 * Chooses textures, coordinates and the stage 1 operation for one tile as plain data, without
 * touching the device. ChooseTileLook takes stage 0 from the base bytes, then splits by zone:
 * overlay zones add their second texture and return, zones 1 and 2 give certain entries a special
 * look, and other zones keep the base alone.
 */
#include "game/world/terrain/GroundTileLook.h"

#include <cstring>

#include "game/world/terrain/KNGround.h"

namespace {

using Corners = float[4][2];

// The whole texture in its four quarter turns, then the same four mirrored.
const Corners kBaseOrientations[8] = {
    {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, {{1, 0}, {0, 0}, {1, 1}, {0, 1}}, {{1, 1}, {1, 0}, {0, 1}, {0, 0}},
    {{0, 1}, {1, 1}, {0, 0}, {1, 0}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {{0, 1}, {0, 0}, {1, 1}, {1, 0}},
    {{1, 1}, {0, 1}, {1, 0}, {0, 0}}, {{1, 0}, {1, 1}, {0, 0}, {0, 1}},
};

constexpr float h = 0.5f;
// Each entry spreads one quarter of the overlay texture over the tile, turned or mirrored, with
// eight entries for each quarter.
const Corners kOverlayOrientations[32] = {
    {{0, 0}, {0, h}, {h, 0}, {h, h}}, {{1, 0}, {h, 0}, {1, h}, {h, h}}, {{1, 1}, {1, h}, {h, 1}, {h, h}},
    {{0, 1}, {h, 1}, {0, h}, {h, h}}, {{0, 0}, {h, 0}, {0, h}, {h, h}}, {{0, 1}, {0, h}, {h, 1}, {h, h}},
    {{1, 1}, {h, 1}, {1, h}, {h, h}}, {{1, 0}, {1, h}, {h, 0}, {h, h}}, {{0, h}, {0, 1}, {h, h}, {h, 1}},
    {{h, 0}, {0, 0}, {h, h}, {0, h}}, {{1, h}, {1, 0}, {h, h}, {h, 0}}, {{h, 1}, {1, 1}, {h, h}, {1, h}},
    {{h, 0}, {1, 0}, {h, h}, {1, h}}, {{0, h}, {0, 0}, {h, h}, {h, 0}}, {{h, 1}, {0, 1}, {h, h}, {0, h}},
    {{1, h}, {1, 1}, {h, h}, {h, 1}}, {{h, 0}, {h, h}, {1, 0}, {1, h}}, {{1, h}, {h, h}, {1, 1}, {h, 1}},
    {{h, 1}, {h, h}, {0, 1}, {0, h}}, {{0, h}, {h, h}, {0, 0}, {h, 0}}, {{0, h}, {h, h}, {0, 1}, {h, 1}},
    {{h, 1}, {h, h}, {1, 1}, {1, h}}, {{1, h}, {h, h}, {1, 0}, {h, 0}}, {{h, 0}, {h, h}, {0, 0}, {0, h}},
    {{h, h}, {h, 1}, {1, h}, {1, 1}}, {{h, h}, {0, h}, {h, 1}, {0, 1}}, {{h, h}, {h, 0}, {0, h}, {0, 0}},
    {{h, h}, {1, h}, {h, 0}, {1, 0}}, {{h, h}, {1, h}, {h, 1}, {1, 1}}, {{h, h}, {h, 0}, {1, h}, {1, 0}},
    {{h, h}, {0, h}, {h, 0}, {0, 0}}, {{h, h}, {h, 1}, {0, h}, {0, 1}},
};

// An orientation byte beyond its table would read past it: such tiles take the first entry.
const Corners& Orientation(const Corners* table, int size, uint8_t index) { return table[index < size ? index : 0]; }

}  // namespace

bool ZoneHasOverlay(int zone) { return zone == 0 || zone == 3 || zone == 4; }

TileLook ChooseTileLook(int zone, const TerrainTile& tile, uint32_t frameTime) {
  TileLook look;
  // The tests below compare this shifted entry, not the raw byte: 38 means a base byte of 28.
  const int n = tile.baseTexture + 10;
  look.stage0 = n;
  std::memcpy(look.uv0, Orientation(kBaseOrientations, 8, tile.baseOrientation), sizeof look.uv0);
  if (ZoneHasOverlay(zone)) {
    std::memcpy(look.uv1, Orientation(kOverlayOrientations, 32, tile.overlayOrientation), sizeof look.uv1);
    look.stage1 = 256 + tile.overlayTexture;
    look.stage1Operation = D3DTOP_MODULATE;
    return look;
  }
  if (zone != 1 && zone != 2) return look;
  // Climbs from 0 to just under 1 every 10000 units of the clock: a time of 12500 gives 0.25. With
  // a repeating texture the jump back to 0 does not show.
  const float s = static_cast<float>(frameTime % 10000) / 10000.0f;
  if (n == 38 || n == 39) {
    look.stage0 = n + 92;
    look.stage1 = 344;
    look.stage1Operation = D3DTOP_MODULATE2X;
    // Ignores the tile's orientation, so the second texture moves the same way on neighbouring
    // tiles and joins up across their edges.
    const float scroll[4][2] = {{0, s}, {0, 1 + s}, {1, s}, {1, 1 + s}};
    std::memcpy(look.uv1, scroll, sizeof look.uv1);
  } else if (n >= 62 && n <= 65) {
    // Four entries share two base textures but keep their own second one: 62 gives 130 and 348, 65
    // gives 131 and 351. Nothing scrolls here.
    look.stage0 = 130 + n % 2;
    look.stage1 = n + 286;
    look.stage1Operation = D3DTOP_MODULATE2X;
    std::memcpy(look.uv1, look.uv0, sizeof look.uv1);
  } else if (n == 170 || n == 171) {
    // The base texture itself slides along u, on top of the tile's orientation, so differently
    // turned tiles can flow in different directions.
    for (auto& corner : look.uv0) corner[0] += s;
    look.lava = true;
  }
  return look;
}
