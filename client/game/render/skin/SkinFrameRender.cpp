// Drawing a frame tree: every part at its bone's matrix, weapons pushed into the hand's
// grip, the hand matrices handed to the weapon trails.
#include <cmath>

#include "game/effects/KNEffectSWSwing.h"
#include "game/render/RenderDevice.h"
#include "game/render/skin/CMesh.h"
#include "game/render/skin/KNSkinMesh.h"
#include "platform/d3d9/Device.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegree = kPi / 180.0f;

D3DXMATRIX Grip(float dx, float dy, float yaw, float pitch, float roll) {
  D3DXMATRIX t, r;
  D3DXMatrixTranslation(&t, dx, dy, 0);
  D3DXMatrixRotationYawPitchRoll(&r, yaw, pitch, roll);
  return t * r;
}

D3DXMATRIX RightGrip(const KNSkinMesh& m) {
  if (m.rightGripReversed != 0) return Grip(-m.gripOffset, 0.01f, 0, 0, kPi);
  const bool shortHold = m.look[7][0] >= 1701 && m.look[7][0] <= 1800;
  return Grip(-m.gripOffset, shortHold ? -0.04f : 0.01f, kPi, 0, 0);
}

D3DXMATRIX LeftGrip(const KNSkinMesh& m) {
  float dx = -m.gripOffset;
  if (m.leftGripReversed != 0) return Grip(dx, 0.01f, kPi, 0, 0);
  float dy = -0.01f, yaw = 0, pitch = 0;
  if (m.skinType == 6) dx *= 0.5f, yaw = -20 * kDegree;
  if (m.skinType == 9) dx *= 1.6f, dy = 0.03f;
  if (m.skinType == 1) yaw = -15 * kDegree, pitch = -10 * kDegree;
  return Grip(dx, dy, yaw, pitch, kPi);
}

void FeedTrail(KNEffectSWSwing& trail, SkinFrame& node, const D3DXMATRIX& hand, const KNSkinMesh& m) {
  node.combined = hand;
  std::copy(hand.Data(), hand.Data() + 16, trail.weaponMatrix);
  std::copy(m.root->local.Data(), m.root->local.Data() + 16, trail.rootMatrix);
  trail.boneId = node.id;
}

void RenderNode(SkinFrame& node) {
  KNSkinMesh& m = *node.owner;
  D3DXMATRIX world = node.combined;
  if (m.skinType < 19 && node.id == RightHandBone(m.skinType)) {
    world = RightGrip(m) * world;
    if (m.rightTrail != nullptr) FeedTrail(*m.rightTrail, node, world, m);
  } else if (m.skinType < 19 && node.id == LeftHandBone(m.skinType)) {
    world = LeftGrip(m) * world;
    if (m.leftTrail != nullptr) FeedTrail(*m.leftTrail, node, world, m);
  }
  g_RenderDevice->device->SetTransform(D3DTS_WORLD, &world);
  node.mesh->Render(0);
}

}  // namespace

void SkinFrame::Render() {
  if (mesh != nullptr && owner != nullptr && g_RenderDevice != nullptr) RenderNode(*this);
  if (nextSibling != nullptr) nextSibling->Render();
  if (firstChild != nullptr) firstChild->Render();
}
