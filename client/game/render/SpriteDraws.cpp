// The render device's 2-D draws: sprites through the D3DX sprite, and quads from the
// scratch quad in the pre-transformed vertex format. Every state goes through the caches,
// so a layer of similar records costs one bind and one draw each.
#include <cmath>

#include "game/render/KNFont2.h"
#include "game/render/RenderDevice.h"
#include "game/render/TextureResolution.h"

namespace {

// With rhw at 1 this is the final depth, close to the near end of the 0 to 1 range.
constexpr float kQuadZ = 0.01f;
constexpr uint32_t kScreenFvf = d3dx::kSpriteFvf;  // 0x144: x, y, z, rhw, diffuse, u, v

struct Corner {
  float x, y, u, v;
};

// Corners must run round the perimeter: the fan draws 0-1-2 and 0-2-3, so a zigzag order would
// give a folded shape instead of a rectangle. Positions are already back-buffer pixels, hence rhw
// 1.
void FillQuad(std::array<d3dx::SpriteVertex, 4>& quad, const Corner (&corners)[4], uint32_t colour,
              float z = kQuadZ) {
  for (size_t i = 0; i < 4; ++i)
    quad[i] = {corners[i].x, corners[i].y, z, 1.0f, colour, corners[i].u, corners[i].v};
}

// The level-0 size of a texture over the resolution factor, or the fallback without one.
void NominalSize(IDirect3DTexture9* texture, float fallback, float& width, float& height) {
  // The fallback goes in first, so the early return still leaves non-zero sizes that callers can
  // divide by.
  width = height = fallback;
  D3DSURFACE_DESC desc;
  if (texture == nullptr || FAILED(texture->GetLevelDesc(0, &desc))) return;
  // A 1024-wide texture with factor 2 reports 512, which keeps source rectangles in UI pixels
  // valid for both resolutions.
  const float k = ResolutionFactor(texture);
  width = static_cast<float>(desc.Width) / k;
  height = static_cast<float>(desc.Height) / k;
}

}  // namespace

// Gives the quad defined contents before the first draw; FillQuad later overwrites all four
// corners, colour and coordinates included.
void RenderDevice::InitScratchQuad() {
  static constexpr float kCornerUv[4][2] = {{0.01f, 0.01f}, {0.99f, 0.01f}, {0.99f, 0.99f}, {0.01f, 0.99f}};
  for (size_t i = 0; i < 4; ++i)
    scratchQuad[i] = {0.0f, 0.0f, kQuadZ, 1.0f, 0xAAAAAAAA, kCornerUv[i][0], kCornerUv[i][1]};
}

void RenderDevice::DrawScratchQuad(IDirect3DTexture9* texture) {
  SetTexture(0, texture);
  device->SetFVF(kScreenFvf);
  device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, scratchQuad.data(), sizeof(d3dx::SpriteVertex));
}

// Alpha testing and depth writes are switched off as well as blending being set up, and nothing is
// restored afterwards. The stage's colour operation and its arguments are not touched, so whatever
// is in force applies.
void RenderDevice::SetQuadBlendStates(uint32_t destBlend) {
  SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  SetRenderState(D3DRS_DESTBLEND, destBlend);
  SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
  SetRenderState(D3DRS_ALPHATESTENABLE, 0);
  SetRenderState(D3DRS_ZWRITEENABLE, 0);
}

void RenderDevice::DrawSprite(float srcX, float srcY, float srcWidth, float srcHeight, float x,
                              float y, IDirect3DTexture9* texture, float scaleX, float scaleY) {
  // At rotation 0 the centre has no effect on the result; the middle of the source is passed only
  // to fill the parameter.
  DrawSpriteTransformed(srcX, srcY, srcWidth, srcHeight, x, y, srcX + srcWidth / 2,
                        srcY + srcHeight / 2, 0.0f, texture, scaleX, scaleY);
}

