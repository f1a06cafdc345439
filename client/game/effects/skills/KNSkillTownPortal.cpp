/*
 * Animates a portal column for its short life. FrameMove works out the progress, releases rings at
 * a rising height and sets the column's height scale. Render derives colour and width from the
 * same progress and writes them into the shared mesh just before drawing.
 */
#include "game/effects/skills/KNSkillTownPortal.h"

#include <cmath>

#include "game/effects/EffectDraw.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/meshes/EffectMeshVertices.h"
#include "game/effects/skills/SkillPieces.h"
#include "game/render/RenderDevice.h"
#include "game/render/mesh/KNMesh.h"

namespace {

constexpr int32_t kColumnMesh = 703, kColumnTexture = 58, kRingTexture = 94;
constexpr uint32_t kRingInterval = 100;  // ms
constexpr int kPortalSound = 159;

// A mesh without a vertex buffer counts as not ready, since recolouring needs its vertices.
KNMesh* Column() {
  KNMesh* mesh = SkillMesh(kColumnMesh, kSkillEffectTextures);
  return mesh != nullptr && mesh->vertexBuffer != nullptr ? mesh : nullptr;
}

}  // namespace

KNSkillTownPortal::KNSkillTownPortal(const float position[3], int32_t kind_) : start(EffectClock()), kind(kind_) {
  x = position[0], height = position[1], z = position[2];
  if (kind == 2) ringColour = 0x000055FF;
  if (kind == 3) ringColour = 0x00FF5500;
  // The ring colour is split once here; Render scales the channels each frame.
  SplitArgb(ringColour, channels);
  channels[0] = 255;
  PlayEffectSound(kPortalSound);
}

int KNSkillTownPortal::FrameMove(uint32_t) {
  const uint32_t now = EffectClock();
  if (IsVisible() != 1) return 0;
  // The signed difference makes a clock slightly behind the start give a small negative progress
  // instead of a huge one that would end the portal.
  progress = static_cast<float>(static_cast<int32_t>(now - start)) / static_cast<float>(life);
  if (progress > 1) {
    EndEffect(this);
    return 1;
  }
  if (Column() == nullptr) return 0;
  // lastRingTime starts at 0, so the first ring normally comes on the first visible frame.
  if (now - lastRingTime > kRingInterval) {
    if (KNEffectBillBoard2* ring = AddSkillRing(kRingTexture, 700, 1.5f, 0, 0, x, height + 2 * progress, z))
      ring->SetColor(ringColour);
    lastRingTime = now;
  }
  // Grows steadily from 0 to pi and does not shrink again.
  heightScale = kEffectPi * progress;
  return 1;
}

int KNSkillTownPortal::Render() {
  if (progress < 0.05f || visible != 1) return 1;
  KNMesh* mesh = Column();
  if (mesh == nullptr) return 0;
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr || device->device == nullptr) return 0;
  // The column's mesh is shared: its colour, texture and scales are written right before
  // this portal draws it.
  const float s = std::fabs(std::sin(kEffectPi * progress));
  RecolourEffectMesh(*mesh, PackArgb(0, static_cast<int>(static_cast<float>(channels[1]) * s),
                                     static_cast<int>(static_cast<float>(channels[2]) * s),
                                     static_cast<int>(static_cast<float>(channels[3]) * s)));
  mesh->textureIndices[0] = kColumnTexture;
  // Kind 1 widens steadily from 0.2 to 0.9. The others go from 0.5 to 1.0 and back: at progress
  // 0.5 they are at 1.0, kind 1 at 0.55.
  mesh->scaleXZ = kind == 1 ? 0.7f * progress + 0.2f : 0.5f * s + 0.5f;
  mesh->scaleY = heightScale;
  SetEffectBlendStates(*device, true, D3DCULL_NONE, false);
  mesh->RenderAt(x, height, z, 0, 0, kEffectPi / 2, 0, 0);
  RestoreQuadStates(*device, true);
  return 1;
}
