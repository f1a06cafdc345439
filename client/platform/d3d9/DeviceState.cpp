/*
 * Gives a device its starting state values and converts between floats and the 32-bit words that
 * render states are stored in. SetDefaults clears each state table first and then writes the
 * listed entries, so a state that is not listed reads as zero. Resource pointers, the viewport and
 * the scissor rectangle keep what they had, so whoever resets a device has to deal with those
 * separately.
 */
#include "platform/d3d9/DeviceState.h"

#include <cstring>

namespace d3d9 {

float StateFloat(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Copying the bytes keeps the exact bit pattern without breaking aliasing rules, so StateFloat
// returns the same float. For example, 1.0f becomes 0x3F800000, where a numeric conversion would
// give 1.
uint32_t FloatBits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

void DeviceState::SetDefaults(bool autoDepth) {
  renderStates.fill(0);
  auto rs = [this](uint32_t state, uint32_t value) { renderStates[state] = value; };
  // Depth testing starts on only when the device came with an automatic depth buffer to test
  // against.
  rs(D3DRS_ZENABLE, autoDepth ? 1 : 0);
  rs(D3DRS_FILLMODE, D3DFILL_SOLID);
  rs(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
  rs(D3DRS_ZWRITEENABLE, 1);
  rs(D3DRS_LASTPIXEL, 1);
  rs(D3DRS_SRCBLEND, D3DBLEND_ONE);
  rs(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  rs(D3DRS_CULLMODE, D3DCULL_CCW);
  rs(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  rs(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
  rs(D3DRS_FOGEND, FloatBits(1.0f));
  rs(D3DRS_FOGDENSITY, FloatBits(1.0f));
  rs(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
  rs(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
  rs(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
  rs(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
  rs(D3DRS_STENCILMASK, 0xFFFFFFFF);
  rs(D3DRS_STENCILWRITEMASK, 0xFFFFFFFF);
  rs(D3DRS_TEXTUREFACTOR, 0xFFFFFFFF);
  rs(D3DRS_CLIPPING, 1);
  rs(D3DRS_LIGHTING, 1);
  rs(D3DRS_COLORVERTEX, 1);
  rs(D3DRS_LOCALVIEWER, 1);
  rs(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
  rs(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2);
  rs(D3DRS_POINTSIZE, FloatBits(1.0f));
  rs(D3DRS_POINTSIZE_MIN, FloatBits(1.0f));
  rs(D3DRS_POINTSCALE_A, FloatBits(1.0f));
  rs(D3DRS_MULTISAMPLEANTIALIAS, 1);
  rs(D3DRS_MULTISAMPLEMASK, 0xFFFFFFFF);
  rs(D3DRS_POINTSIZE_MAX, FloatBits(64.0f));
  rs(D3DRS_COLORWRITEENABLE, 0x0F);
  rs(D3DRS_BLENDOP, D3DBLENDOP_ADD);
  rs(D3DRS_BLENDFACTOR, 0xFFFFFFFF);
  rs(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
  rs(D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO);
  rs(D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD);

  for (uint32_t stage = 0; stage < kTextureStageCount; ++stage) {
    auto& s = stageStates[stage];
    s.fill(0);
    // Texture stages run in order until one has its colour operation disabled, so by default stage
    // 0 alone takes effect.
    s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    // Each stage reads the coordinate set of its own number: stage 2 uses set 2.
    s[D3DTSS_TEXCOORDINDEX] = stage;
    s[D3DTSS_COLORARG0] = D3DTA_CURRENT;
    s[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
    s[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    textureTransforms[stage] = D3DMATRIX::Identity();
  }
  for (auto& sampler : samplerStates) {
    sampler.fill(0);
    sampler[D3DSAMP_ADDRESSU] = sampler[D3DSAMP_ADDRESSV] = sampler[D3DSAMP_ADDRESSW] =
        D3DTADDRESS_WRAP;
    sampler[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
    sampler[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    sampler[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    sampler[D3DSAMP_MAXANISOTROPY] = 1;
  }
  view = projection = D3DMATRIX::Identity();
  world.fill(D3DMATRIX::Identity());
  // A fresh slot also clears the enabled flag, so no light stays on across a reset.
  for (auto& slot : lights) slot = LightSlot{};
  material = D3DMATERIAL9{};
  fvf = 0;
  vertexConstants = {};
  pixelConstants = {};
}

}  // namespace d3d9
