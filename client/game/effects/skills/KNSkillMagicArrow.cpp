/*
 * Flies a privately owned mesh from start to target, with its look, speed and sound taken from a
 * table by kind. Each FrameMove animates the texture, aims, moves, perhaps drops a trail piece and
 * then places the mesh; Render only draws what was placed. All arrows share one trail clock, so
 * more arrows do not mean more trail pieces. The impact is built on destruction, not when the
 * flight ends.
 */
#include "game/effects/skills/KNSkillMagicArrow.h"

#include <cmath>

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/decals/KNShade.h"
#include "game/effects/meshes/KNEffectMesh.h"
#include "game/effects/sequences/FxGeometry.h"
#include "game/effects/skills/KNSkillExplosion2.h"
#include "game/effects/skills/KNSkillFire.h"
#include "game/effects/skills/SkillPieces.h"
#include "game/windows/options/OptionGlobals.h"
#include "platform/Random.h"

uint32_t g_MagicArrowTrailTime = 0;

namespace {

constexpr int kImpactSound = 154;
constexpr uint32_t kTrailInterval = 30;  // ms, for all arrows together
constexpr uint32_t kDriftTime = 4000;    // ms, kinds 3 and 4

// One row per kind; a zero in msPerUnit or sound switches that feature off instead of being used
// as a value.
struct Look {
  int32_t mesh;
  float meshScale;
  uint32_t meshColour, decalColour;
  float msPerUnit;  // 0: kDriftTime
  int sound;        // 0: no decal and no sound
};
// Kinds 0..5; any other kind flies as kind 0.
constexpr Look kLooks[6] = {
    {701, 0.69f, 0xFFAA88FF, 0xFF4422AA, 50, 161}, {8, 1.0f, 0x44444444, 0xFFAA8800, 120, 155},
    {8, 1.0f, 0xFF004488, 0xFF001122, 200, 155},   {505, 0.69f, 0xFFFFFFFF, 0xFF4422AA, 0, 0},
    {504, 0.69f, 0xFFFFFFFF, 0xFF4422AA, 0, 0},    {8, 0.6f, 0xFF226644, 0xFF112211, 200, 0},
};

const Look& LookOf(int32_t kind) {
  return kLooks[kind >= 0 && kind < 6 ? kind : 0];
}

}  // namespace

KNSkillMagicArrow::KNSkillMagicArrow(const float from[3], const float to[3], int32_t kind_, int32_t)
    : KNSkillFlight(from, to), kind(kind_) {
  const Look& look = LookOf(kind);
  meshColour = look.meshColour, decalColour = look.decalColour;
  const float d = PointDistance(startPoint, target);
  // Kind 0 over 10 units asks for 50 * 10 = 500 ms; drifting kinds ask for 4000 ms at any
  // distance.
  const uint32_t ms = look.msPerUnit != 0 ? WholeUnits(look.msPerUnit * d) : kDriftTime;
  // Kinds 3 to 5 have no sound in the table, so their decal stays null and later uses must test
  // it.
  if (look.sound != 0) {
    decal = MakeSkillDecal(4, decalColour);
    PlayEffectSound(look.sound);
  }
  flightTime = FlightTime(ms, Drifts());
  mesh = std::make_unique<KNEffectMesh>(look.mesh, meshColour, 1, 0.0f);
  mesh->scaleXZ = mesh->scaleY = look.meshScale;
  // Drifting models are drawn without additive blending or scrolling and at full size, which
  // overrides the 0.69 of their table rows.
  if (Drifts()) {
    mesh->additiveBlend = 0;
    mesh->scrollMode = 0;
    mesh->scaleXZ = mesh->scaleY = 1.0f;
  }
}

KNSkillMagicArrow::~KNSkillMagicArrow() {
  decal.reset();
  mesh.reset();
  if (g_HideEffects != 0 || !FollowUpsAllowed()) return;
  BuildImpact();
}

int KNSkillMagicArrow::IsVisible() {
  scale = 1.0f;
  return KNEffect::IsVisible();
}

