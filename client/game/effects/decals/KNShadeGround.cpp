// Laying a shade on the terrain: the grid placed around its centre and every vertex given
// the ground height, from the current field's tiles, its raised one-unit cells, or a linked
// neighbour field.
#include <algorithm>
#include <cmath>
#include <optional>

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/decals/KNShade.h"
#include "game/world/WorldCoordinates.h"
#include "game/world/terrain/KNGround.h"

namespace {

constexpr float kLift = 0.05f;          // above the ground against depth fighting
constexpr float kRaisedStep = 0.299999f;  // a fine cell this much higher lifts the decal

const KNGround* CurrentGround() { return g_CurrentScene != nullptr ? g_CurrentScene->Ground : nullptr; }

// A tile index local to a field, the far edge (64) counting as the last tile.
int LocalTile(int tile, int fieldCoordinate) {
  const int local = tile - kFieldTiles * fieldCoordinate;
  return local == kFieldTiles ? kFieldTiles - 1 : local;
}

bool InTiles(int local) { return local >= 0 && local < kFieldTiles; }
bool InCells(int cell) { return cell >= 0 && cell < kFieldCells; }

// A world coordinate brought within the world before integer maths: a far or NaN position
// lands outside every field instead of overflowing.
float Near(float v) { return std::isnan(v) ? kFarCoordinate : std::clamp(v, -kFarCoordinate, kFarCoordinate); }

// The fine height byte at a one-unit cell, none outside the field (fine heights may be
// below zero).
std::optional<int> FineHeight(const KNGround& g, int cx, int cz) {
  if (!InCells(cx) || !InCells(cz)) return std::nullopt;
  return g.walkHeights[cz][cx];
}

// A fine byte of 11 or more is replaced by the first lower neighbour (x + 1, x - 1,
// z + 1, z - 1) whose byte is below 10; cells outside the field are not read.
std::optional<int> RaisedCellHeight(const KNGround& g, int cx, int cz) {
  const std::optional<int> h = FineHeight(g, cx, cz);
  if (!h || *h < 11) return h;
  const int around[4][2] = {{cx + 1, cz}, {cx - 1, cz}, {cx, cz + 1}, {cx, cz - 1}};
  for (const auto& cell : around) {
    const std::optional<int> n = FineHeight(g, cell[0], cell[1]);
    if (n && *n < 10) return n;
  }
  return h;
}

// First column (or row) of an n-cell grid centred on coordinate p.
int FirstLine(float p, int half) {
  int c = -half - static_cast<int>(-p / 2);
  if (p < 0 && static_cast<float>(c + 1) * 2 - p > p - static_cast<float>(c) * 2)
    c -= 1;
  else if (p > 0 && p - static_cast<float>(c + 1) * 2 > static_cast<float>(c + 2) * 2 - p)
    c += 1;
  return c;
}

}  // namespace

bool KNShade::SampleGroundHeight(bool useFineHeights, float* height, float x, float z, float ax, float az) {
  const KNGround* g = CurrentGround();
  if (g == nullptr) return false;
  x = Near(x), z = Near(z), ax = Near(ax), az = Near(az);
  const int tx = static_cast<int>(std::floor(x / 2)), tz = static_cast<int>(std::floor(z / 2));
  const int lx = LocalTile(tx, g->fieldX), lz = LocalTile(tz, g->fieldY);
  if (InTiles(lx) && InTiles(lz)) {
    *height = static_cast<float>(g->tiles[lz][lx].heightStep) * 0.1f;
    if (useFineHeights) {
      const int cx = static_cast<int>(ax - kFieldSize * static_cast<float>(g->fieldX));
      const int cz = static_cast<int>(az - kFieldSize * static_cast<float>(g->fieldY));
      const std::optional<int> raised = RaisedCellHeight(*g, cx, cz);
      if (raised && static_cast<float>(*raised) * 0.1f - *height >= kRaisedStep)
        *height = static_cast<float>(*raised) * 0.1f;
    }
    return true;
  }
  for (int edge = KNGround::kWest; edge <= KNGround::kNorth; ++edge) {
    const KNGround* next = g->Neighbour(edge);
    if (next == nullptr) continue;
    const int nx = LocalTile(tx, next->fieldX), nz = LocalTile(tz, next->fieldY);
    if (InTiles(nx) && InTiles(nz)) {
      *height = static_cast<float>(next->tiles[nz][nx].heightStep) * 0.1f;
      return true;
    }
    if (useFineHeights) return false;
  }
  return false;
}

