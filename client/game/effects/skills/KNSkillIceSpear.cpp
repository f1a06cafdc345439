/*
 * Flies a shared spear mesh from start to target with a glow beneath it, and hands over to an ice
 * blade on landing. FrameMove paints the mesh, sets the progress and moves the spear; Render draws
 * spear and glow from that state. The landing itself is built in the destructor, from the last
 * position FrameMove left.
 */
#include "game/effects/skills/KNSkillIceSpear.h"

#include <cmath>

#include "game/effects/decals/KNShade.h"
#include "game/effects/meshes/EffectMeshVertices.h"
#include "game/effects/skills/KNSkillFreezeBlade.h"
#include "game/effects/skills/SkillPieces.h"
#include "game/render/RenderDevice.h"
#include "game/render/mesh/KNMesh.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

constexpr int kThrowSound = 154, kFlightSound = 160, kSpearMesh = 708, kIceTexture = 19;
constexpr uint32_t kMsPerUnit = 100;

KNMesh* SpearMesh() {
  return SkillMesh(kSpearMesh, kSkillEffectTextures);
}

}  // namespace

// This changes the shared mesh itself, so whoever draws it with another look must repaint it
// first.
void PaintIceMesh(KNMesh& mesh) {
  RecolourEffectMesh(mesh, 0xFFFFFFFF);
  mesh.textureIndices[0] = kIceTexture;
}

KNSkillIceSpear::KNSkillIceSpear(const float from[3], const float to[3], int32_t, int32_t)
    : KNSkillFlight(from, to) {
  PlayEffectSound(kThrowSound);
  flightTime = FlightTime(kMsPerUnit * WholeUnits(PointDistance(startPoint, target)));
  decal = MakeSkillDecal(4, 0x33333344);
  PlayEffectSound(kFlightSound);
}

KNSkillIceSpear::~KNSkillIceSpear() {
  decal.reset();
  // The decal goes in either case, but the blade is made only with effects shown and follow-ups
  // allowed.
  if (g_HideEffects != 0 || !FollowUpsAllowed()) return;
  const float at[3] = {x, height - 1, z};
  CreateEffect<KNSkillFreezeBlade>(at, 1, 0, 0);
}

int KNSkillIceSpear::IsVisible() {
  const KNMesh* mesh = SpearMesh();
  scale = mesh != nullptr ? mesh->extent : 1.0f;
  return KNEffect::IsVisible();
}

int KNSkillIceSpear::FrameMove(uint32_t) {
  const uint32_t now = EffectClock();
  KNMesh* mesh = SpearMesh();
  if (IsVisible() != 1) return 0;
  if (mesh != nullptr) PaintIceMesh(*mesh);
  progress = AgeRatio(now, start, flightTime);
  // Past half way the spear lets go of its target object; this comes before Aim so that the same
  // update already aims without it.
  if (progress > 0.5f) Target = nullptr;
  Aim();
  if (progress < 1) {
    MoveAlong(progress);
    decal->SetPosition(x, z);
  } else {
    // Finishing at exactly 1 matters because the destructor reads x, height and z to place the
    // blade, even if the last update overshot.
    MoveAlong(1);
    EndEffect(this);
  }
  return 1;
}

int KNSkillIceSpear::Render() {
  RenderDevice* device = g_RenderDevice;
  KNMesh* mesh = SpearMesh();
  if (progress < 0.05f || mesh == nullptr || device == nullptr) return 1;
  SetEffectBlendStates(*device, true, D3DCULL_NONE, false);
  // Other users of the shared mesh may have left another scale on it.
  mesh->scaleXZ = mesh->scaleY = 1.0f;
  mesh->RenderAt(x, height, z, heading, 0, kEffectPi / 2, 0, 0);
  decal->RenderDecal();
  RestoreQuadStates(*device, true);
  return 1;
}
