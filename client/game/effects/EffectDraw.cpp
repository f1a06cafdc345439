/*
 * Gives the effects their common drawing steps: texture lookup, colour arithmetic, and render
 * states set before a draw and put back after it. A quad effect calls BeginEffectQuads, then
 * DrawQuadFan, then RestoreQuadStates with the same `additive` value, since the restore undoes
 * just what that blending changed.
 */
#include "game/effects/EffectDraw.h"

#include <algorithm>

#include "game/render/RenderDevice.h"
#include "game/render/texture/TextureManager.h"

IDirect3DTexture9* UseEffectTexture(int index, uint32_t timeToLive) {
  TextureManager* textures = g_TextureManager;
  if (textures == nullptr) return nullptr;
  return textures->UseTexture(TextureList::Effect, index, timeToLive);
}

// Without a texture manager or an entry the answer is false, so "empty" means a known entry with
// no file name.
bool IsEffectTextureEmpty(int index) {
  TextureManager* textures = g_TextureManager;
  if (textures == nullptr) return false;
  const TextureListEntry* entry = textures->Entry(TextureList::Effect, index);
  return entry != nullptr && entry->fileName[0] == '\0';
}

void SplitArgb(uint32_t argb, int32_t channels[4]) {
  // The shift runs 24, 16, 8, 0: 0x80FF4020 gives 128, 255, 64, 32.
  for (int i = 0; i < 4; ++i) channels[i] = static_cast<int32_t>(argb >> (24 - 8 * i) & 0xFF);
}

// `modulo` must not be 0, as it is the divisor.
uint32_t InstancePhase(const void* instance, uint32_t modulo) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(instance) % modulo);
}

uint32_t PackArgb(int a, int r, int g, int b) {
  // Clamping keeps a channel from spilling into its neighbour: 300 becomes 255 and -5 becomes 0.
  auto byte = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
  return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

uint32_t ScaleArgb(const int32_t channels[4], float f, bool alphaOnly) {
  // The cast drops the fraction, so 255 at 0.5 gives 127; a factor above 1 saturates in PackArgb.
  auto scaled = [f](int32_t v) { return static_cast<int>(static_cast<float>(v) * f); };
  if (alphaOnly) return PackArgb(scaled(channels[0]), channels[1], channels[2], channels[3]);
  return PackArgb(scaled(channels[0]), scaled(channels[1]), scaled(channels[2]), scaled(channels[3]));
}

void SetEffectBlendStates(RenderDevice& device, bool additive, D3DCULL cull, bool stageAlpha) {
  device.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device.SetRenderState(D3DRS_DESTBLEND, additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
  if (stageAlpha) device.SetTextureStageState(0, D3DTSS_ALPHAOP, additive ? D3DTOP_SELECTARG1 : D3DTOP_MODULATE);
  device.SetRenderState(D3DRS_FOGENABLE, 0);
  device.SetRenderState(D3DRS_LIGHTING, 0);
  device.SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
  device.SetRenderState(D3DRS_ALPHATESTENABLE, 0);
  // With depth writes off, overlapping transparent surfaces do not cut each other out.
  device.SetRenderState(D3DRS_ZWRITEENABLE, 0);
  device.SetRenderState(D3DRS_CULLMODE, cull);
}

// Alpha blending, fog, the destination blend and stage 0's alpha operation are left as the effect
// set them; RestoreQuadStates handles the last two for quads.
void RestoreSceneStates(RenderDevice& device) {
  device.SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  device.SetRenderState(D3DRS_LIGHTING, 1);
  device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device.SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  device.SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  device.SetRenderState(D3DRS_ZWRITEENABLE, 1);
}

void RestoreQuadStates(RenderDevice& device, bool additive) {
  RestoreSceneStates(device);
  // One branch is enough: alpha blending already uses the inverse source alpha, and additive
  // blending already selects the first alpha argument.
  if (additive)
    device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  else
    device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
}

void BeginEffectQuads(RenderDevice& device, bool additive, D3DCULL cull, uint32_t fvf, IDirect3DTexture9* texture) {
  SetEffectBlendStates(device, additive, cull);
  device.device->SetFVF(fvf);
  device.SetTexture(0, texture);
}

bool DrawQuadFan(RenderDevice& device, const void* vertices, uint32_t stride) {
  // The fan forms triangles 0-1-2 and 0-2-3, so the vertices must go round the quad's edge in
  // order.
  return SUCCEEDED(device.device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, vertices, stride));
}
