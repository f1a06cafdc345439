/*
 * Animates a mesh as a flash. FrameMove turns the elapsed time into progress and derives
 * brightness, width and angle from it; Render then draws the mesh at the stored place. Colour and
 * width are written into the mesh that g_MeshManager returns, while angle and position stay in the
 * effect, so Render relies on a FrameMove before it.
 */
#include "game/effects/bursts/KNEffectStart.h"

#include <cmath>

#include "game/effects/meshes/EffectMeshVertices.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/characters/KNHuman.h"

namespace {

constexpr int32_t kFlashMesh = 703;
constexpr uint32_t kFlashMeshLife = 18000;
constexpr uint32_t kEndlessCycle = 2000;  // ms of one pulse of kind 4

KNMesh* FlashMesh() {
  return g_MeshManager != nullptr ? g_MeshManager->GetMesh(kFlashMesh, 1, kFlashMeshLife) : nullptr;
}

bool FollowsRider(const TreeNode* node) {
  const auto* human = dynamic_cast<const KNHuman*>(node);
  return human != nullptr && human->type == 3 && human->Mounted != 0;
}

}  // namespace

// Kinds 0 to 5 read the table and higher ones count on from 51, so kind 6 gives 57.
int32_t StartFlashTexture(int32_t kind) {
  static constexpr int32_t kTextures[6] = {51, 52, 54, 20, 51, 152};
  if (kind < 0) return kTextures[0];
  return kind < 6 ? kTextures[kind] : kind + 51;
}

KNEffectStart::KNEffectStart(const float position[3], int32_t kind_, TreeNode* followed)
    : start(EffectClock()), life(kind_ == 4 ? 0 : 3000), kind(kind_) {
  x = position[0], height = position[1], z = position[2];
  Target = followed;
  if (kind != 0) return;
  // The ring stays where the flash began.
  if (auto* ring = CreateEffect<KNEffectBillBoard2>(1, 2000, 0.5f, 0.5f, 0.5f, 0.002f, 0)) {
    ring->additiveBlend = 1;
    ring->x = x, ring->height = height + 0.05f, ring->z = z;
  }
}

int KNEffectStart::IsVisible() {
  const KNMesh* mesh = FlashMesh();
  scale = mesh != nullptr ? mesh->extent : 1.0f;
  return KNEffect::IsVisible();
}

int KNEffectStart::FrameMove(uint32_t) {
  const uint32_t now = EffectClock();
  IsVisible();
  const uint32_t elapsed = now - start;
  // With life 3000, 1500 ms gives 0.5. Without a life the time wraps each cycle, 5000 ms giving
  // 1000 / 2000 = 0.5, so progress stays below 1 and the removal is not reached.
  progress = life != 0 ? static_cast<float>(elapsed) / static_cast<float>(life)
                       : static_cast<float>(elapsed % kEndlessCycle) / kEndlessCycle;
  if (progress > 1) {
    MarkRemoved(this);
    return 1;
  }
  if (KNMesh* mesh = FlashMesh()) {
    // A half sine: dark at both ends and brightest at progress 0.5, where f is 1 and the colour
    // 0x00FFFFFF.
    const float f = std::fabs(std::sin(progress * kEffectPi));
    const uint32_t grey = static_cast<uint32_t>(static_cast<int>(f * 255)) & 0xFF;
    RecolourEffectMesh(*mesh, grey << 16 | grey << 8 | grey);
    // Kind 1 only grows, from 0.2 to 0.9; the others swell and shrink with f, kind 4 up to 1.0, or
    // 1.39 when FollowsRider holds.
    switch (kind) {
      case 1: mesh->scaleXZ = 0.2f + 0.7f * progress; break;
      case 4: mesh->scaleXZ = 0.7f + (FollowsRider(Target) ? 0.69f : 0.3f) * f; break;
      case 5: mesh->scaleXZ = 0.3f + 0.5f * f; break;
      default: mesh->scaleXZ = 0.5f + 0.5f * f; break;
    }
  }
  turnAngle = progress * kEffectPi;
  if (Target != nullptr) NodePosition(Target, &x, &height, &z);
  return 1;
}

int KNEffectStart::Render() {
  RenderDevice* device = g_RenderDevice;
  KNMesh* mesh = FlashMesh();
  // Below 0.05 nothing is drawn, which skips the first 150 ms of a 3000 ms flash and the first 100
  // ms of each pulse of kind 4.
  if (g_HideEffects != 0 || progress < 0.05f || visible != 1 || mesh == nullptr || device == nullptr) return 1;
  SetEffectBlendStates(*device, true, D3DCULL_NONE, false);
  mesh->textureIndices[0] = StartFlashTexture(kind);
  mesh->scaleY = 1.0f;
  mesh->RenderAt(x, height, z, kind >= 0 && kind <= 5 ? turnAngle : 0, -kEffectPi / 2, kEffectPi / 2, 0, 0);
  RestoreSceneStates(*device);
  return 1;
}
