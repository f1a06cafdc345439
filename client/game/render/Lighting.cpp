// The device's drawing set-ups: the lit, fogged world with the day cycle of the server
// clock, and the unlit set-ups for textured geometry, text and 2-D drawing.
#include <cmath>

#include "game/render/RenderDevice.h"
#include "platform/d3d9/DeviceState.h"

// Rewritten by each SetWorldLighting call. The starting value is (1, -1, -1) brought to unit
// length.
float g_SunDirection[3] = {0.57735f, -0.57735f, -0.57735f};

namespace {

constexpr uint32_t kDayMs = 6000000, kCycleMs = 7200000, kNightMs = 1200000;
constexpr float kDegree = 0.017453292f, kPi = 3.1415927f;

// The direction sunlight (and moonlight) travels at a server time.
void SunAt(uint32_t serverTime, float out[3]) {
  // The cycle is 100 minutes of day followed by 20 of night. Time 7800000 wraps to 600000, a tenth
  // of the way through the day.
  const uint32_t t = serverTime % kCycleMs;
  float azimuth, elevation;
  if (t < kDayMs) {
    const float f = static_cast<float>(t) / static_cast<float>(kDayMs);
    // The day sweeps the azimuth from 45 to 225 degrees, while the elevation climbs from 15 to 60
    // at the middle and returns to 15.
    azimuth = (f - 0.5f) * 180.0f + 135.0f;
    elevation = std::sin(f * kPi) * 45.0f + 15.0f;
  } else {
    const float f = static_cast<float>(t - kDayMs) / static_cast<float>(kNightMs);
    // Night carries on from 225 to 405 degrees, which equals 45, and also starts and ends at an
    // elevation of 15. The light therefore does not jump at dusk or at dawn; changing one branch's
    // end points means changing the other's.
    azimuth = f * 180.0f + 225.0f;
    elevation = std::sin(f * kPi) * 30.0f + 15.0f;
  }
  azimuth *= kDegree;
  elevation *= kDegree;
  // Negated because the light travels from the sky to the ground. The elevation stays between 15
  // and 60 degrees, so y is below zero at every time.
  float d[3] = {-std::cos(azimuth) * std::cos(elevation), -std::sin(elevation),
                -std::sin(azimuth) * std::cos(elevation)};
  const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (length < 1e-8f) {
    d[0] = 0;
    d[1] = -1;
    d[2] = 0;
  } else {
    for (float& c : d) c /= length;
  }
  for (int i = 0; i < 3; ++i) out[i] = d[i];
}

D3DCOLORVALUE Colour(const float c[4]) { return {c[0], c[1], c[2], c[3]}; }

}  // namespace

uint32_t RenderDevice::AdapterAlphaRef() const {
  const bool deep = bitsPerPixel == 32;
  if (vendorClass == 1) return deep ? 0xFF000000 : 0xF000;
  return deep ? 221 : 13;
}

