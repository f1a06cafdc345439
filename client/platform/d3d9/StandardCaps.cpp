/*
 * Gives a fixed description of a device: its capability record and the texture, back buffer and
 * depth formats it offers. Nothing here queries a driver, so the results depend only on the
 * arguments, and two calls with the same arguments agree.
 */
#include "platform/d3d9/Direct3D.h"

namespace d3d9 {

D3DCAPS9 StandardCaps(D3DDEVTYPE type, uint32_t adapter) {
  D3DCAPS9 caps;
  caps.DeviceType = type;
  caps.AdapterOrdinal = adapter;
  caps.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
  caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
  caps.ZCmpCaps = caps.AlphaCmpCaps = 0xFF;
  caps.SrcBlendCaps = caps.DestBlendCaps = 0x7FFF;  // every blend factor 1..15
  caps.TextureFilterCaps = 0x03030700 | D3DPTFILTERCAPS_MINFANISOTROPIC;
  caps.TextureAddressCaps = 0x1F;
  caps.MaxTextureWidth = caps.MaxTextureHeight = 8192;
  caps.MaxAnisotropy = 16;
  // Bit op - 1 stands for texture operation op, so the 26 set bits cover operations 1 to 26, the
  // last being D3DTOP_LERP. The three cleared bits withdraw single operations: D3DTOP_PREMODULATE
  // is 17, so its bit is 16.
  caps.TextureOpCaps = 0x03FFFFFF & ~((1u << (D3DTOP_PREMODULATE - 1)) |
                                      (1u << (D3DTOP_BUMPENVMAP - 1)) |
                                      (1u << (D3DTOP_BUMPENVMAPLUMINANCE - 1)));
  caps.MaxTextureBlendStages = 8;
  caps.MaxSimultaneousTextures = 8;
  caps.MaxActiveLights = 8;
  caps.MaxVertexBlendMatrices = 4;
  caps.MaxVertexBlendMatrixIndex = 0;
  caps.MaxPointSize = 64.0f;
  caps.MaxPrimitiveCount = 0x00FFFFFF;
  caps.MaxVertexIndex = 0x00FFFFFF;
  caps.MaxStreams = 4;
  caps.VertexShaderVersion = D3DVS_VERSION(2, 0);
  caps.MaxVertexShaderConst = 256;
  caps.PixelShaderVersion = D3DPS_VERSION(2, 0);
  caps.NumSimultaneousRTs = 1;
  return caps;
}

std::vector<D3DFORMAT> StandardTextureFormats(bool withDxt) {
  std::vector<D3DFORMAT> formats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                                    D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4,
                                    D3DFMT_X4R4G4B4, D3DFMT_A8,       D3DFMT_L8,
                                    D3DFMT_A8L8,     D3DFMT_A8B8G8R8, D3DFMT_X8B8G8R8};
  // The compressed formats go last, so the first twelve entries keep their places whether or not
  // withDxt is set.
  if (withDxt) formats.insert(formats.end(), {D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5});
  return formats;
}

std::vector<D3DFORMAT> StandardBackBufferFormats() {
  return {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5};
}

std::vector<D3DFORMAT> StandardDepthFormats() { return {D3DFMT_D24S8, D3DFMT_D24X8, D3DFMT_D16}; }

}  // namespace d3d9
