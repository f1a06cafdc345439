// Drawing a frame tree: every part at its bone's matrix, weapons pushed into the hand's
// grip, the hand matrices handed to the weapon trails.
#include <cmath>
#include <vector>

#include "game/characters/KNHuman.h"
#include "game/effects/weapons/KNEffectSWSwing.h"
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

// The trail draws from the hand's matrix, puts the blade through the grip first and
// takes the weapon's value (its blade length factor) from the character holding it.
void FeedTrail(KNEffectSWSwing& trail, SkinFrame& node, const D3DXMATRIX& hand, const D3DXMATRIX& grip,
               const KNSkinMesh& m, int32_t KNHuman::*weaponValue) {
  node.combined = hand;
  trail.world = hand;
  std::copy(grip.Data(), grip.Data() + 16, trail.weaponMatrix);
  std::copy(m.root->local.Data(), m.root->local.Data() + 16, trail.rootMatrix);
  trail.boneId = node.id;
  if (const auto* human = dynamic_cast<const KNHuman*>(m.owner)) trail.ownerKindCode = human->*weaponValue;
}

// Skin types 0, 1, 2 and 4 draw the weapons of a character with the glow flag twice more
// at the hands: flat grey, then grown a little around the first.
bool GlowsAtHand(const KNSkinMesh& m, const SkinFrame& node) {
  if (m.skinType != 0 && m.skinType != 1 && m.skinType != 2 && m.skinType != 4) return false;
  const auto* human = dynamic_cast<const KNHuman*>(m.owner);
  if (human == nullptr || human->WeaponGlow == 0) return false;
  return node.id == RightHandBone(m.skinType) || node.id == LeftHandBone(m.skinType);
}

void DrawGlowPasses(SkinFrame& node, const D3DXMATRIX& hand) {
  KNSkinMesh& m = *node.owner;
  RenderDevice& device = *g_RenderDevice;
  if (m.blendFlag != 0) {
    device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCCOLOR);
    device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_DESTCOLOR);
  }
  D3DMATERIAL9 grey{};
  grey.Diffuse = grey.Ambient = grey.Specular = grey.Emissive = {0.5f, 0.5f, 0.5f, 0.5f};
  device.device->SetMaterial(&grey);
  device.device->SetTransform(D3DTS_WORLD, &hand);
  node.mesh->Render(1);
  device.device->SetMaterial(&grey);
  const float s = m.owner->scale + 0.05f;
  D3DXMATRIX grown;
  D3DXMatrixScaling(&grown, s, s, s);
  grown *= hand;
  device.device->SetTransform(D3DTS_WORLD, &grown);
  node.mesh->Render(1);
  if (m.blendFlag != 0) {
    device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  }
}

void RenderNode(SkinFrame& node) {
  KNSkinMesh& m = *node.owner;
  D3DXMATRIX world = node.combined;
  if (m.skinType < 19 && node.id == RightHandBone(m.skinType)) {
    const D3DXMATRIX grip = RightGrip(m);
    world = grip * world;
    if (m.rightTrail != nullptr) FeedTrail(*m.rightTrail, node, world, grip, m, &KNHuman::RightWeaponValue);
  } else if (m.skinType < 19 && node.id == LeftHandBone(m.skinType)) {
    const D3DXMATRIX grip = LeftGrip(m);
    world = grip * world;
    if (m.leftTrail != nullptr) FeedTrail(*m.leftTrail, node, world, grip, m, &KNHuman::LeftWeaponValue);
  }
  if (GlowsAtHand(m, node)) return DrawGlowPasses(node, world);
  g_RenderDevice->device->SetTransform(D3DTS_WORLD, &world);
  node.mesh->Render(0);
}

}  // namespace

void SkinFrame::Render() {
  // The order is this node, its later siblings, then the children of the last sibling back
  // to this node's own; siblings are walked in a loop so only the tree's depth costs stack.
  std::vector<SkinFrame*> row;
  for (SkinFrame* node = this; node != nullptr; node = node->nextSibling) {
    if (node->mesh != nullptr && node->owner != nullptr && g_RenderDevice != nullptr) RenderNode(*node);
    row.push_back(node);
  }
  for (auto node = row.rbegin(); node != row.rend(); ++node)
    if ((*node)->firstChild != nullptr) (*node)->firstChild->Render();
}