void RenderDevice::DrawSpriteTransformed(float srcX, float srcY, float srcWidth, float srcHeight,
                                         float x, float y, float centreX, float centreY,
                                         float rotation, IDirect3DTexture9* texture, float scaleX,
                                         float scaleY) {
  if (texture == nullptr || sprite == nullptr) return;
  const float k = ResolutionFactor(texture);
  // Far edges are scaled from the sum, not from the width alone, so two regions that touch in UI
  // pixels still touch after truncation to whole texels.
  const RECT source{static_cast<int32_t>(k * srcX), static_cast<int32_t>(k * srcY),
                    static_cast<int32_t>(k * (srcX + srcWidth)),
                    static_cast<int32_t>(k * (srcY + srcHeight))};
  // Dividing by k undoes the larger source: with k = 2, a 20-pixel-wide region reads 40 texels and
  // draws them at half scale, again 20 pixels wide.
  const D3DXVECTOR2 scaling(scaleX / k, scaleY / k), centre(centreX, centreY), move(x, y);
  sprite->Begin();
  sprite->Draw(texture, &source, &scaling, &centre, -rotation, &move, 0xFFFFFFFF);
  sprite->End();
}

void RenderDevice::DrawTextRegion(float srcX, float srcY, float srcWidth, float srcHeight, float x,
                                  float y, IDirect3DTexture9* texture, uint32_t colour,
                                  float scaleX, float scaleY) {
  const auto atlasWidth = static_cast<float>(g_TextAtlasWidth);
  const auto atlasHeight = static_cast<float>(g_TextAtlasHeight);
  // Pixel centres sit on whole coordinates: the quad's edges go half a pixel before them, so
  // that the region's texels land one on each pixel. Edges on the centres would sample texel
  // edges, drop the first column or row (or wrap to the atlas's far side) and, multisampled,
  // half cover a row and a column beyond the text.
  const float left = x - 0.5f, top = y - 0.5f;
  // For x = 10, width 8 and scale 1 the edges are 9.5 and 17.5, which covers the pixel centres 10
  // to 17, eight columns for eight texels.
  const float right = left + srcWidth * scaleX, bottom = top + srcHeight * scaleY;
  // Coordinates are divided by the global atlas size, not by the size of the texture passed in, so
  // that texture must have the atlas's dimensions.
  const float u0 = srcX / atlasWidth, u1 = (srcX + srcWidth) / atlasWidth;
  const float v0 = srcY / atlasHeight, v1 = (srcY + srcHeight) / atlasHeight;
  FillQuad(scratchQuad,
           {{left, top, u0, v0}, {right, top, u1, v0}, {right, bottom, u1, v1}, {left, bottom, u0, v1}},
           colour);
  DrawScratchQuad(texture);
}

void RenderDevice::DrawColourQuad(float x, float y, float quadWidth, float quadHeight,
                                  uint32_t colour, bool blend) {
  const float right = x + quadWidth, bottom = y + quadHeight;
  FillQuad(scratchQuad, {{x, y, 0, 0}, {right, y, 0, 0}, {right, bottom, 0, 0}, {x, bottom, 0, 0}},
           colour);
  SetRenderState(D3DRS_ALPHAREF, AdapterAlphaRef());
  // The opaque path turns off blending alone; alpha test and depth writes stay as the previous
  // draw left them, which is why the alpha reference is set in both cases.
  if (blend)
    SetQuadBlendStates(D3DBLEND_INVSRCALPHA);
  else
    SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  DrawScratchQuad(nullptr);
  SetRenderState(D3DRS_ALPHAREF, AdapterAlphaRef());
}

