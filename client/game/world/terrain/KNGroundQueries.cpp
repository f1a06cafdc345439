// What the scene asks of a field about a world point: height, colour, ground kind, water.
#include <cmath>
#include <numbers>

#include "game/world/scenery/KNSea.h"
#include "game/world/terrain/KNGround.h"

namespace {

// Tile (column, row) of a world point; both may lie outside 0..63.
void TileOf(const KNGround& g, float x, float z, int* column, int* row) {
  *column = static_cast<int>((x - g.originX) * 0.5f);
  *row = static_cast<int>((z - g.originZ) * 0.5f);
}

bool InsideTiles(int column, int row) {
  return column >= 0 && column < kFieldTiles && row >= 0 && row < kFieldTiles;
}

}  // namespace

float KNGround::CornerHeight(int column, int row) const {
  return static_cast<float>(Step(column, row)) * 0.1f;
}

float KNGround::GetHeight(float x, float z) const {
  int c = 0, r = 0;
  TileOf(*this, x, z, &c, &r);
  if (!InsideTiles(c, r)) return kOutsideField;
  const float x0 = originX + 2.0f * static_cast<float>(c), z0 = originZ + 2.0f * static_cast<float>(r);
  // The last column and row have no corners beyond them: they stay flat toward the edge.
  const int c1 = c < 63 ? c + 1 : c, r1 = r < 63 ? r + 1 : r;
  const D3DXVECTOR3 a(x0, CornerHeight(c, r), z0), b(x0 + 2, CornerHeight(c1, r), z0);
  const D3DXVECTOR3 cc(x0, CornerHeight(c, r1), z0 + 2), d(x0 + 2, CornerHeight(c1, r1), z0 + 2);
  const D3DXVECTOR3 from(x, 100.0f, z), down(0, -1, 0);
  float u = 0, v = 0, distance = 0;
  // The tile is split along the same diagonal, b to cc, as the strip DrawTile draws. The ray
  // points straight down from y = 100, so 100 minus its distance is the ground height.
  if (D3DXIntersectTri(&a, &b, &cc, &from, &down, &u, &v, &distance)) return 100.0f - distance;
  if (D3DXIntersectTri(&d, &cc, &b, &from, &down, &u, &v, &distance)) return 100.0f - distance;
  // Reached when neither triangle is hit. TileOf truncates toward zero, so a point less than 2
  // units west of the origin still counts as column 0 and gets the corner mean plus 0.025.
  return (a.y + b.y + cc.y + d.y + 0.1f) * 0.25f;
}

void KNGround::GetColor(float x, float z, float out[4]) const {
  int c = 0, r = 0;
  TileOf(*this, x, z, &c, &r);
  uint32_t k00 = 0, k10 = 0, k01 = 0, k11 = 0;
  if (c >= 0 && r >= 0 && c <= 62 && r <= 62) {
    k00 = tiles[r][c].color, k10 = tiles[r][c + 1].color;
    k01 = tiles[r + 1][c].color, k11 = tiles[r + 1][c + 1].color;
  } else if (c == 63 && r >= 0 && r <= 62) {
    // Column 63 has no tile to its east, so its own colours serve both sides.
    k00 = k10 = tiles[r][63].color;
    k01 = k11 = tiles[r + 1][63].color;
  }
  const float fx = (x - originX) - 2.0f * static_cast<float>(c);
  const float fz = (z - originZ) - 2.0f * static_cast<float>(r);
  // The weights sum to 8, not 12: the terrain's colours have always been shown this dark.
  const float w00 = 4 + fx + fz, w10 = 2 - fx + fz, w01 = 2 + fx - fz, w11 = -(fx + fz);
  for (int channel = 0; channel < 3; ++channel) {
    const int shift = 16 - 8 * channel;
    auto byte = [shift](uint32_t colour) { return static_cast<float>((colour >> shift) & 0xFF) / 256.0f; };
    // At a tile's own corner fx and fz are 0 and the weights 4, 2, 2 and 0: four white corners
    // give 255 / 256 * 8 / 12, about 0.66.
    out[channel] = (byte(k00) * w00 + byte(k10) * w10 + byte(k01) * w01 + byte(k11) * w11) / 12.0f;
  }
  out[3] = 1.0f;
}

// Cells are 1 unit wide, two to a tile each way, so cell 5 reads tile 2. A mark of 1 overrides the
// texture; 3 is both the answer outside the field and the default inside it.
int KNGround::GetAttribute(float x, float z) const {
  const int column = static_cast<int>(x - originX), row = static_cast<int>(z - originZ);
  if (column < 0 || column >= kFieldCells || row < 0 || row >= kFieldCells) return 3;
  if (cellMarks[row][column] == 1) return 1;
  const uint8_t base = tiles[row / 2][column / 2].baseTexture;
  if (base >= 176 && base <= 183) return 11;
  if (base >= 192 && base <= 195) return 8;
  return 3;
}

// Where water rectangles overlap, the first non-null sea in the list wins.
const KNSea* KNGround::SeaAt(float x, float z) const {
  const int px = static_cast<int>(x), pz = static_cast<int>(z);
  for (const KNSea* sea : seas) {
    if (sea == nullptr) continue;
    const int32_t* rect = sea->waterRect;  // left and top inclusive, right and bottom not
    if (px >= rect[0] && px < rect[2] && pz >= rect[1] && pz < rect[3]) return sea;
  }
  return nullptr;
}

// When no sea covers the point, the result is kNoWater and *out is left untouched.
float KNGround::GetWaterHeight(float* out, float x, float z) const {
  const KNSea* sea = SeaAt(x, z);
  if (sea == nullptr) return kNoWater;
  constexpr float kPi = std::numbers::pi_v<float>;
  // One wave turn takes 6000 counts of waveClock; the remainder of 12000 spans two whole turns, so
  // the wrap causes no jump.
  const float phase = static_cast<float>(sea->waveClock % 12000) / 6000.0f * kPi * 2;
  // The wave repeats every 4 units of x and lies between -0.2 and 0, so the surface does not rise
  // above sea->height.
  const float wave = std::sin((x - static_cast<float>(sea->waterRect[0])) * kPi * 0.5f + phase) * 0.1f - 0.1f;
  *out = sea->height + wave;
  return *out;
}
