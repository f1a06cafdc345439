/*
 * Keeps a pair of spinning meshes on a target and fades them in and out over a cycle. FrameMove
 * reads the target's position, writes the faded colour into the meshes and works out the spin;
 * Render sets their scale and texture and draws both at that position. The meshes come from the
 * mesh manager by index, so colour, scale and texture live in them and not in the effect.
 */
#include "game/effects/bursts/KNEffectCharge.h"

#include <cmath>

#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/meshes/EffectMeshVertices.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNObject.h"
#include "platform/Random.h"

namespace {

constexpr int32_t kInner = 704, kOuter = 705;
constexpr uint32_t kMeshLife = 180000;

KNMesh* Mesh(int32_t index) {
  return g_MeshManager != nullptr ? g_MeshManager->GetMesh(static_cast<uint32_t>(index), 1, kMeshLife) : nullptr;
}

bool FollowsCharacter(const TreeNode* node) {
  // The cast gives null for a null node or one that is not a KNObject, so both count as not being
  // a character.
  const auto* object = dynamic_cast<const KNObject*>(node);
  return object != nullptr && object->type == 3;
}

}  // namespace

KNEffectCharge::KNEffectCharge(TreeNode* character, int32_t mode_) : start(EffectClock()), mode(mode_) {
  Target = character;
  if (character != nullptr) NodePosition(character, &x, &height, &z);
  if (mode == 2) start += static_cast<uint32_t>(platform::rand()) * 300;
  seed = platform::rand();
}

void KNEffectCharge::SetColor(uint32_t argb) { SplitArgb(argb, channels); }

int KNEffectCharge::IsVisible() {
  const KNMesh* mesh = Mesh(kInner);
  // The extent is read again on each call because the mesh may not be available at first; until
  // then the scale is 1.
  scale = mesh != nullptr ? mesh->extent : 1.0f;
  return KNEffect::IsVisible();
}

int KNEffectCharge::FrameMove(uint32_t) {
  const uint32_t now = EffectClock();
  IsVisible();
  if (life != 0) progress = static_cast<float>(now - start) / static_cast<float>(life);
  if (progress > 1) {
    // Mode 2 starts its next cycle from the present time; the other modes end here.
    if (mode == 2)
      start = now;
    else
      EndEffect(this);
    return 1;
  }
  const float f = std::fabs(std::sin(progress * kEffectPi));
  // A riding character is followed at its seat.
  if (Target != nullptr) FollowedPosition(Target, &x, &height, &z);
  if (mode == 3) height += f;
  KNMesh* inner = Mesh(kInner);
  KNMesh* outer = Mesh(kOuter);
  if (inner == nullptr || outer == nullptr) return 0;
  // Fading darkens red, green and blue, and the alpha channel is not used. A quarter of the way
  // through, f is about 0.71, so 255 becomes 180.
  auto channel = [&](int i) { return static_cast<uint32_t>(static_cast<int>(static_cast<float>(channels[i]) * f)) & 0xFF; };
  const uint32_t colour = channel(1) << 16 | channel(2) << 8 | channel(3);
  RecolourEffectMesh(*inner, colour);
  RecolourEffectMesh(*outer, colour);
  outer->textureIndices[0] = mode == 0 ? 57 : 99;
  // The height was just read from the target, so while one is followed the rise does not add up
  // between frames.
  if (mode == 1) height += progress;
  // Eases through three full turns over the cycle, slowing towards its end. The seed adds a fixed
  // 0 to 0.9 radians, so effects need not spin alike.
  spinAngle = std::fabs(std::sin(progress * kEffectPi * 0.5f)) * kEffectPi * 6 +
              static_cast<float>((static_cast<uint32_t>(seed) + start) % 10) / 10.0f;
  return 1;
}

int KNEffectCharge::Render() {
  RenderDevice* device = g_RenderDevice;
  if (g_HideEffects != 0 || progress < 0.05f || visible != 1 || device == nullptr) return 1;
  SetEffectBlendStates(*device, true, D3DCULL_NONE, false);
  // A normal effect draws at 0.8, on an object of type 3 at 1.44, and in mode 3 on such an object
  // at 2.52.
  const float s = (FollowsCharacter(Target) ? 1.8f : 1.0f) * (mode == 3 ? 1.4f : 0.8f);
  for (const int32_t index : {kInner, kOuter}) {
    KNMesh* mesh = Mesh(index);
    if (mesh == nullptr) continue;
    mesh->scaleXZ = s;
    // Set again just before drawing, since an effect of another mode may have changed the texture
    // on the same mesh.
    mesh->textureIndices[0] = mode == 0 ? 57 : 99;
    mesh->RenderAt(x, height, z, -spinAngle, -kEffectPi / 2, kEffectPi / 2, 0, 0);
  }
  RestoreSceneStates(*device);
  return 1;
}