float KNShade::GroundHeightAt(float x, float z) {
  x = Near(x), z = Near(z);
  float h = 0;
  if (SampleGroundHeight(false, &h, x, z, x, z)) return h;
  const KNGround* g = CurrentGround();
  if (g == nullptr) return 0;
  const int lx = std::clamp(static_cast<int>(std::floor(x / 2)) - kFieldTiles * g->fieldX, 0, kFieldTiles - 1);
  const int lz = std::clamp(static_cast<int>(std::floor(z / 2)) - kFieldTiles * g->fieldY, 0, kFieldTiles - 1);
  return static_cast<float>(g->tiles[lz][lx].heightStep) * 0.1f;
}

int KNShade::SetPosition(float px, float pz) {
  if (!vertices) return 0;
  x = px, height = 0, z = pz;
  const int half = gridCells / 2;
  const int c = FirstLine(Near(px), half), d = FirstLine(Near(pz), half);
  const KNScene* scene = g_CurrentScene;
  // A lifted shade climbs from the heights it already has: it is laid again every time.
  const bool lifted = scene != nullptr && scene->Kind == kKindSelectChar && additiveBlend == 1;
  const GroundKey key = KeyAt(px, pz, c, d);
  if (lifted || !(key == laidOn_)) {
    LayOnGround(px, pz, c, d, lifted);
    laidOn_ = key;
  }
  PlaceTexture(px, pz);
  return 1;
}

KNShade::GroundKey KNShade::KeyAt(float px, float pz, int column, int row) const {
  const KNGround* g = CurrentGround();
  GroundKey key{g, g_TerrainEdits, column, row, 0, 0, true};
  if (g != nullptr) {
    // The cell SampleGroundHeight reads the raised heights at.
    key.cellX = static_cast<int>(Near(px) - kFieldSize * static_cast<float>(g->fieldX));
    key.cellZ = static_cast<int>(Near(pz) - kFieldSize * static_cast<float>(g->fieldY));
  }
  return key;
}

// The grid's corners and their heights, which change only with the first column and row,
// the cell under the centre and the terrain.
void KNShade::LayOnGround(float px, float pz, int c, int d, bool lifted) {
  const int n = gridCells;
  const bool hasGround = CurrentGround() != nullptr;
  for (int r = 0; r <= n; ++r)
    for (int k = 0; k <= n; ++k) {
      EffectVertex& v = vertices[VertexIndex(r, k)];
      v.x = static_cast<float>(c + k) * 2, v.z = static_cast<float>(d + r) * 2;
      if (hasGround) {
        float h = 0;
        if (SampleGroundHeight(true, &h, v.x, v.z, px, pz)) v.y = h + kLift;
        if (lifted) v.y = v.y <= 5 ? v.y + 0.1f : 0.5f;
      } else {
        const int tx = c + k == kFieldTiles ? kFieldTiles - 1 : c + k;
        const int tz = d + r == kFieldTiles ? kFieldTiles - 1 : d + r;
        if (InTiles(tx) && InTiles(tz)) v.y = kLift;
      }
    }
}

// The texture centred on (px, pz) and turned by textureAngle. Each column shares its x
// and each row its z, so their offsets are worked out once a column and once a row.
void KNShade::PlaceTexture(float px, float pz) {
  float cosAngle = 1, sinAngle = 0;
  textureSinCos_.Of(textureAngle, &cosAngle, &sinAngle);
  const int n = gridCells;
  const auto span = static_cast<float>(2 * n);
  float dx[kMaxGridCells + 1];
  for (int k = 0; k <= n; ++k) dx[k] = (vertices[VertexIndex(0, k)].x - px) / span;
  for (int r = 0; r <= n; ++r) {
    const float dz = (vertices[VertexIndex(r, 0)].z - pz) / span;
    for (int k = 0; k <= n; ++k) {
      EffectVertex& v = vertices[VertexIndex(r, k)];
      v.u = cosAngle * dx[k] - sinAngle * dz - 0.5f;
      v.v = -sinAngle * dx[k] - cosAngle * dz - 0.5f;
    }
  }
}
