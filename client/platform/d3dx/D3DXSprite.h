#pragma once
// The 2-D sprite of D3DX 9.0: Begin sets the states for alpha-blended screen-space quads,
// Draw places part of a texture on the screen through a 2-D transform, End puts back the
// states Begin changed.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/d3d9/Device.h"
#include "platform/d3dx/D3DXMath.h"

namespace d3dx {

// One corner of a sprite quad in the device's pre-transformed vertex format.
struct SpriteVertex {
  float x, y, z, rhw;
  D3DCOLOR colour;
  float u, v;
};
inline constexpr uint32_t kSpriteFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The four corners (top left, top right, bottom right, bottom left) of `source` (texels of a
// textureWidth x textureHeight texture) placed with its top left at the origin and moved by
// D3DXMatrixTransformation2D. Positions are shifted by half a pixel so that texel centres
// land on Direct3D pixel centres.
std::array<SpriteVertex, 4> SpriteQuad(const RECT& source, uint32_t textureWidth, uint32_t textureHeight,
                                       const D3DXMATRIX& transform, D3DCOLOR colour);

}  // namespace d3dx

class ID3DXSprite {
public:
  explicit ID3DXSprite(IDirect3DDevice9* device);
  ID3DXSprite(const ID3DXSprite&) = delete;
  ID3DXSprite& operator=(const ID3DXSprite&) = delete;

  uint32_t AddRef() { return ++references_; }
  uint32_t Release();

  HRESULT Begin();
  // Null arguments: the whole texture, no scaling, rotation about the origin, no move.
  HRESULT Draw(IDirect3DTexture9* texture, const RECT* source, const D3DXVECTOR2* scaling,
               const D3DXVECTOR2* rotationCentre, float rotation, const D3DXVECTOR2* translation, D3DCOLOR colour);
  HRESULT End();

  // Device resets keep the sprite; these exist for the game's reset path.
  HRESULT OnLostDevice() { return D3D_OK; }
  HRESULT OnResetDevice() { return D3D_OK; }

private:
  ~ID3DXSprite();

  struct Saved {
    int kind;  // 0 render state, 1 stage state, 2 sampler state
    uint32_t stage, state, value;
  };

  void Set(int kind, uint32_t stage, uint32_t state, uint32_t value);

  IDirect3DDevice9* device_;
  uint32_t references_ = 1;
  bool begun_ = false;
  std::vector<Saved> saved_;
  uint32_t savedFvf_ = 0;
  IDirect3DTexture9* savedTexture_ = nullptr;
};

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite);
