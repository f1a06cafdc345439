// Area explosions (0x3A2): a grid of fire rings over a rectangle of cells, kept to the
// movement window around the player, whose heights they stand on.
#include <algorithm>

#include "game/core/data/LittleEndian.h"
#include "game/core/data/MoveWindow.h"
#include "game/effects/skills/KNSkillExplosion2.h"
#include "game/field/KNFieldScene.h"

namespace {

constexpr uint16_t kFireGrid = 32;

}  // namespace

ExplosionGrid ClipExplosionGrid(int x0, int y0, int x1, int y1, int originX, int originZ) {
  ExplosionGrid g;
  if (x0 > x1 || y0 > y1) return g;
  // The grid keeps its own phase: the first column is x0 + 1, then every fourth; rows
  // every third from y0. Only the points inside the window (row y + 1 is read) are kept.
  const int xFirst = x0 + 1, windowEndX = originX + kMoveWindowSide;
  const int windowStartZ = originZ - 1, windowEndZ = originZ + kMoveWindowSide - 1;
  int xs = xFirst;
  if (xs < originX) xs += (originX - xs + 3) / 4 * 4;
  int ys = y0;
  if (ys < windowStartZ) ys += (windowStartZ - ys + 2) / 3 * 3;
  g.xStart = xs, g.xEnd = std::min(x1, windowEndX);
  g.yStart = ys, g.yEnd = std::min(y1, windowEndZ);
  return g;
}

int KNFieldScene::OnMapAttributeRect(const uint8_t* packet) {
  if (ReadU16(packet + 20) != kFireGrid) return 1;
  const ExplosionGrid g = ClipExplosionGrid(ReadI16(packet + 12), ReadI16(packet + 14), ReadI16(packet + 16),
                                            ReadI16(packet + 18), g_MoveOriginX, g_MoveOriginZ);
  for (int y = g.yStart; y < g.yEnd; y += 3) {
    for (int x = g.xStart; x < g.xEnd; x += 4) {
      const float fx = static_cast<float>(x), fz = static_cast<float>(y + 1);
      const float at[3] = {fx, GetMoveAttribute(fx, fz) * 0.1f, fz};
      auto* fire = new KNSkillExplosion2(at, 0, 210, 0x44444444, 1.5f);
      if (!LinkEffect(fire)) delete fire;
    }
  }
  return 1;
}