// Sets up the lights first, then the shader constant, render states, fog and texture stages. A
// light the device refuses ends the call with 0 before any of the states are touched.
int RenderDevice::SetWorldLighting() {
  lastViewRange = GetViewRange();
  // Skips 0 when the counter wraps, so a finished call does not leave it at 0.
  if (++worldLightingCount == 0) worldLightingCount = 1;

  // The colours are loaded afresh on each call because a blackout below wipes those of light 0.
  lights[0].Diffuse = lights[0].Specular = Colour(sunLightColour);
  lights[1].Diffuse = lights[1].Specular = Colour(secondLightColour);
  blackedOutThisFrame = false;
  // A request is used up by reading it: the sun goes dark for this set-up, and the next call
  // lights it again unless the request was raised anew. Values other than 1 are cleared without
  // effect.
  if (frame.fieldScene && frame.sunOffRequest) {
    blackedOutThisFrame = *frame.sunOffRequest == 1;
    if (blackedOutThisFrame) lights[0].Diffuse = lights[0].Specular = D3DCOLORVALUE{};
    *frame.sunOffRequest = 0;
  }
  const bool dayCycle =
      (g_ZoneType == 0 || g_ZoneType == 3 || g_ZoneType == 4) && frame.fieldScene && frame.hasClock;
  if (dayCycle) {
    SunAt(frame.serverTime, g_SunDirection);
    lights[0].Direction = {g_SunDirection[0], g_SunDirection[1], g_SunDirection[2]};
  } else {
    g_SunDirection[0] = 0.57735f;
    g_SunDirection[1] = -0.57735f;
    g_SunDirection[2] = -0.57735f;
    // Same direction as the global but not at unit length, and the shader constant below is built
    // from this one, so its parts are 1 where the global holds 0.577.
    lights[0].Direction = {1.0f, -1.0f, -1.0f};
  }
  lights[1].Direction = {0.0f, 0.0f, 1.0f};
  for (uint32_t i = 0; i < 2; ++i) {
    lights[i].Type = D3DLIGHT_DIRECTIONAL;
    if (FAILED(device->SetLight(i, &lights[i])) || FAILED(device->LightEnable(i, 1))) return 0;
  }
  float c1[4] = {0.0f, 0.5f, 0.0f, 0.0f};
  const D3DVECTOR& sun = lights[0].Direction;
  // With the fixed sun, zones 0 and 4 get (-1, 0.5, -1, 0). The others mix in the view direction:
  // looking along (0, 0, 1) gives (-1, 0.5, -0.3, 0).
  if (g_ZoneType == 0 || g_ZoneType == 4) {
    c1[0] = -sun.x;
    c1[2] = sun.z;
  } else {
    c1[0] = frame.viewDirection[0] - sun.x;
    c1[2] = sun.z + frame.viewDirection[2] - 0.3f;
  }
  device->SetVertexShaderConstantF(1, c1, 1);

  SetRenderState(D3DRS_ALPHAREF, AdapterAlphaRef());
  SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  SetRenderState(D3DRS_AMBIENT, 0x33FFFFFF);
  SetRenderState(D3DRS_ZENABLE, 1);
  SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  SetRenderState(D3DRS_ZWRITEENABLE, 1);
  SetRenderState(D3DRS_LIGHTING, 1);
  SetRenderState(D3DRS_SPECULARENABLE, 0);
  SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
  SetRenderState(D3DRS_COLORVERTEX, 1);
  SetRenderState(D3DRS_NORMALIZENORMALS, 1);
  SetRenderState(D3DRS_DITHERENABLE, 1);
  // The source colour is added in full and only the background is weighted by alpha, so it suits
  // colours already multiplied by their alpha.
  SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  SetRenderState(D3DRS_FOGENABLE, static_cast<uint32_t>(fogEnabled));
  SetRenderState(D3DRS_RANGEFOGENABLE, 0);
  SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, 1);

  // Clearing to the fog colour lets fully fogged geometry melt into the background.
  clearColour = fogColour;
  const float s = g_ViewDistanceScale, d = frame.cameraDistance;
  const float limit = std::max(s, 1.0f) * g_BaseViewRange * 0.98f;
  const float endDistance = d + fogEndBase - 15.0f;
  float fogEnd = endDistance * s;
  // A scale above 1 pushes the fog out, but no further than 98 percent of the scaled view range
  // and no nearer than the unscaled distance. With an end distance of 100, a scale of 2 and a base
  // range of 90, 200 is cut to 176.4. Scales of 1 or less skip the clamp.
  if (s > 1.0f) fogEnd = std::max(std::min(fogEnd, limit), endDistance);
  const float startDistance = d + fogStartBase - 8.0f;
  float fogStart = startDistance * s;
  if (s > 1.0f) fogStart = std::max(std::min(fogStart, limit), startDistance);
  // The two ends are clamped separately, and linear fog needs its start no further away than its
  // end.
  fogStart = std::min(fogEnd, fogStart);
  SetRenderState(D3DRS_FOGCOLOR, fogColour);
  SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
  // Render states are 32-bit integers, so the float is handed over as its bit pattern; a plain
  // cast would turn it into a different distance.
  SetRenderState(D3DRS_FOGSTART, d3d9::FloatBits(fogStart));
  SetRenderState(D3DRS_FOGEND, d3d9::FloatBits(fogEnd));
  SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
  SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR1);

  // A setting of 0 or 1 falls back to linear filtering and leaves the maximum anisotropy unset.
  const bool anisotropic = g_Anisotropy >= 2;
  const uint32_t minFilter = anisotropic ? D3DTEXF_ANISOTROPIC : D3DTEXF_LINEAR;
  // Stage 0 modulates the base texture by the lit colour; stage 1 (the detail layer) stays
  // off until a drawer enables it. Both sample their own coordinate set.
  auto setStage = [&](uint32_t stage, uint32_t colorOp, uint32_t colorArg2, uint32_t mipFilter) {
    SetTextureStageState(stage, D3DTSS_COLOROP, colorOp);
    SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetTextureStageState(stage, D3DTSS_COLORARG2, colorArg2);
    // Alpha comes from the texture alone, so the lit or vertex alpha does not affect the alpha
    // test or the blending here.
    SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    SetTextureStageState(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    SetTextureStageState(stage, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, stage);
    SetSamplerState(stage, D3DSAMP_MINFILTER, minFilter);
    SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    SetSamplerState(stage, D3DSAMP_MIPFILTER, mipFilter);
    if (anisotropic)
      SetSamplerState(stage, D3DSAMP_MAXANISOTROPY, static_cast<uint32_t>(g_Anisotropy));
  };
  setStage(0, D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTEXF_LINEAR);
  setStage(1, D3DTOP_DISABLE, D3DTA_CURRENT, D3DTEXF_NONE);
  SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
  return 1;
}