int KNSkillMagicArrow::FrameMove(uint32_t) {
  const uint32_t now = EffectClock();
  if (!mesh || g_CurrentScene == nullptr || g_ObjectManager == nullptr || IsVisible() != 1)
    return 0;
  AnimateTexture(now);
  // The signed age keeps progress negative, not huge, if the clock is behind the start.
  progress = static_cast<float>(static_cast<int32_t>(now - start)) / static_cast<float>(flightTime);
  // Only the first 30 percent of the flight keeps the target object; clearing it before Aim makes
  // it count in this update.
  if (progress > 0.3f) Target = nullptr;
  Aim();
  // Returns before the mesh is moved to the end; the impact uses the target point, not x and z.
  if (progress >= 1) {
    EndEffect(this);
    return 1;
  }
  MoveAlong(progress);
  // Two full waves of one unit each way: +1 at progress 0.125, back to 0 at 0.25. It must follow
  // MoveAlong, which sets the position.
  if (kind == 3) x += std::sin(4 * kEffectPi * progress);  // weaves along x
  if (decal) decal->SetPosition(x, z);
  // The test is strict: after a trail at 1000, 1030 is too early and 1031 spawns.
  if (now - g_MagicArrowTrailTime > kTrailInterval) {
    SpawnTrail();
    g_MagicArrowTrailTime = now;
  }
  // Every arrow moves its mesh on every update; only the trail waits its turn, else a
  // second arrow in flight would leave its mesh behind at the start.
  PlaceMesh(now, Drifts() ? heading + kEffectPi : heading);  // drifting models point backwards
  return 1;
}

// Kinds 0, 1, 2 and 5 loop through six consecutive textures. Kind 0 shows 20 to 25 for 40 ms each,
// so now = 130 gives 20 + 130 / 40 = 23.
void KNSkillMagicArrow::AnimateTexture(uint32_t now) const {
  switch (kind) {
    case 0:
      mesh->texture = static_cast<int32_t>(20 + now % 240 / 40);
      break;
    case 1:
      mesh->texture = static_cast<int32_t>(61 + now % 300 / 50);
      break;
    case 2:
    case 5:
      mesh->texture = static_cast<int32_t>(101 + now % 300 / 50);
      break;
    case 3:
      mesh->texture = 97;
      break;
    case 4:
      mesh->texture = 200;
      break;
    default:
      break;
  }
}

void KNSkillMagicArrow::SpawnTrail() const {
  if (Drifts()) return;
  if (kind == 0) {
    for (int i = 0; i < 3; ++i) {
      // One number sets both size and offset: 0 gives 0.3 on the spot, 4 gives 1.1 at 0.4 away.
      const float D = static_cast<float>(platform::rand() % 5);
      if (KNEffectBillBoard* b = AddSkillBillboard(0, 1000, 0.3f + 0.2f * D, 0.001f, x + 0.1f * D,
                                                   height - 1, z + 0.1f * D)) {
        b->anchorBottom = 1;
        b->SetColor(decalColour);
      }
    }
    return;
  }
  if (noFireTrail != 0) return;
  // Fires stand 0.4 above the ground under the arrow, not at its flight height.
  const float at[3] = {x, GetSceneGridHeight(x, z, height) + 0.4f, z};
  const bool blue = kind == 2, green = kind == 5;
  const uint32_t flame = blue ? 0x00004488 : green ? 0x00112211 : 0x44444444;
  const uint32_t glow = blue ? 0x00004488 : green ? 0x00112211 : 0x22331100;
  CreateEffect<KNSkillFire>(at, blue || green ? 6 : 3, static_cast<TreeNode*>(nullptr), flame,
                            glow);
}

// The mesh is not in the effect layer, so nothing else updates it; the position must be set before
// its own FrameMove runs.
void KNSkillMagicArrow::PlaceMesh(uint32_t now, float yaw) const {
  mesh->yaw = yaw;
  mesh->x = x, mesh->height = height, mesh->z = z;
  mesh->FrameMove(now);
}

int KNSkillMagicArrow::Render() {
  if (!mesh) return 0;
  // Uses the visible flag as it stands instead of testing visibility again.
  if (progress < 0.05f || visible != 1) return 1;
  mesh->Render();
  if (decal) decal->RenderDecal();
  return 1;
}

// Kind 0 leaves a flash and a glow, kinds 1 and 2 an explosion; kind 5 leaves only the sound.
void KNSkillMagicArrow::BuildImpact() const {
  const float* t = target;
  if (kind == 0) {
    if (KNEffectBillBoard* b = AddSkillBillboard(71, 888, 1.5f, 0, t[0], t[1] - 0.5f, t[2], 8, 111))
      b->colourCurve = 0;
    AddSkillDecal(4, decalColour, t[0], t[2], 1500);
  }
  if (kind == 1) CreateEffect<KNSkillExplosion2>(t, 0, 180, 0x44444444u, 1.0f);
  if (kind == 2) CreateEffect<KNSkillExplosion2>(t, 2, 180, 0x00004488u, 1.0f);
  if (!Drifts()) PlayEffectSound(kImpactSound);
}
