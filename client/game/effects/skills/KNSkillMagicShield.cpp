/*
 * Draws a bubble that follows its owner and fades in and out once per trigger. Trigger starts the
 * clock, FrameMove turns the age into progress, position and spin, and Render colours and draws
 * two shared meshes from them. When a flash is over the object goes idle instead of ending, so it
 * can be triggered again. Mode 4 has its own meshes and drawing path; the other modes draw five
 * nested layers.
 */
#include "game/effects/skills/KNSkillMagicShield.h"

#include <cmath>

#include "game/characters/KNHuman.h"
#include "game/effects/EffectDraw.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/meshes/EffectMeshVertices.h"
#include "game/effects/skills/SkillPieces.h"
#include "game/render/RenderDevice.h"
#include "game/render/mesh/KNMesh.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

constexpr int32_t kInnerMesh = 704, kOuterMesh = 705, kWideInner = 501, kWideOuter = 502;
constexpr int32_t kWideTexture = 202;
constexpr float kHalfPi = kEffectPi / 2;

// The bubble's texture by mode; -1 leaves the mesh's own.
int32_t BubbleTexture(int32_t mode) {
  switch (mode) {
    case 0: return 57;
    case 1: return 45;
    case 2:
    case 3: return 99;
    default: return -1;
  }
}

}  // namespace

// The shield starts idle, as active stays 0 until the first Trigger.
KNSkillMagicShield::KNSkillMagicShield(int32_t shieldMode, TreeNode* owner, float px, float pheight, float pz)
    : start(EffectClock()), mode(shieldMode) {
  Target = owner;
  x = px, height = pheight, z = pz;
}

void KNSkillMagicShield::Trigger(int32_t) {
  // Restarting the clock in mid-flash drops progress back to 0, so the bubble fades in anew.
  start = EffectClock();
  active = 1;
}

void KNSkillMagicShield::SetColor(uint32_t argb) { SplitArgb(argb, channels); }

int KNSkillMagicShield::IsVisible() {
  // The extent comes from this one mesh for every mode, also for mode 4, which draws others.
  const KNMesh* mesh = SkillMesh(kInnerMesh, kSkillEffectTextures);
  scale = mesh != nullptr ? mesh->extent : 1.0f;
  return KNEffect::IsVisible();
}

bool KNSkillMagicShield::OwnerMounted() const {
  // A missing owner, or one that is not a KNHuman, counts as not mounted.
  const auto* human = dynamic_cast<const KNHuman*>(Target);
  return human != nullptr && human->Mounted != 0;
}

bool KNSkillMagicShield::Meshes(KNMesh** first, KNMesh** second) const {
  *first = SkillMesh(Wide() ? kWideInner : kInnerMesh, kSkillEffectTextures);
  *second = SkillMesh(Wide() ? kWideOuter : kOuterMesh, kSkillEffectTextures);
  // Callers recolour and draw both meshes, so one without a vertex buffer counts as missing.
  return *first != nullptr && *second != nullptr && (*first)->vertexBuffer != nullptr &&
         (*second)->vertexBuffer != nullptr;
}

int KNSkillMagicShield::FrameMove(uint32_t) {
  const uint32_t now = EffectClock();
  // Idle shields leave here, before any visibility or mesh work.
  if (active == 0) return 1;
  if (IsVisible() != 1) return 0;
  progress = static_cast<float>(static_cast<int32_t>(now - start)) / static_cast<float>(duration);
  if (progress > 1) {
    // Clearing both flags makes Render skip the shield; the object itself stays for the next
    // Trigger.
    active = 0;
    visible = 0;
    return 1;
  }
  FollowedPosition(Target, &x, &height, &z);  // a rider's seat; unchanged without an owner
  // The first test used the position of the previous update; the owner may have moved since, so
  // visibility is worked out again.
  IsVisible();
  if (mode == 2) height -= 0.3f;
  // The bubble rises by up to one unit at mid-flash and sinks back by the end.
  if (mode == 3) height += std::fabs(std::sin(kEffectPi * progress));
  KNMesh *first = nullptr, *second = nullptr;
  if (!Meshes(&first, &second)) return 0;
  spinAngle = 2 * kEffectPi * progress;
  return 1;
}

