// The terrain point under a picking ray: first the walk cells around the followed point
// (flat squares at their walk height), then, when none is hit, the terrain tiles, of which
// only hits near the screen count.
#include <cmath>
#include <cstdlib>

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/CursorPickRay.h"
#include "game/render/RenderDevice.h"
#include "game/world/KNCamera.h"
#include "game/world/KNObject.h"
#include "game/world/terrain/GroundScreenTest.h"
#include "game/world/terrain/KNGround.h"

namespace {

const D3DXVECTOR3 kNoPick(0, kOutsideField, 0);

// A tile hit counts when a corner of its triangle lands within 100 UI pixels of the view.
bool NearScreen(const D3DXVECTOR3& corner) {
  return g_RenderDevice != nullptr && NearViewport(*g_RenderDevice, corner, 100);
}

}  // namespace

bool KNGround::PickCell(const GroundRay& ray, int column, int row, D3DXVECTOR3* hit) const {
  const int8_t step = walkHeights[row][column];
  const float y = step == kBlockedCell ? 40.0f : static_cast<float>(step) * 0.1f;
  const float x0 = originX + static_cast<float>(column), z0 = originZ + static_cast<float>(row);
  const D3DXVECTOR3 p(x0, y, z0), q(x0, y, z0 + 1), r(x0 + 1, y, z0), s(x0 + 1, y, z0 + 1);
  float u = 0, v = 0, distance = 0;
  if (D3DXIntersectTri(&p, &q, &r, &ray.origin, &ray.direction, &u, &v, &distance)) {
    *hit = D3DXVECTOR3(x0 + v, y, z0 + u);
    return true;
  }
  if (D3DXIntersectTri(&s, &r, &q, &ray.origin, &ray.direction, &u, &v, &distance)) {
    *hit = D3DXVECTOR3(x0 + 1 - v, y, z0 + 1 - u);
    return true;
  }
  return false;
}

bool KNGround::PickTile(const GroundRay& ray, int column, int row, D3DXVECTOR3* hit) const {
  const int c1 = column < 63 ? column + 1 : column, r1 = row < 63 ? row + 1 : row;
  const float x0 = originX + 2.0f * static_cast<float>(column), z0 = originZ + 2.0f * static_cast<float>(row);
  const D3DXVECTOR3 a(x0, CornerHeight(column, row), z0), b(x0 + 2, CornerHeight(c1, row), z0);
  const D3DXVECTOR3 c(x0, CornerHeight(column, r1), z0 + 2), d(x0 + 2, CornerHeight(c1, r1), z0 + 2);
  // A tile under a blocked or raised walk cell is not ground one can point at; all four of
  // its cells are looked at, so a wall along any side of the tile keeps it out.
  const float average = (a.y + b.y + c.y + d.y) * 0.25f;
  for (int k = 0; k < 4; ++k) {
    const int8_t cell = walkHeights[2 * row + k / 2][2 * column + k % 2];
    if (std::fabs(static_cast<float>(cell) * 0.1f - average) > 1.0f) return false;
  }
  float u = 0, v = 0, distance = 0;
  if (D3DXIntersectTri(&a, &c, &b, &ray.origin, &ray.direction, &u, &v, &distance) &&
      (NearScreen(a) || NearScreen(c) || NearScreen(b))) {
    *hit = D3DXVECTOR3(a.x + 2 * v, a.y, a.z + 2 * u);
    return true;
  }
  if (D3DXIntersectTri(&d, &b, &c, &ray.origin, &ray.direction, &u, &v, &distance) &&
      (NearScreen(d) || NearScreen(b) || NearScreen(c))) {
    *hit = D3DXVECTOR3(d.x - 2 * v, d.y, d.z - 2 * u);
    return true;
  }
  return false;
}

D3DXVECTOR3 KNGround::PickAlongRay(const GroundRay& ray) {
  const KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
  if (camera == nullptr) return kNoPick;
  const KNObject* followed = camera->GetTarget();
  const float cx = followed != nullptr ? followed->x : camera->eye[0];
  const float cz = followed != nullptr ? followed->z : camera->eye[2];
  const int c0 = static_cast<int>(cx - originX), r0 = static_cast<int>(cz - originZ);
  const int w = std::fabs(camera->pitch) > 1.0f ? static_cast<int>(camera->distance * 1.5f + 8) : 25;
  D3DXVECTOR3 hit;
  for (int row = r0 - w / 2; row <= r0 + w - 1; ++row) {
    for (int column = c0 - w / 2; column <= c0 + w - 1; ++column) {
      if (row < 0 || row >= kFieldCells || column < 0 || column >= kFieldCells) continue;
      if (PickCell(ray, column, row, &hit)) return lastPick = hit;
    }
  }
  const KNScene* scene = g_CurrentScene;
  if (camera->pitch > 0.2f || (scene != nullptr && scene->SubclassWords2[0] != 0)) return lastPick;
  const int tr = r0 / 2, tc = c0 / 2;
  for (int row = std::max(tr - 12, 0); row < std::min(tr + 12, kFieldTiles); ++row)
    for (int column = std::max(tc - 12, 0); column < std::min(tc + 12, kFieldTiles); ++column)
      if (PickTile(ray, column, row, &hit)) return lastPick = hit;
  return kNoPick;
}

D3DXVECTOR3 KNGround::PickCursor() {
  float origin[3] = {}, direction[3] = {};
  GetCursorPickRay(origin, direction);
  GroundRay ray{D3DXVECTOR3(origin[0], origin[1], origin[2]), D3DXVECTOR3(direction[0], direction[1], direction[2])};
  D3DXVec3Normalize(&ray.direction, &ray.direction);
  return PickAlongRay(ray);
}