// Each mode writes just its own list of states and the rest carry over from earlier drawing. Modes
// 2 and 3, for example, leave D3DRS_LIGHTING as they find it. Mode 1 is the one that can return 0.
int RenderDevice::SetLighting(int mode) {
  switch (mode) {
    case 1: return SetWorldLighting();
    case 0:
      SetRenderState(D3DRS_ZENABLE, 0);
      SetRenderState(D3DRS_FOGENABLE, 0);
      SetRenderState(D3DRS_LIGHTING, 0);
      SetRenderState(D3DRS_SPECULARENABLE, 1);
      SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
      SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
      SetRenderState(D3DRS_AMBIENT, 0x00AAAAAA);
      SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      SetRenderState(D3DRS_DESTBLEND, D3DBLEND_DESTALPHA);
      SetRenderState(D3DRS_COLORVERTEX, 1);
      SetRenderState(D3DRS_DITHERENABLE, 1);
      SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
      // Shows the texture colour as it is; the vertex colour plays no part in this stage.
      SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
      SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
      SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
      SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
      SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
      SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
      SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
      SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
      SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
      SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
      // Vertices drawn after this must hold a position, a diffuse colour and one texture
      // coordinate set, in that order.
      device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
      return 1;
    case 2:
    case 3: {
      // The two modes share everything but this: 2 blends by alpha and samples the nearest texel,
      // 3 draws without blending and filters linearly.
      const bool blended = mode == 2;
      SetRenderState(D3DRS_ZENABLE, 0);
      SetRenderState(D3DRS_ALPHABLENDENABLE, blended ? 1 : 0);
      SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
      SetRenderState(D3DRS_ALPHATESTENABLE, 1);
      // Drops pixels with an alpha below 8 of 255, in mode 3 as well, where the test is what cuts
      // out transparent parts.
      SetRenderState(D3DRS_ALPHAREF, 8);
      SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
      SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
      SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
      SetRenderState(D3DRS_STENCILENABLE, 0);
      SetRenderState(D3DRS_CLIPPING, 1);
      SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, 0);
      SetRenderState(D3DRS_ANTIALIASEDLINEENABLE, 0);
      SetRenderState(D3DRS_VERTEXBLEND, 0);
      SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, 0);
      SetRenderState(D3DRS_FOGENABLE, 0);
      // Texture and vertex colour are multiplied, for alpha too. A white text texture thus comes
      // out in the colour of its vertices, with the glyph's own alpha.
      SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
      SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
      SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
      SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
      SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
      SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
      const uint32_t filter = blended ? D3DTEXF_POINT : D3DTEXF_LINEAR;
      SetSamplerState(0, D3DSAMP_MINFILTER, filter);
      SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
      SetSamplerState(0, D3DSAMP_MIPFILTER, filter);
      SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
      // A texture transform left on by earlier drawing would shift the coordinates.
      SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, 0);
      SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
      SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
      return 1;
    }
    // An unknown mode changes nothing and still reports success.
    default: return 1;
  }
}
