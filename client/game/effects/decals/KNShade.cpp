/*
 * Keeps a grid of coloured vertices in memory and draws it as a ground decal. The constructor
 * allocates and indexes the grid once; SetPosition lays it out, FrameMove rewrites the vertex
 * colours, and Render decides whether RenderDecal runs. A shade whose grid could not be made stays
 * empty, with both arrays null and both counts 0. SetColor fills the channels that Fade scales, so
 * a shade with a life needs it first.
 */
#include "game/effects/decals/KNShade.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "game/core/Log.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/render/RenderDevice.h"
#include "game/render/ShadowCasterPass.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

constexpr uint32_t kZoneShadowColour = 0xA0A0A0A0;  // endless shadows in zone type 3

}  // namespace

KNShade::KNShade(int32_t cells, int32_t texture_, float) : texture(texture_) {
  additiveBlend = 0;
  enabled = 1;
  gridCells = std::max(cells, 2);
  if (g_TimerManager != nullptr) start = EffectClock();
  if (gridCells > kMaxGridCells) {
    LogPrintf("KNShade: %d cells per side is more than 16-bit indices reach\n", gridCells);
    return;
  }
  const int n = gridCells;
  // Vertices and indices exist together or not at all, so elsewhere a test of the vertices is
  // enough. With n = 3 there are 16 vertices and 54 indices; with 255 the last vertex is number
  // 65535, the highest that 16 bits hold.
  indices.reset(new (std::nothrow) uint16_t[static_cast<size_t>(6 * n * n)]);
  if (!indices) return;
  vertices.reset(new (std::nothrow) EffectVertex[static_cast<size_t>((n + 1) * (n + 1))]());
  if (!vertices) {
    indices.reset();
    return;
  }
  vertexCount = (n + 1) * (n + 1);
  indexCount = 6 * n * n;
  uint16_t* out = indices.get();
  for (int j = 0; j < n; ++j)
    for (int k = 0; k < n; ++k) {
      // a and b are neighbours in row j, c and d the same columns in row j + 1. For n = 2 the
      // first cell has 0, 1, 3 and 4 and gives the triangles 0 3 1 and 3 4 1.
      const auto a = static_cast<uint16_t>(VertexIndex(j, k)), b = static_cast<uint16_t>(a + 1);
      const auto c = static_cast<uint16_t>(VertexIndex(j + 1, k)), d = static_cast<uint16_t>(c + 1);
      for (uint16_t i : {a, c, b, c, d, b}) *out++ = i;
    }
  SetAllColours(0xFFFFFFFF);
}

KNShade::~KNShade() {
  // A billboard that carries this shade must not reach it once it is gone.
  if (owner != nullptr) owner->ForgetShade(this);
}

void KNShade::SetAllColours(uint32_t argb) {
  for (int i = 0; i < vertexCount; ++i) vertices[i].colour = argb;
}

void KNShade::SetColor(uint32_t argb) {
  if (!vertices) return;
  SetAllColours(argb);
  SplitArgb(argb, channels);
}

int KNShade::FrameMove(uint32_t) {
  if (!vertices) return 0;
  const uint32_t now = EffectClock();
  if (life != 0 && now - start > static_cast<uint32_t>(life)) MarkRemoved(this);  // still faded this frame
  if (life != 0)
    Fade(now);
  else if (additiveBlend == 0)
    SetAllColours(g_ZoneType == 3 ? kZoneShadowColour : 0xFFFFFFFF);  // endless shadows ignore SetColor
  return 1;
}

// The angle runs from 0 to pi over the life. At 250 of 1000 ms curve 1 gives sin(pi/4) = 0.71 on
// its way up to 1 and back to 0; the other gives cos(pi/8) = 0.92 on its way from 1 down to 0.
// fabs keeps the factor positive in the last frame, when the age has passed the life.
void KNShade::Fade(uint32_t now) {
  const float a = static_cast<float>(now - start) / static_cast<float>(life) * kEffectPi;
  const float f = fadeCurve == 1 ? std::fabs(std::sin(a)) : std::fabs(std::cos(a / 2));
  SetAllColours(ScaleArgb(channels, f, alphaOnly == 1));
  const int n = gridCells;
  if (n > 2)  // the far corner stays clear
    for (int i : {VertexIndex(n, n), VertexIndex(n, n - 1), VertexIndex(n - 1, n)}) vertices[i].colour = 0;
}

int KNShade::IsVisible() {
  if (enabled == 0) return 0;
  scale = static_cast<float>(gridCells) / 2;
  return KNEffect::IsVisible();
}

int KNShade::Render() {
  if (g_HideScenery != 0) return 0;
  // Blob shadows stay when effects are hidden.
  if (g_HideEffects != 0 && shadow == 0) return 0;
  if (shadow == 1) {
    if (g_ShadowLevel <= 0) return 1;
    if (g_ShadowLevel >= 2 && ShadowMapCastsFor(caster)) return 1;  // the caster has a real shadow
  }
  if (IsVisible() == 1) RenderDecal();
  return 1;
}

void KNShade::RenderDecal() {
  RenderDevice* device = g_RenderDevice;
  if (!indices || !vertices || device == nullptr || device->device == nullptr) return;
  IDirect3DDevice9& d3d = *device->device;
  const D3DMATRIX identity = D3DMATRIX::Identity();
  // SetPosition stores world coordinates in the vertices, so the world matrix must be the
  // identity.
  d3d.SetTransform(D3DTS_WORLD, &identity);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_ALPHAREF, device->AdapterAlphaRef());
  if (additiveBlend == 1) {
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    // The source alpha comes from the texture alone here, so vertex alpha has no effect and the
    // fade shows through the colour channels.
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetRenderState(D3DRS_FOGENABLE, 0);
  } else {
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    device->SetRenderState(D3DRS_FOGENABLE, device->fogEnabled != 0 ? 1 : 0);
  }
  struct StageValue {
    uint32_t stage;
    D3DTEXTURESTAGESTATETYPE type;
    uint32_t value;
    uint32_t saved;
  };
  StageValue block[] = {
      {0, D3DTSS_COLOROP, D3DTOP_MODULATE, 0},     {0, D3DTSS_COLORARG1, D3DTA_TEXTURE, 0},
      {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE, 0},     {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE, 0},
      {0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE, 0},     {0, D3DTSS_TEXCOORDINDEX, 0, 0},
      {0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE, 0},
      {1, D3DTSS_COLOROP, D3DTOP_DISABLE, 0},      {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE, 0},
  };
  for (StageValue& s : block) {
    // The old value is read before it is overwritten, so that the loop after the draw can put it
    // back.
    d3d.GetTextureStageState(s.stage, s.type, &s.saved);
    device->SetTextureStageState(s.stage, s.type, s.value);
  }
  device->SetRenderState(D3DRS_LIGHTING, 0);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
  // Without depth writes, overlapping decals don't hide one another.
  device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  d3d.SetFVF(kEffectFvf);
  device->SetTexture(0, UseEffectTexture(texture, kDecalTextureLife));
  const auto n = static_cast<uint32_t>(gridCells);
  d3d.DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<uint32_t>(vertexCount), 2 * n * n, indices.get(),
                             D3DFMT_INDEX16, vertices.get(), sizeof(EffectVertex));
  for (const StageValue& s : block) device->SetTextureStageState(s.stage, s.type, s.saved);
  // These go back to fixed values; unlike the block above they are not read beforehand.
  device->SetRenderState(D3DRS_LIGHTING, 1);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
}
