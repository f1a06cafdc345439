#pragma once
// Textures from image files in memory, under the D3DX names the game calls. The loader
// decodes the file (platform/d3dx/ImageFile.h), sizes the texture as D3DX does and fills
// every level through the device's LockRect.
#include <cstdint>

#include "platform/d3d9/Device.h"
#include "platform/d3dx/ImageFile.h"

inline constexpr uint32_t D3DX_DEFAULT = 0xFFFFFFFF;
inline constexpr uint32_t D3DX_DEFAULT_NONPOW2 = 0xFFFFFFFE;
inline constexpr uint32_t D3DX_FROM_FILE = 0xFFFFFFFD;
inline constexpr D3DFORMAT D3DFMT_FROM_FILE = static_cast<D3DFORMAT>(0xFFFFFFFD);

inline constexpr uint32_t D3DX_FILTER_NONE = 1;
inline constexpr uint32_t D3DX_FILTER_POINT = 2;
inline constexpr uint32_t D3DX_FILTER_LINEAR = 3;
inline constexpr uint32_t D3DX_FILTER_TRIANGLE = 4;
inline constexpr uint32_t D3DX_FILTER_BOX = 5;
inline constexpr uint32_t D3DX_FILTER_DITHER = 0x80000;

// The file could not be decoded.
inline constexpr HRESULT D3DXERR_INVALIDDATA = MakeResult(0x88760B59);

struct D3DXIMAGE_INFO {
  uint32_t Width = 0, Height = 0, Depth = 0, MipLevels = 0;
  D3DFORMAT Format = D3DFMT_UNKNOWN;
  D3DRESOURCETYPE ResourceType = D3DRTYPE_TEXTURE;
  D3DXIMAGE_FILEFORMAT ImageFileFormat = D3DXIFF_BMP;
};

// Width/Height: 0 or D3DX_DEFAULT round the image size up to powers of two,
// D3DX_DEFAULT_NONPOW2 keeps it. MipLevels: 0 or D3DX_DEFAULT a full chain, D3DX_FROM_FILE
// as stored. Format: D3DFMT_UNKNOWN keeps the file's (DXT stays compressed). Filter and
// MipFilter: D3DX_FILTER_*; D3DX_DEFAULT means TRIANGLE and BOX. colorKey 0 disables keying;
// any other ARGB value turns matching pixels into transparent black. palette is unused.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, uint32_t size, uint32_t width,
                                            uint32_t height, uint32_t mipLevels, uint32_t usage, D3DFORMAT format,
                                            D3DPOOL pool, uint32_t filter, uint32_t mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* srcInfo, void* palette, IDirect3DTexture9** texture);
HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, uint32_t size,
                                          IDirect3DTexture9** texture);
// An empty texture; D3DX_DEFAULT sizes give 256, 0 gives 1.
HRESULT D3DXCreateTexture(IDirect3DDevice9* device, uint32_t width, uint32_t height, uint32_t mipLevels, uint32_t usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture);
