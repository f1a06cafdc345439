// When the OpenGL backend may point-sample stage 0 in place of its filters: only draws of
// pre-transformed vertices whose every pixel centre lands on a texel centre at scale one.
#include <gtest/gtest.h>

#include <vector>

#include "platform/d3d9/DeviceBackend.h"
#include "platform/d3d9/DeviceState.h"
#include "platform/d3d9/VertexLayout.h"
#include "platform/d3d9/gl/TexelAlignment.h"

namespace {

struct Vertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};
constexpr uint32_t kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr uint32_t kTexture = 64;

// A 16 x 16 quad at whole pixel (x, y) showing texels from (s, t), its edges half a pixel
// before the pixel centres, as the sprite and text draws place them.
std::vector<Vertex> Quad(float x, float y, float s, float t, float size = 16, float texels = 16, float rhw = 1) {
  const float l = x - 0.5f, top = y - 0.5f, r = l + size, b = top + size;
  const float u0 = s / kTexture, v0 = t / kTexture;
  const float u1 = (s + texels) / kTexture, v1 = (t + texels) / kTexture;
  return {{l, top, 0, 1, 0, u0, v0}, {r, top, 0, 1, 0, u1, v0}, {r, b, 0, rhw, 0, u1, v1}, {l, b, 0, 1, 0, u0, v1}};
}

bool Aligned(const std::vector<Vertex>& vertices, const d3d9::DeviceState& state, uint32_t fvf = kFvf) {
  const d3d9::VertexLayout layout = d3d9::LayoutFromFvf(fvf);
  d3d9::DrawCall draw;
  draw.type = D3DPT_TRIANGLEFAN;
  draw.primitiveCount = 2;
  draw.vertexCount = static_cast<uint32_t>(vertices.size());
  draw.layout = &layout;
  draw.userVertices = reinterpret_cast<const uint8_t*>(vertices.data());
  draw.userStride = sizeof(Vertex);
  return d3d9::gl::MapsTexelsToPixels(state, draw, kTexture, kTexture);
}

TEST(TexelAlignment, OnlyUnscaledQuadsWithPixelCentresOnTexelCentresQualify) {
  const d3d9::DeviceState plain;
  struct Case {
    const char* what;
    std::vector<Vertex> quad;
    bool aligned;
  };
  const Case cases[] = {
      {"sprite at whole pixels", Quad(10, 20, 8, 4), true},
      {"negative place, far texels", Quad(-3, 7, 48, 40), true},
      {"a quarter pixel off", Quad(10.25f, 20, 8, 4), false},
      {"edges on pixel centres", Quad(10.5f, 20.5f, 8, 4), false},
      {"half a texel into the texture", Quad(10, 20, 8.5f, 4), false},
      {"scaled twice", Quad(10, 20, 8, 4, 32, 16), false},
      {"shrunk", Quad(10, 20, 8, 4, 16, 32), false},
      {"one corner in perspective", Quad(10, 20, 8, 4, 16, 16, 0.5f), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.aligned, Aligned(c.quad, plain)) << c.what;
}

TEST(TexelAlignment, SamplerAndStageStatesThatReadOtherTexelsDisqualify) {
  const std::vector<Vertex> quad = Quad(10, 20, 8, 4);
  d3d9::DeviceState biased;
  biased.samplerStates[0][D3DSAMP_MIPMAPLODBIAS] = 0x3F800000;  // 1.0
  d3d9::DeviceState smallerLevel;
  smallerLevel.samplerStates[0][D3DSAMP_MAXMIPLEVEL] = 1;
  d3d9::DeviceState otherSet;  // stage 0 reads a coordinate set the vertices lack
  otherSet.stageStates[0][D3DTSS_TEXCOORDINDEX] = 1;
  EXPECT_FALSE(Aligned(quad, biased));
  EXPECT_FALSE(Aligned(quad, smallerLevel));
  EXPECT_FALSE(Aligned(quad, otherSet));
  // Untransformed vertices go through the matrices: the screen is not known here.
  EXPECT_FALSE(Aligned(quad, d3d9::DeviceState{}, D3DFVF_XYZW | D3DFVF_DIFFUSE | D3DFVF_TEX1));
}

}  // namespace
