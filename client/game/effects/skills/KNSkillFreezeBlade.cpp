/*
 * Raises blades of ice and rocks out of the ground at a point. FrameMove works out the progress,
 * then paints and scales the mesh, puffs, and lets a rock of a row create its neighbour, which
 * does the same in turn. Paint and Shape write into a shared mesh, which Render then draws.
 * Variant 1 takes a random delay and skips the painting, the sound and the chain.
 */
#include "game/effects/skills/KNSkillFreezeBlade.h"

#include <cmath>

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/FxSwitches.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/meshes/EffectMeshVertices.h"
#include "game/effects/sequences/FxGeometry.h"
#include "game/effects/skills/SkillPieces.h"
#include "game/render/RenderDevice.h"
#include "game/render/mesh/KNMesh.h"
#include "game/render/texture/TextureManager.h"
#include "platform/Random.h"

// One stamp serves all blades, so a crowd of them puffs no faster than a single one.
uint32_t g_FreezeBladePuffTime = 0;

namespace {

constexpr int kSound = 160, kIceTexture = 19;
constexpr uint32_t kPuffInterval = 100;    // ms, for all blades together
// Six steps lead from kind 2 to kind 8, so a full row takes about 125 ms at the least.
constexpr float kChainDelay = 125.0f / 6;  // ms from one rock of a row to the next

int32_t StoneTexture() {
  TextureManager* textures = g_RenderDevice != nullptr ? g_RenderDevice->textureManager : nullptr;
  char name[] = "mesh\\stone01.rns";
  return textures != nullptr ? textures->FindModelTextureIndex(name) : -1;
}

// The ice fades out from 0.6 of its life: (A, R, G, B) = (85, 17, 51, 102) x cos.
uint32_t IceColour(float progress) {
  if (progress < 0.6f) return 0x55113366;
  // The angle runs from 0 at progress 0.6 to a quarter turn at 1, where the cosine is 0. At 0.8
  // the factor is about 0.707, giving (60, 12, 36, 72).
  const float f = std::cos((progress - 0.6f) * 1.25f * kEffectPi);
  const auto c = [f](int v) { return static_cast<int>(static_cast<float>(v) * f); };
  return PackArgb(c(85), c(17), c(51), c(102));
}

}  // namespace

KNSkillFreezeBlade::KNSkillFreezeBlade(const float p[3], int32_t kind_, int32_t variant_,
                                       int32_t spinFlag_)
    : start(EffectClock()),
      kind(kind_),
      variant(variant_),
      spinFlag(spinFlag_),
      meshIndex(kind_ == 1 ? 707 : 706) {
  x = p[0], height = p[1], z = p[2];
  if (variant == 1) {
    meshIndex = 2818;
    // Up to 499 ms, scaled, is added to the start; FrameMove holds the blade until then.
    start += FxScaleTimeOffset(static_cast<uint32_t>(platform::rand() % 500));
    // Marked as chained from the outset so that Chain does nothing for this variant.
    chained = 1;
    return;
  }
  if (IsRock()) {
    meshIndex = 710 + kind;
    life = 1500;
  } else if (auto* ring = AddSkillRing(2, 2000, 2.0f, 0.002f, 0, x, height + 0.3f, z)) {
    ring->SetColor(0xFF2255AA);
  }
  PlayEffectSound(kSound);
}

KNMesh* KNSkillFreezeBlade::Mesh() const {
  return SkillMesh(meshIndex, kind < 2 ? kSkillEffectTextures : kSkillModelTextures);
}

int KNSkillFreezeBlade::IsVisible() {
  if (const KNMesh* mesh = Mesh()) scale = mesh->extent;
  return KNEffect::IsVisible();
}

