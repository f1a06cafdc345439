/*
 * Gives the skill effects shared ways to make pieces, fetch meshes and measure time and distance.
 * The Add functions create a piece, hand it to the scene and return a pointer the caller does not
 * own, or null if that failed. The time and distance helpers keep bad input within limits, so
 * callers can divide and convert without checks of their own.
 */
#include "game/effects/skills/SkillPieces.h"

#include <algorithm>
#include <cmath>

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/FxSwitches.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/decals/KNShade.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"

namespace {

constexpr int32_t kDecalTexture = 7;
constexpr uint32_t kLongestFlight = 5000;  // ms
constexpr float kFarthest = 1.0e6f;

}  // namespace

KNEffectBillBoard* AddSkillBillboard(int32_t texture, int32_t life, PieceSize size, float growth,
                                     float x, float y, float z, int32_t frames, int32_t frameMs) {
  auto* b = CreateEffect<KNEffectBillBoard>(texture, life, size.x, size.y, size.z, growth, frames,
                                            frameMs);
  if (b == nullptr) return nullptr;
  b->additiveBlend = 1;
  // The position is also written to motionBase, so both start from the same point.
  b->x = b->motionBase[0] = x;
  b->height = b->motionBase[1] = y;
  b->z = b->motionBase[2] = z;
  return b;
}

KNEffectBillBoard2* AddSkillRing(int32_t texture, int32_t life, float size, float growth,
                                 int32_t spin, float x, float y, float z) {
  auto* ring = CreateEffect<KNEffectBillBoard2>(texture, life, size, size, size, growth, spin);
  if (ring == nullptr) return nullptr;
  ring->additiveBlend = 1;
  ring->x = x, ring->height = y, ring->z = z;
  return ring;
}

std::unique_ptr<KNShade> MakeSkillDecal(int32_t gridCells, std::optional<uint32_t> argb) {
  auto decal = std::make_unique<KNShade>(gridCells, kDecalTexture, 1.0f);
  if (argb) decal->SetColor(*argb);
  decal->additiveBlend = 1;
  return decal;
}

// The decal stays in the unique_ptr until LinkEffect accepts it. On failure it is destroyed on
// return; on success release gives up ownership without deleting it.
KNShade* AddSkillDecal(int32_t gridCells, std::optional<uint32_t> argb) {
  std::unique_ptr<KNShade> decal = MakeSkillDecal(gridCells, argb);
  if (!LinkEffect(decal.get())) return nullptr;
  return decal.release();
}

KNShade* AddSkillDecal(int32_t gridCells, std::optional<uint32_t> argb, float x, float z,
                       int32_t life) {
  KNShade* decal = AddSkillDecal(gridCells, argb);
  if (decal == nullptr) return nullptr;
  decal->SetPosition(x, z);
  decal->life = life;
  return decal;
}

float SkillFrameRate() {
  return g_RenderDevice != nullptr ? g_RenderDevice->measuredFrameRate : 0.0f;
}

KNMesh* SkillMesh(int32_t index, int textureList, uint32_t timeToLive) {
  // The sign must be tested before the cast, which would turn -1 into a huge index.
  if (g_MeshManager == nullptr || index < 0) return nullptr;
  return g_MeshManager->GetMesh(static_cast<uint32_t>(index), textureList, timeToLive);
}

// True only during a purge of the current scene that still has its effect group, so an effect
// destroyed at other times leaves no new pieces behind.
bool FollowUpsAllowed() {
  const KNScene* scene = g_CurrentScene;
  return g_ObjectManager != nullptr && g_ObjectManager->PurgingCurrentScene && scene != nullptr &&
         scene->EffectGroup != nullptr;
}

float AgeRatio(uint32_t now, uint32_t start, uint32_t span) {
  // The subtraction is unsigned: a start 1 ms ahead of now gives 4294967295, so the ratio is far
  // above 1 for ordinary spans.
  return static_cast<float>(now - start) / static_cast<float>(span);
}

float PointDistance(const float a[3], const float b[3]) {
  const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

uint32_t WholeUnits(float distance) {
  // Written as a negated test so that NaN, which fails every comparison, also takes the upper
  // limit instead of reaching the integer cast.
  if (!(distance < kFarthest)) return static_cast<uint32_t>(kFarthest);
  return distance > 0 ? static_cast<uint32_t>(distance) : 0;
}

uint32_t FlightTime(uint32_t ms, bool unclamped) {
  if (!unclamped) ms = FxClampInterval(ms);
  // The bounds apply to unclamped flights too. The lower one of 1 lets callers divide by the
  // result.
  return std::clamp(ms, 1u, kLongestFlight);
}

bool FollowedTarget(const TreeNode* node, float target[3]) {
  float x = 0, h = 0, z = 0;
  if (node == nullptr || !NodePosition(node, &x, &h, &z)) return false;
  // Aims 1 unit above the node's position. On failure `target` is left untouched, so the caller
  // keeps its old point.
  target[0] = x, target[1] = h + 1.0f, target[2] = z;
  return true;
}
