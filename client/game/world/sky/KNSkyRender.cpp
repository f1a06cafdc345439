// Drawing the sky dome around the eye, cross-fading to the target sky during a change,
// and the stars, moon and glow at night.
#include <numbers>

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/texture/TextureManager.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNCamera.h"
#include "game/world/sky/KNSky.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

constexpr uint32_t kSkyTextureLife = 5000;
constexpr int32_t kOvercastTexture = 68;

D3DCOLORVALUE Grey(float v, float a) { return {v, v, v, a}; }

}  // namespace

// Returns 0 when no dome was drawn and 1 once it was, even if the stars are then left out. The
// dome goes first with fog and lighting off, and those states are put back before the billboards
// draw.
int KNSky::Render() {
  if (g_HideScenery != 0) return 0;
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr || device->device == nullptr) return 0;
  const KNScene* current = g_CurrentScene;
  const bool selectChar = current != nullptr && current->Kind == kKindSelectChar;
  if (!(g_ZoneType == 0 || g_ZoneType == 3 || g_ZoneType == 4) || selectChar) {
    // Even without a dome these two states are set, so whatever draws next gets plain modulation
    // and linear vertex fog.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    return 0;
  }
  KNMesh* mesh = Dome();
  KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
  if (mesh == nullptr || camera == nullptr) return 0;
  D3DMATERIAL9 material{};
  material.Diffuse = material.Ambient = Grey(0.69f, 0);
  material.Emissive = Grey(0.3f, 0);
  device->device->SetMaterial(&material);

  D3DXMATRIX rotation, scaling, translation;
  // Pitch is applied before yaw, so the quarter turn tips the mesh over first and `angle` then
  // spins it about the upright axis.
  D3DXMatrixRotationYawPitchRoll(&rotation, angle, -std::numbers::pi_v<float> / 2, 0);
  D3DXMatrixScaling(&scaling, scale, scale * 0.5f, scale);
  // Follows the eye in x and z only: moving across the field brings the rim no closer, while the
  // dome keeps its own height.
  D3DXMatrixTranslation(&translation, camera->eye[0], height + 1, camera->eye[2]);
  // Row vectors apply these factors from left to right. Translation has to come last, or the
  // scaling would also stretch the distance to the eye.
  const D3DXMATRIX world = rotation * D3DXMATRIX(device->world) * scaling * translation;
  device->device->SetTransform(D3DTS_WORLD, &world);

  device->SetRenderState(D3DRS_LIGHTING, 0);
  device->SetRenderState(D3DRS_FOGENABLE, 0);
  // Adds texture and vertex colour and subtracts one half: a vertex grey of 0x80 leaves the
  // texture almost unchanged, lighter values brighten it and darker ones dim it.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADDSIGNED);
  device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
  if (skyState >= 10 && g_TextureManager != nullptr) {
    device->SetTexture(1, g_TextureManager->UseTexture(TextureList::Effect, targetTexture, kSkyTextureLife));
    // Vertex alpha is the mix: 0 keeps the current sky, 255 shows the target alone, and 64 takes
    // about a quarter of the target.
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_BLENDDIFFUSEALPHA);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
  } else {
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  }
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  mesh->Draw(0, 0);

  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetTexture(1, nullptr);
  // Fog returns to the device's recorded setting, since the scene may be running without it.
  device->SetRenderState(D3DRS_FOGENABLE, device->fogEnabled != 0);
  device->SetRenderState(D3DRS_LIGHTING, 1);
  if (targetTexture == kOvercastTexture || mesh->textureIndices[0] == kOvercastTexture || starVisibility <= 0) return 1;
  for (KNEffectBillBoard* star : stars) star->Render();
  moon->Render();
  moonGlow->Render();
  return 1;
}