// The meshes are shared by every shield of the look, so each writes its colour right
// before its own draw.
void KNSkillMagicShield::Recolour(KNMesh& mesh) const {
  // A half sine over the flash: 0 at the start, 1 half way, 0 at the end. At progress 0.25 it is
  // about 0.71, so a channel of 255 becomes 180.
  float a = std::fabs(std::sin(kEffectPi * progress));
  if (Wide()) {
    a *= 0.5f;
    RecolourEffectMesh(mesh, ScaleArgb(channels, a));
  } else {
    // The fade is done by darkening red, green and blue; alpha is written as 0 and channels[0]
    // plays no part. Mode 4 scales the whole colour at half strength instead.
    RecolourEffectMesh(mesh, PackArgb(0, static_cast<int>(static_cast<float>(channels[1]) * a),
                                      static_cast<int>(static_cast<float>(channels[2]) * a),
                                      static_cast<int>(static_cast<float>(channels[3]) * a)));
  }
}

int KNSkillMagicShield::Render() {
  // Below 0.05 progress nothing is drawn.
  if (g_HideEffects != 0 || progress < 0.05f || active == 0 || visible == 0) return 1;
  KNMesh *first = nullptr, *second = nullptr;
  if (!Meshes(&first, &second)) return 0;
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr || device->device == nullptr) return 0;
  SetEffectBlendStates(*device, true, D3DCULL_NONE, false);
  Recolour(*first);
  Recolour(*second);
  if (Wide())
    DrawWide(*first, *second);
  else
    DrawLayers(*first, *second);
  // Puts fog back to the device's own setting after the draws.
  device->SetRenderState(D3DRS_FOGENABLE, device->fogEnabled);
  RestoreQuadStates(*device, true);
  return 1;
}

void KNSkillMagicShield::DrawWide(KNMesh& a, KNMesh& b) const {
  // A mounted owner gets size 1, whatever shieldScale says. With f = 1 and no heightOffset the
  // bubble sits 0.6 above height.
  const float f = OwnerMounted() ? 1.0f : shieldScale;
  const float y = height + (heightOffset + 0.6f) * f;
  for (KNMesh* mesh : {&a, &b}) {
    // Texture and scale live in the shared meshes, so they are set again before each shield's
    // draw.
    mesh->textureIndices[0] = kWideTexture;
    mesh->scaleXZ = 1.3f * f;
  }
  a.RenderAt(x - 0.5f, y, z, -kEffectPi / 6, -kEffectPi / 6, kEffectPi - spinAngle, 0, 0);
  b.RenderAt(x, y, z, -kEffectPi / 6, -kEffectPi / 6, kEffectPi - spinAngle, 0, 0);
}

void KNSkillMagicShield::DrawLayers(KNMesh& a, KNMesh& b) const {
  struct Layer {
    float scale, dy, yaw;
  };
  const float s = spinAngle;
  // Each layer is drawn with both meshes, ten draws in all, at different yaws that all turn with
  // the spin.
  const Layer layers[] = {{1.0f, 0, -s},
                          {1.5f, -0.1f, kEffectPi / 4 - s},
                          {2.0f, -0.2f, kHalfPi - s},
                          {2.0f, -0.1f, -s - kEffectPi / 4},
                          {1.5f, -0.2f, -s - kHalfPi}};
  // A mounted owner gets layers half as large again, 1.5 to 3.0 instead of 1.0 to 2.0. The factor
  // also stretches heightOffset, but not dy.
  const float f = OwnerMounted() ? 1.5f : 1.0f;
  if (const int32_t texture = BubbleTexture(mode); texture >= 0) a.textureIndices[0] = b.textureIndices[0] = texture;
  for (const Layer& layer : layers) {
    a.scaleXZ = b.scaleXZ = layer.scale * f;
    for (KNMesh* mesh : {&a, &b}) mesh->RenderAt(x, height + layer.dy + f * heightOffset, z, layer.yaw, 0, kHalfPi, 0, 0);
  }
}
