/*
 * Keeps the flag and colour that mesh drawers consult during the shadow-map pass, applies the flat
 * caster states through the global render device, and asks that device's shadow map about single
 * objects.
 */
#include "game/render/ShadowCasterPass.h"

#include "game/render/RenderDevice.h"
#include "game/render/shadow/ShadowMap.h"

int32_t g_ShadowCasterPass = 0;
uint32_t g_ShadowColor = 0xFF000000;

// Nothing is put back here, so these states stay in force until other code sets them.
void SetMeshRenderStates() {
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr) return;
  device->SetRenderState(D3DRS_TEXTUREFACTOR, g_ShadowColor);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  device->SetRenderState(D3DRS_FOGENABLE, 0);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
}

// Without a device or a shadow map the answer is false.
bool ShadowMapCastsFor(const KNObject* object) {
  const RenderDevice* device = g_RenderDevice;
  return device != nullptr && device->shadowMap != nullptr && device->shadowMap->CastsFor(object);
}
