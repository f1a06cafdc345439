// Drawing a ground item: the additive glowing models, the lit model with its material, and
// the shine of refined and badged items on texture stage 1.
#include "game/core/data/GameTables.h"
#include "game/effects/meshes/EffectMeshVertices.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/mesh/ListedTexture.h"
#include "game/world/items/ItemShine.h"
#include "game/world/items/KNItem.h"

namespace {

constexpr uint32_t kShineTextureLife = 5000;
constexpr int32_t kGlowModelTexture = 204;

// The vertex colours of the three glowing models 737, 738 and 739: gold, ice blue, ember.
constexpr uint32_t kGlowModelColours[3] = {0xFFFFD24A, 0xFF9AD0FF, 0xFFFF7A5A};

bool In(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// A shine texture number outside 0..511 leaves stage 1 with no texture, yet the stage operations
// are still set. The states stay on the device after the draw, so a call here has to be paired
// with UnbindShine.
void BindShine(RenderDevice& device, const ItemShine& shine) {
  const bool listed = In(shine.texture, 0, 511);
  device.SetTexture(1, listed ? UseListedTexture(true, shine.texture, kShineTextureLife) : nullptr);
  device.SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
  device.SetTextureStageState(0, D3DTSS_COLOROP, shine.stage0);
  // Written only for shines that ask for it. UnbindShine sets this argument back to D3DTA_CURRENT
  // in either case, which at stage 0 reads the diffuse colour as well.
  if (shine.dotWithDiffuse) device.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device.SetTextureStageState(1, D3DTSS_COLOROP, shine.stage1);
  device.SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device.SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
}

// Puts the stages back to plain texturing. Without it the next object drawn would pick up the
// shine texture and its colour operations.
void UnbindShine(RenderDevice& device) {
  device.SetTexture(1, nullptr);
  device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  device.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
}

}  // namespace

// Precondition: listMesh is 737..739, because it indexes the three-entry colour table directly. A
// missing mesh still returns 1 and leaves the device states untouched.
int KNItem::RenderAdditiveModel(int32_t listMesh) {
  RenderDevice* device = g_RenderDevice;
  KNMesh* mesh = g_MeshManager != nullptr ? g_MeshManager->GetMesh(static_cast<uint32_t>(listMesh), 1, kObjectMeshLife)
                                          : nullptr;
  if (mesh == nullptr) return 1;
  device->SetRenderState(D3DRS_LIGHTING, 0);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  // A destination factor of ONE adds the model to what is behind it, so it can only brighten the
  // picture.
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  // Mesh 738 gives index 1, the ice blue entry.
  RecolourEffectMesh(*mesh, kGlowModelColours[listMesh - 737]);
  // The shared mesh draws with the glow texture only here.
  const int32_t ownTexture = mesh->textureIndices[0];
  mesh->textureIndices[0] = kGlowModelTexture;
  mesh->RenderAt(x, height, z, angle, 0, 0, 0, 0);
  mesh->textureIndices[0] = ownTexture;
  // Only the destination factor and lighting are put back. Blending stays enabled with SRCALPHA as
  // source, so what follows starts from ordinary alpha blending.
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRS_LIGHTING, 1);
  return 1;
}

int KNItem::Render() {
  // The listed check must come before the g_ItemList lookup below, since the item number is used
  // there as an index without another test.
  if (type == -1 || !IsListedItem(ItemNumber()) || IsInViewRange() != 1) return 1;
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr || device->device == nullptr) return 1;
  const ItemListEntry& entry = g_ItemList[static_cast<size_t>(ItemNumber())];
  const int32_t listMesh = entry.MeshIndex;
  if (In(listMesh, 737, 739)) return RenderAdditiveModel(listMesh);
  // The tint goes into a copy. Writing it to the item's own material would darken the item further
  // with every frame.
  D3DMATERIAL9 drawn = material;
  if (refineLevel > 0) {
    // Green and blue lose more than red: a white diffuse of 1, 1, 1 becomes about 0.5, 0.42, 0.36.
    // Alpha is kept.
    drawn.Diffuse = {material.Diffuse.r * 0.5f, material.Diffuse.g / 2.4f, material.Diffuse.b / 2.8f, material.Diffuse.a};
    drawn.Specular = drawn.Diffuse;
  }
  device->device->SetMaterial(&drawn);
  KNMesh* mesh = Mesh();
  if (mesh == nullptr) return 1;
  const ItemPose pose = ItemPoseFor(ItemNumber(), itemGrade, listMesh, type);
  const int32_t variant = ItemTextureVariant(listMesh, entry.TextureIndex);
  // The plain path needs both conditions: an unrefined item with badgeCode 5 still goes on to the
  // shine below.
  if (refineLevel <= 0 && !In(badgeCode, 4, 8)) {
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    // Item 169 replaces its texture variant with -4, but only on this path; once refined it is
    // drawn with the usual variant.
    mesh->RenderAt(x, height + pose.lift, z, angle, pose.pitch, 0, 0, ItemNumber() == 169 ? -4 : variant);
    return 1;
  }
  BindShine(*device, ItemShineFor(badgeCode, refineLevel, device->lacksTextureOps != 0));
  mesh->RenderAt(x, height + pose.lift, z, angle, pose.pitch, 0, 1, variant);
  UnbindShine(*device);
  return 1;
}
