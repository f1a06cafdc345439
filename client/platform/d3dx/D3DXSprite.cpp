/*
 * Draws textured, alpha-blended rectangles in screen space on a Direct3D 9 device. Begin records
 * the device's current value for each state in a table and then sets the sprite's own; Draw turns
 * a source rectangle and a 2-D transform into four ready-transformed vertices; End writes the
 * recorded values back. Draw and End refuse to run outside a Begin/End pair, and Begin refuses to
 * nest. The object is reference counted and holds its own reference on the device for as long as
 * it lives.
 */
#include "platform/d3dx/D3DXSprite.h"

namespace d3dx {

std::array<SpriteVertex, 4> SpriteQuad(const RECT& source, uint32_t textureWidth, uint32_t textureHeight,
                                       const D3DXMATRIX& transform, D3DCOLOR colour) {
  const float w = static_cast<float>(source.right - source.left), h = static_cast<float>(source.bottom - source.top);
  const float tw = static_cast<float>(textureWidth), th = static_cast<float>(textureHeight);
  // Clockwise from the top left, so the same array works as a triangle fan. With source (16,
  // 0)-(48, 32) in a 64 x 64 texture and an identity transform, x runs from -0.5 to 31.5 and u
  // from 0.25 to 0.75.
  const float corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  std::array<SpriteVertex, 4> quad{};
  for (size_t i = 0; i < 4; ++i) {
    const D3DXVECTOR3 local{corners[i][0], corners[i][1], 0};
    D3DXVECTOR3 screen;
    D3DXVec3TransformCoord(&screen, &local, &transform);
    // z 0 and rhw 1 mean no depth and no perspective. Texture coordinates come from the
    // untransformed corners, so scaling or rotation moves the picture without changing which
    // texels it shows.
    quad[i] = {screen.x - 0.5f, screen.y - 0.5f, 0.0f, 1.0f, colour,
               (static_cast<float>(source.left) + corners[i][0]) / tw,
               (static_cast<float>(source.top) + corners[i][1]) / th};
  }
  return quad;
}

}  // namespace d3dx

