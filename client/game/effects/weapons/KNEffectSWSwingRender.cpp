// Drawing a weapon trail: the strip of the swing and the three spinning glow meshes a
// special attack leaves around the blade while the swing runs.
#include <algorithm>

#include "game/effects/meshes/EffectMeshVertices.h"
#include "game/effects/skills/SkillPieces.h"
#include "game/effects/weapons/KNEffectSWSwing.h"
#include "game/render/RenderDevice.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

struct GlowLayer {
  int32_t mesh;
  int r, g, b;
  float size;
  float spinDivisor;
  int32_t texture;  // -1: the mesh's own
};
constexpr GlowLayer kGlowLayers[] = {
    {10, 51, 34, 68, 0.2f, 1000, -1}, {19, 51, 51, 136, 0.3f, 100, -1}, {20, 0, 51, 136, 0.3f, -100, 201}};

// The glow's scale (across, across, along the blade) by glow mode.
D3DXVECTOR3 GlowScale(int mode, float size, float blade) {
  // Mode 1 takes the default case. Mode 5 has a fixed length of 0.5, so its glow does not grow
  // with the blade.
  switch (mode) {
    case 2: return {0.4f * size, 0.4f * size, 1.4f * blade};
    case 3: return {size, size, 8.5f * blade};
    case 4: return {size, size, 1.5f * blade};
    case 5: return {size, size, 0.5f};
    default: return {0.4f * size, 0.4f * size, 1.5f * blade};
  }
}

// The turn about the vertical axis by glow mode.
float GlowTurn(int mode, uint32_t now) {
  if (mode == 2 || mode == 3 || mode == 5) return 3 * kEffectPi / 2;
  // The angle runs from 0 to about -62.8 radians, close to ten whole turns, so the wrap at 6280 ms
  // shows no visible jump.
  if (mode == 4) return static_cast<float>(now % 6280) / -100.0f;
  return 0;
}

}  // namespace

int KNEffectSWSwing::Render() {
  // With neither a swing nor a glow this returns 1 before the owner is looked at, so an idle trail
  // never reports 0 for a missing model.
  if (swingStart == 0 && glowMode == 0) return 1;
  if (!HasVisibleOwner()) return 0;
  if (IsVisible() != 1) return 1;
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr || device->device == nullptr) return 0;
  // The strip's vertices are taken as world positions; a matrix left by an earlier draw would
  // displace them.
  const D3DMATRIX identity = D3DMATRIX::Identity();
  device->device->SetTransform(D3DTS_WORLD, &identity);
  BeginEffectQuads(*device, true, D3DCULL_NONE, kEffectFvf, UseEffectTexture(texture, kBillboardTextureLife));
  if (drawFlag == 1)
    device->device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, kSwingStripVertices - 2, strip, sizeof(EffectVertex));
  // The glow must follow the strip, since it replaces the world matrix, and must precede
  // RestoreQuadStates, since it sets no blend states of its own.
  if (glowMode != 0 && g_HideEffects == 0) DrawGlow(EffectClock());
  RestoreQuadStates(*device, true);
  return 1;
}

void KNEffectSWSwing::DrawGlow(uint32_t now) const {
  const float elapsed = static_cast<float>(now - swingStart);
  // The colours fade to black over five seconds in mode 2 and three in the others: in mode 1 at
  // 1500 ms the factor is 0.5, and red 51 becomes 25. The floor at 0 keeps the channels from
  // turning negative later on.
  const float fade = std::max(0.0f, 1 - elapsed / (glowMode == 2 ? 5000.0f : 3000.0f));
  const D3DXMATRIX place(world);
  D3DXMATRIX turn;
  D3DXMatrixRotationY(&turn, GlowTurn(glowMode, now));
  for (const GlowLayer& layer : kGlowLayers) {
    KNMesh* mesh = SkillMesh(layer.mesh, kSkillEffectTextures);
    if (mesh == nullptr) continue;
    const D3DXVECTOR3 s = GlowScale(glowMode, layer.size, bladeLength);
    D3DXMATRIX spin, scaling;
    D3DXMatrixRotationZ(&spin, static_cast<float>(now % 6280) / layer.spinDivisor);
    D3DXMatrixScaling(&scaling, s.x, s.y, s.z);
    RecolourEffectMesh(*mesh, PackArgb(0, static_cast<int>(static_cast<float>(layer.r) * fade),
                                       static_cast<int>(static_cast<float>(layer.g) * fade),
                                       static_cast<int>(static_cast<float>(layer.b) * fade)));
    if (layer.texture >= 0) mesh->textureIndices[0] = layer.texture;
    // Matrices apply from left to right: the mesh spins about its own long axis, is stretched,
    // turns about the vertical and only then moves to the weapon. Turning after placing would
    // swing it around the world's origin.
    const D3DXMATRIX m = spin * scaling * turn * place;
    g_RenderDevice->device->SetTransform(D3DTS_WORLD, &m);
    mesh->Draw(0, 0);
  }
}