int KNSkillFreezeBlade::FrameMove(uint32_t) {
  const uint32_t now = EffectClock();
  if (now < start) return 1;  // a delayed blade waits without ageing
  KNMesh* mesh = Mesh();
  if (mesh == nullptr || IsVisible() != 1) return 0;
  progress = AgeRatio(now, start, life);
  if (progress >= 1) {
    EndEffect(this);
    return 1;
  }
  if (g_CurrentScene == nullptr) return 1;
  height = GetSceneGridHeight(x, z, height);
  if (variant != 1) Paint(*mesh);
  Shape(*mesh);
  Puff(now);
  Chain();
  return 1;
}

void KNSkillFreezeBlade::Paint(KNMesh& mesh) const {
  if (kind < 2) {
    RecolourEffectMesh(mesh, IceColour(progress));
    mesh.textureIndices[0] = kIceTexture;
  } else if (const int32_t stone = StoneTexture(); stone >= 0) {
    mesh.textureIndices[0] = stone;
  }
}

// The shared mesh keeps these scales until its next user sets its own.
void KNSkillFreezeBlade::Shape(KNMesh& mesh) const {
  const float p = progress;
  if (spinFlag != 0) {
    mesh.scaleY = 3 * p;
    mesh.scaleXZ = 2 * p;
  } else if (IsRock()) {
    // Rises out of the ground and sinks back.
    if (p < 0.1f) mesh.scaleY = 0.1f + 11 * p;
    // At 0.1 the height scale has reached 1.2; from 0.9 it falls again, to 0.1 at the end of the
    // life.
    if (p > 0.9f) mesh.scaleY = 1.2f - 11 * (p - 0.9f);
  } else if (p < 0.1f) {
    mesh.scaleY = 0.2f + 15 * p;
  }
}

void KNSkillFreezeBlade::Puff(uint32_t now) const {
  if (now - g_FreezeBladePuffTime <= kPuffInterval) return;
  const float size = 0.5f + 0.3f * static_cast<float>(platform::rand() % 5);
  const float dx = 0.2f * static_cast<float>(platform::rand() % 10 - 5);
  const float dz = 0.2f * static_cast<float>(platform::rand() % 10 - 5);
  if (KNEffectBillBoard* b = AddSkillBillboard(0, 1500, size, 0.001f, x + dx, height, z + dz)) {
    b->anchorBottom = 1;
    b->additiveBlend = IsRock() ? 0 : 1;  // dust is alpha-blended, frost glows
    b->SetColor(IsRock() ? 0xFFAAAAAA : 0xFFAAEEFF);
  }
  g_FreezeBladePuffTime = now;
}

void KNSkillFreezeBlade::Chain() {
  // Kind 8 ends the row. With a rock's 1500 ms life the next one is due past progress 0.014.
  if (chained != 0 || kind < 2 || kind > 7 || progress <= kChainDelay / static_cast<float>(life))
    return;
  const float next[3] = {x + stepX, height, z + stepZ};
  // The step is handed on so that the new rock can place the one after it.
  if (auto* rock = CreateEffect<KNSkillFreezeBlade>(next, kind + 1, variant, 0))
    rock->stepX = stepX, rock->stepZ = stepZ;
  // Set even when the creation gave null, so there is a single try.
  chained = 1;
}

int KNSkillFreezeBlade::Render() {
  RenderDevice* device = g_RenderDevice;
  if (progress < 0.05f || device == nullptr) return 1;
  KNMesh* mesh = Mesh();
  if (mesh == nullptr) return 1;
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  const bool glows = kind < 2;
  if (glows) {
    SetEffectBlendStates(*device, true, D3DCULL_NONE, false);
  } else {
    RestoreSceneStates(*device);  // rocks are solid
    // Set after the restore, so this blend mode is the one in force for the rock.
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  }
  const float turn = spinFlag != 0 ? 5 * progress + kEffectPi / 2 : kEffectPi / 2;
  mesh->RenderAt(x, height, z, turn, 0, turn, 0, 0);
  if (glows) RestoreQuadStates(*device, true);
  return 1;
}