namespace {

// The states of a sprite pass: kind (0 render, 1 stage, 2 sampler), stage, state, value.
struct SpriteState {
  int kind;
  uint32_t stage, state, value;
};

// Each state may appear only once. A second entry would record the sprite's own value as the old
// one, and End, which replays the records in order, would leave that value on the device. Alpha
// test GREATER with reference 0 drops fully transparent pixels, and culling is off so that a
// mirroring scale, which reverses the winding, still draws.
constexpr SpriteState kSpriteStates[] = {
    {0, 0, D3DRS_ALPHABLENDENABLE, 1},      {0, 0, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {0, 0, D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}, {0, 0, D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {0, 0, D3DRS_ALPHATESTENABLE, 1},       {0, 0, D3DRS_ALPHAFUNC, D3DCMP_GREATER},
    {0, 0, D3DRS_ALPHAREF, 0},              {0, 0, D3DRS_CULLMODE, D3DCULL_NONE},
    {0, 0, D3DRS_LIGHTING, 0},              {0, 0, D3DRS_FOGENABLE, 0},
    {0, 0, D3DRS_FILLMODE, D3DFILL_SOLID},  {0, 0, D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {0, 0, D3DRS_SPECULARENABLE, 0},        {0, 0, D3DRS_STENCILENABLE, 0},
    {0, 0, D3DRS_CLIPPING, 1},              {0, 0, D3DRS_COLORWRITEENABLE, 0xF},
    {0, 0, D3DRS_SEPARATEALPHABLENDENABLE, 0}, {0, 0, D3DRS_VERTEXBLEND, 0},
    {0, 0, D3DRS_INDEXEDVERTEXBLENDENABLE, 0}, {0, 0, D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
    {0, 0, D3DRS_WRAP0, 0},
    {1, 0, D3DTSS_COLOROP, D3DTOP_MODULATE}, {1, 0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {1, 0, D3DTSS_COLORARG2, D3DTA_DIFFUSE}, {1, 0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
    {1, 0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {1, 0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
    {1, 0, D3DTSS_TEXCOORDINDEX, 0},         {1, 0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE},
    {1, 1, D3DTSS_COLOROP, D3DTOP_DISABLE},  {1, 1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
    {2, 0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP}, {2, 0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP},
    {2, 0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},   {2, 0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR},
    {2, 0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR},   {2, 0, D3DSAMP_MAXMIPLEVEL, 0},
    {2, 0, D3DSAMP_MIPMAPLODBIAS, 0},            {2, 0, D3DSAMP_SRGBTEXTURE, 0},
};

}  // namespace

ID3DXSprite::ID3DXSprite(IDirect3DDevice9* device) : device_(device) { device_->AddRef(); }

ID3DXSprite::~ID3DXSprite() {
  // A sprite destroyed between Begin and End still restores the device, and this must come before
  // the device reference is given up.
  if (begun_) End();
  device_->Release();
}

uint32_t ID3DXSprite::Release() {
  // The count is copied to a local because the member is gone once the object deletes itself.
  const uint32_t left = --references_;
  if (left == 0) delete this;
  return left;
}

void ID3DXSprite::Set(int kind, uint32_t stage, uint32_t state, uint32_t value) {
  switch (kind) {
    case 0: device_->SetRenderState(static_cast<D3DRENDERSTATETYPE>(state), value); break;
    case 1: device_->SetTextureStageState(stage, static_cast<D3DTEXTURESTAGESTATETYPE>(state), value); break;
    default: device_->SetSamplerState(stage, static_cast<D3DSAMPLERSTATETYPE>(state), value); break;
  }
}

HRESULT ID3DXSprite::Begin() {
  if (begun_) return D3DERR_INVALIDCALL;
  saved_.clear();
  for (const auto& s : kSpriteStates) {
    uint32_t old = 0;
    switch (s.kind) {
      case 0: device_->GetRenderState(static_cast<D3DRENDERSTATETYPE>(s.state), &old); break;
      case 1: device_->GetTextureStageState(s.stage, static_cast<D3DTEXTURESTAGESTATETYPE>(s.state), &old); break;
      default: device_->GetSamplerState(s.stage, static_cast<D3DSAMPLERSTATETYPE>(s.state), &old); break;
    }
    // The old value is recorded before Set overwrites it.
    saved_.push_back({s.kind, s.stage, s.state, old});
    Set(s.kind, s.stage, s.state, s.value);
  }
  device_->GetFVF(&savedFvf_);
  // GetTexture adds a reference to the texture it returns; savedTexture_ owns it until End.
  device_->GetTexture(0, &savedTexture_);
  device_->SetVertexShader(nullptr);
  device_->SetPixelShader(nullptr);
  device_->SetFVF(d3dx::kSpriteFvf);
  begun_ = true;
  return D3D_OK;
}

HRESULT ID3DXSprite::Draw(IDirect3DTexture9* texture, const RECT* source, const D3DXVECTOR2* scaling,
                          const D3DXVECTOR2* rotationCentre, float rotation, const D3DXVECTOR2* translation,
                          D3DCOLOR colour) {
  if (!begun_ || !texture) return D3DERR_INVALIDCALL;
  D3DSURFACE_DESC desc;
  // Level 0 gives the size that scales the source rectangle to 0..1 texture coordinates, and the
  // default source when none is passed.
  if (FAILED(texture->GetLevelDesc(0, &desc))) return D3DERR_INVALIDCALL;
  const RECT whole{0, 0, static_cast<int32_t>(desc.Width), static_cast<int32_t>(desc.Height)};
  D3DXMATRIX transform;
  D3DXMatrixTransformation2D(&transform, scaling, rotationCentre, rotation, translation);
  const auto quad = d3dx::SpriteQuad(source ? *source : whole, desc.Width, desc.Height, transform, colour);
  device_->SetTexture(0, texture);
  // Two triangles fanned from the top left corner: 0-1-2 and 0-2-3.
  return device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad.data(), sizeof(d3dx::SpriteVertex));
}

HRESULT ID3DXSprite::End() {
  if (!begun_) return D3DERR_INVALIDCALL;
  for (const auto& s : saved_) Set(s.kind, s.stage, s.state, s.value);
  device_->SetFVF(savedFvf_);
  // The texture is bound again before the saved reference is dropped, so it cannot be destroyed in
  // between.
  device_->SetTexture(0, savedTexture_);
  if (savedTexture_) savedTexture_->Release();
  savedTexture_ = nullptr;
  begun_ = false;
  return D3D_OK;
}

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** sprite) {
  // The new sprite starts with one reference, which belongs to the caller.
  if (!device || !sprite) return D3DERR_INVALIDCALL;
  *sprite = new ID3DXSprite(device);
  return D3D_OK;
}
