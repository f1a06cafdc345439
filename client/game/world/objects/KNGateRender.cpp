// Drawing a gate: its leaves by kind, each turned, shifted along the gate's own axis and
// placed; meshes with an opaque first texture get a second stage of effect texture 6.
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/mesh/ListedTexture.h"
#include "game/world/objects/KNGate.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr uint32_t kDetailTextureLife = 5000;

// Negative mesh numbers are turned away before the cast, which would make them huge indices.
KNMesh* LeafMesh(int32_t index) {
  return g_MeshManager != nullptr && index >= 0 ? g_MeshManager->GetMesh(static_cast<uint32_t>(index), 0, kObjectMeshLife)
                                                : nullptr;
}

// Meshes whose first model texture is named "N..." take the detail texture on stage 1.
bool TakesDetail(const KNMesh& mesh) {
  if (g_TextureManager == nullptr || mesh.subsetCount == 0) return false;
  const TextureListEntry* entry = g_TextureManager->Entry(TextureList::Model, mesh.textureIndices[0]);
  return entry != nullptr && entry->fileName[0] == 'N';
}

}  // namespace

// Needs a valid g_RenderDevice, which Render has checked.
bool KNGate::DrawLeaf(int32_t index, float yaw, float pitch, float shift, float px, float pheight, float pz) {
  KNMesh* mesh = LeafMesh(index);
  if (mesh == nullptr) return false;
  D3DXMATRIX leaf, along, turn, place;
  D3DXMatrixRotationYawPitchRoll(&leaf, yaw, pitch, 0);
  D3DXMatrixTranslation(&along, shift, 0, 0);
  D3DXMatrixRotationY(&turn, angle);
  D3DXMatrixTranslation(&place, px, pheight, pz);
  // D3DX matrices apply from left to right: the leaf turns about its own origin, slides along x,
  // turns with the gate and is then placed. Sliding after the gate's turn would move it along the
  // world's x axis instead.
  const D3DXMATRIX world = leaf * along * turn * place;
  g_RenderDevice->device->SetTransform(D3DTS_WORLD, &world);
  mesh->Draw(0, 0);
  return true;
}

// The result tells Render whether the meshes were there; any nonzero value counts as drawn.
int KNGate::DrawLeaves() {
  if (gateKind == kDoubleSwing) {
    float k = baseMesh == 136 ? 0.2f : baseMesh == 1749 ? 0.75f : 0.0f;
    if (gateItem == 773 || gateItem == 800) k = 0.61f;
    // The leaves swing as mirror images: one yaw runs from pi down to pi/2, the other from 0 up to
    // pi/2. With mesh 136, k is 0.2 and leafOffset 1.1, so the shifts are 1.3 and -2.0. If the
    // first leaf's mesh is missing, the second is not attempted.
    return DrawLeaf(leafMesh, kPi - openAmount, -kPi / 2, k + leafOffset, x, height, z) &&
           DrawLeaf(baseMesh, openAmount, -kPi / 2, k - 2 * leafOffset, x, height, z);
  }
  if (gateKind == kSinking) {
    // Draws nothing but reports success, so Render does not take it for a missing mesh.
    if (baseMesh == 2784) return true;
    if (baseMesh >= 989 && baseMesh <= 992) {
      // Lowered by the same openAmount as the leaf, so the lamp's glow sinks with it.
      if (KNEffectBillBoard2* glow = gateGlow.get()) glow->heightOffset = 0.2f - openAmount;
      return DrawLeaf(leafMesh, kPi, -kPi / 2, leafOffset, x - 1.2f, height - openAmount - 0.9f, z);
    }
    return DrawLeaf(leafMesh, kPi, -kPi / 2, leafOffset, x, height - openAmount, z + 1.2f);
  }
  // The same amount that lowers a sinking leaf is added here to raise this one.
  return DrawLeaf(leafMesh, kPi, -kPi / 2, leafOffset, x + 0.3f, height + openAmount, z + 1.2f);
}

int KNGate::Render() {
  if (ItemNumber() == 359) return 1;
  RenderDevice* device = g_RenderDevice;
  if (device != nullptr && device->device != nullptr && IsInViewRange() == 1) {
    device->device->SetMaterial(&material);
    if (ItemNumber() >= 3145 && ItemNumber() <= 3149) return KNItem::Render();
    KNMesh* mesh = LeafMesh(leafMesh);
    if (mesh == nullptr) return 0;
    if (TakesDetail(*mesh)) {
      device->SetTexture(1, UseListedTexture(true, 6, kDetailTextureLife));
      // The detail texture reuses the first coordinate set. Stage 1 is given its own set again
      // after the draw.
      device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
      device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    }
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    const bool drawn = DrawLeaves() != 0;
    // Reset before the result is tested, so a missing leaf cannot leave the detail stage active
    // for later objects.
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    if (!drawn) return 0;
  }
  // Runs for gates out of view too, so a distant gate does not stay under the cursor.
  if (g_CurrentScene != nullptr && g_CurrentScene->CursorObject == this && FarFromPlayer())
    g_CurrentScene->CursorObject = nullptr;
  return 1;
}