void RenderDevice::DrawRotatedQuad(float srcX, float srcY, float srcWidth, float srcHeight,
                                   float x, float y, float quadWidth, float quadHeight,
                                   IDirect3DTexture9* texture, uint32_t colour, float rotation,
                                   float scale) {
  // The default inset of 1/1024 is half a texel of the 512-pixel fallback size, so the two
  // defaults belong together.
  float texWidth, texHeight, uOffset = 1.0f / 1024, vOffset = 1.0f / 1024;
  NominalSize(texture, 512.0f, texWidth, texHeight);
  // Read again because the inset needs real texels, while NominalSize has already divided by the
  // resolution factor.
  D3DSURFACE_DESC desc;
  if (texture != nullptr && SUCCEEDED(texture->GetLevelDesc(0, &desc))) {
    uOffset = 0.5f / static_cast<float>(desc.Width);
    vOffset = 0.5f / static_cast<float>(desc.Height);
  }
  const float w = quadWidth * scale, h = quadHeight * scale;
  float corners[4][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  // Angles are in radians, so a tilt under about 5.7 degrees is drawn upright.
  if (rotation < -0.1f || rotation > 0.1f) {
    const float a = w / 2, b = h / 2, cx = x + a, cy = y + b;
    const float c = std::cos(rotation), s = std::sin(rotation);
    const float offsets[4][2] = {{-a, -b}, {a, -b}, {a, b}, {-a, b}};
    // Turns each corner's offset about the centre; as y grows downwards, positive angles turn
    // clockwise. A 100 x 40 quad at (0, 0) turned by a quarter has its centre at (50, 20), and its
    // top left corner moves to (70, -30).
    for (int i = 0; i < 4; ++i) {
      corners[i][0] = cx + offsets[i][0] * c - offsets[i][1] * s;
      corners[i][1] = cy + offsets[i][0] * s + offsets[i][1] * c;
    }
  }
  float right = (srcX + srcWidth) / texWidth, bottom = (srcY + srcHeight) / texHeight;
  // For example 0.66667 becomes 0.6666: the far edge moves inwards by less than 0.0001.
  if (vendorClass == 1) {
    // This vendor's samplers read past the edge unless the far edge is cut to four places.
    right = std::trunc(right * 10000.0f) * 0.0001f;
    bottom = std::trunc(bottom * 10000.0f) * 0.0001f;
  }
  // Pulls every edge in by half a texel so that filtering does not blend in neighbouring pictures
  // of the sheet. In a 256-wide texture with factor 1, a region from 64 to 96 samples from
  // 64.5/256 to 95.5/256, the centres of its first and last texels.
  const float u0 = srcX / texWidth + uOffset, v0 = srcY / texHeight + vOffset;
  const float u1 = right - uOffset, v1 = bottom - vOffset;
  FillQuad(scratchQuad,
           {{corners[0][0], corners[0][1], u0, v0}, {corners[1][0], corners[1][1], u1, v0},
            {corners[2][0], corners[2][1], u1, v1}, {corners[3][0], corners[3][1], u0, v1}},
           colour);
  SetRenderState(D3DRS_ALPHAREF, AdapterAlphaRef());
  SetTexture(0, texture);
  SetQuadBlendStates(D3DBLEND_INVSRCALPHA);
  DrawScratchQuad(texture);
}

void RenderDevice::DrawCentredSprite(float srcX, float srcY, float srcWidth, float srcHeight,
                                     float centreX, float centreY, float quadWidth,
                                     float quadHeight, IDirect3DTexture9* texture, uint32_t colour,
                                     int blendMode, float diamond, float scale) {
  float texWidth, texHeight;
  NominalSize(texture, 256.0f, texWidth, texHeight);
  // Half extents, so scaling grows the quad evenly about its centre: width 64 at scale 1.5 reaches
  // 48 pixels to each side.
  const float dx = scale * 0.5f * quadWidth, dy = scale * 0.5f * quadHeight;
  const float l = srcX / texWidth, r = (srcX + srcWidth) / texWidth;
  const float t = srcY / texHeight, b = (srcY + srcHeight) / texHeight;
  float uv[4][2] = {{l, t}, {r, t}, {r, b}, {l, b}};
  // Only the texture coordinates change; the quad on screen stays upright and keeps its size. With
  // the whole texture as source, the top left corner samples (0.5, 0) and the top right (1, 0.5),
  // so the picture's own corners fall outside the quad.
  if (std::fabs(diamond) > 0.1f) {
    // Each corner takes the middle of a source edge: the picture turns by 45 degrees.
    const float mu = (l + r) / 2, mv = (t + b) / 2;
    const float mids[4][2] = {{mu, t}, {r, mv}, {mu, b}, {l, mv}};
    for (int i = 0; i < 4; ++i) uv[i][0] = mids[i][0], uv[i][1] = mids[i][1];
  }
  FillQuad(scratchQuad,
           {{centreX - dx, centreY - dy, uv[0][0], uv[0][1]}, {centreX + dx, centreY - dy, uv[1][0], uv[1][1]},
            {centreX + dx, centreY + dy, uv[2][0], uv[2][1]}, {centreX - dx, centreY + dy, uv[3][0], uv[3][1]}},
           colour);
  SetRenderState(D3DRS_ALPHAREF, AdapterAlphaRef());
  SetTexture(0, texture);
  if (blendMode == 1 || blendMode == 2)
    SetQuadBlendStates(blendMode == 2 ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
  else
    SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  DrawScratchQuad(texture);
  // Puts the usual destination factor back, so a later draw that enables blending without choosing
  // one does not turn additive.
  if (blendMode == 2) SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  SetRenderState(D3DRS_ALPHAREF, bitsPerPixel == 32 ? 170 : 255);
}
