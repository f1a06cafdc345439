/*
 * Keeps a jagged bolt on a segment fixed to a bone. The constructor makes the ribbons from two
 * local points; each FrameMove looks the bone up again, carries both points through its combined
 * matrix and passes the result to JaggedPoints and SetRibbons.
 */
#include "game/effects/bursts/KNEffectSpark2.h"

#include "game/effects/billboards/KNEffectBillBoard3.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/render/skin/SkinFrame.h"
#include "game/world/KNObject.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

constexpr int kRibbonTexture = 128;
constexpr uint32_t kRibbonLife = 1000;  // ms

// The bone of the followed object's model, or null.
SkinFrame* Bone(TreeNode* followed, int32_t boneId) {
  // dynamic_cast gives null for a null node as well as for one that is no KNObject, so one test
  // covers both.
  const auto* object = dynamic_cast<KNObject*>(followed);
  if (object == nullptr || object->skinMesh == nullptr || object->skinMesh->root == nullptr) return nullptr;
  return FindFrameFromRoot(object->skinMesh->root, boneId);
}

}  // namespace

KNEffectSpark2::KNEffectSpark2(TreeNode* followed, int32_t boneId_, float reachB, uint32_t ribbonColour_, int32_t,
                               float width_, float reachA)
    : width(width_), boneId(boneId_), reach(reachB), ribbonColour(ribbonColour_), start(EffectClock()),
      pointA{0, 0, -reachA}, pointB{0, 0, reachB} {
  Target = followed;
  const float size = width * 0.8f;
  for (auto& ribbon : ribbons) {
    // These end points are still in the bone's space; the ribbons get their place on the model
    // with the first FrameMove that finds the bone.
    ribbon = CreateEffect<KNEffectBillBoard3>(pointA[0], pointA[1], pointA[2], pointB[0], pointB[1], pointB[2],
                                              kRibbonTexture, ribbonColour, kRibbonLife, size, size);
    if (KNEffectBillBoard3* r = ribbon.get()) r->additiveBlend = 1, r->fade = 1;
  }
}

int KNEffectSpark2::FrameMove(uint32_t) {
  const uint32_t now = EffectClock();
  KNEffect::IsVisible();
  if (life != 0 && now - start > life) {
    EndEffect(this);
    return 1;
  }
  // Without its character, model or bone the bolt stays as it was this frame.
  const SkinFrame* bone = Bone(Target, boneId);
  if (bone == nullptr) return 1;
  const D3DXMATRIX matrix(bone->combined);
  D3DXVECTOR3 a, b;
  const D3DXVECTOR3 localA(pointA[0], pointA[1], pointA[2]), localB(pointB[0], pointB[1], pointB[2]);
  D3DXVec3TransformCoord(&a, &localA, &matrix);
  D3DXVec3TransformCoord(&b, &localB, &matrix);
  const float from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
  float points[kSparkSegments + 1][3];
  // The shaking is added after the transform, so its size and axes don't depend on how the bone is
  // turned or scaled.
  JaggedPoints(from, to, jitter, points);
  SetRibbons(ribbons, points);
  return 1;
}
