/*
 * Spreads fire from a point in rings of eight. FrameMove calls SpawnRing whenever the interval has
 * passed, handing it the elapsed fraction of the life, which sets the radius. The flames are
 * separate effects, and the explosion keeps no link to them once they are created.
 */
#include "game/effects/skills/KNSkillExplosion2.h"

#include "game/core/data/ScreenProjection.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/sequences/FxGeometry.h"
#include "game/effects/skills/KNSkillFire.h"
#include "game/effects/skills/SkillPieces.h"
#include "game/world/KNCamera.h"

namespace {

constexpr int kSound = 155;
constexpr int kDirections[8][2] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                   {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};

struct Flame {
  int32_t fireKind;
  uint32_t flame, decal;  // 0 flame: the explosion's own colour
};

// An unknown kind returns false and leaves the flame untouched, so SpawnRing stops there.
bool FlameOfKind(int32_t kind, uint32_t colour, Flame& flame) {
  switch (kind) {
    case 0:
      flame = {2, colour, 0x22331100};
      return true;
    case 1:
      flame = {4, 0x00001122, 0x00001122};
      return true;
    case 2:
      flame = {5, 0x00004488, 0x00004488};
      return true;
    default:
      return false;
  }
}

bool CameraSees(float x, float z) {
  const KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
  return camera != nullptr && camera->PassesViewTest(x, z);
}

}  // namespace

KNSkillExplosion2::KNSkillExplosion2(const float p[3], int32_t kind_, int32_t ringIntervalMs,
                                     uint32_t argb, float radiusScale_)
    : start(EffectClock()),
      ringInterval(static_cast<uint32_t>(ringIntervalMs)),
      colour(argb),
      kind(kind_),
      radiusScale(radiusScale_) {
  x = p[0], height = p[1], z = p[2];
  AddSkillDecal(4, kind == 0 ? 0x77775511 : 0x00001122, x, z, 1800);
  PlayEffectSound(kSound);
}

int KNSkillExplosion2::FrameMove(uint32_t) {
  const uint32_t now = EffectClock();
  if (KNEffect::IsVisible() != 1) return 0;
  const float t = AgeRatio(now, start, life);
  if (g_CurrentScene == nullptr) return 0;
  if (t > 1) {
    EndEffect(this);
    return 1;
  }
  if (now - lastRingTime > ringInterval) {
    SpawnRing(t);
    // Set even when SpawnRing made nothing, so a ring out of sight is skipped rather than retried
    // on the next update.
    lastRingTime = now;
  }
  return 1;
}

void KNSkillExplosion2::SpawnRing(float t) {
  Flame flame{};
  // The camera test looks at the explosion's own centre, the screen test at each flame.
  if (!FlameOfKind(kind, colour, flame) || !CameraSees(x, z)) return;
  for (const auto& d : kDirections) {
    // With a radius scale of 0.5 and t = 0.5 the axis flames stand 0.25 out; the diagonal ones
    // move 0.25 on both axes, about 0.35 in all.
    const float px = x + t * radiusScale * static_cast<float>(d[0]);
    const float pz = z + t * radiusScale * static_cast<float>(d[1]);
    // Each flame takes the height of its own spot, so a ring follows a slope.
    const float h = GetSceneGridHeight(px, pz, height);
    if (!IsBoxOnScreen(1.0f, px, h, pz)) continue;
    const float at[3] = {px, h, pz};
    CreateEffect<KNSkillFire>(at, flame.fireKind, static_cast<TreeNode*>(nullptr), flame.flame,
                              flame.decal);
  }
}
