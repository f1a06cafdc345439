// When the generated fixed-function program keeps its alpha test: only when the test can
// change a pixel, a depth or a stencil value.
#include <gtest/gtest.h>

#include "platform/d3d9/DeviceState.h"
#include "platform/d3d9/VertexLayout.h"
#include "platform/d3d9/gl/FixedFunctionKey.h"

namespace {

using d3d9::gl::FixedFunctionKey;

// Builds device states that differ in alpha function, reference, blending, depth and stencil
// writes, derives the program key from them and checks whether the alpha test survives in it.
// Under source-alpha blending a pixel of alpha 0 leaves the target as it was, so rejecting it
// matters only if it would also write depth or stencil. Dropping a needless test leaves fewer
// distinct keys.
struct KeyCase {
  const char* name;
  uint32_t function, ref;
  bool overBlend;  // source alpha, inverse source alpha, add
  uint32_t zWrite, stencil;
  bool kept;
};

TEST(AlphaTestKeyTest, TheTestStaysOnlyWhereItCanChangeThePicture) {
  const KeyCase cases[] = {
      {"passes every alpha", D3DCMP_GREATEREQUAL, 0, false, 1, 0, false},
      {"passes every alpha from above", D3DCMP_LESSEQUAL, 255, false, 1, 0, false},
      {"rejects 0 under blending", D3DCMP_GREATER, 0, true, 0, 0, false},
      {"rejects 0 under blending, high bytes ignored", D3DCMP_GREATER, 0xFF000000, true, 0, 0, false},
      {"at least 1 under blending", D3DCMP_GREATEREQUAL, 1, true, 0, 0, false},
      {"not 0 under blending", D3DCMP_NOTEQUAL, 0, true, 0, 0, false},
      {"rejects 0 without blending", D3DCMP_GREATER, 0, false, 0, 0, true},
      {"rejects 0 but writes depth", D3DCMP_GREATER, 0, true, 1, 0, true},
      {"rejects 0 but writes stencil", D3DCMP_GREATER, 0, true, 0, 1, true},
      {"rejects faint pixels", D3DCMP_GREATEREQUAL, 8, true, 0, 0, true},
      {"rejects bright pixels", D3DCMP_LESS, 255, true, 0, 0, true},
  };
  alignas(8) unsigned char depthSurface[8];  // only its presence is read
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    d3d9::DeviceState state;
    state.SetDefaults(true);
    // Needed for the depth-writing cases: the second test shows that depth writes count for
    // nothing when no surface is set.
    state.depthStencil = reinterpret_cast<IDirect3DSurface9*>(depthSurface);
    auto& rs = state.renderStates;
    rs[D3DRS_ALPHATESTENABLE] = 1;
    rs[D3DRS_ALPHAFUNC] = c.function;
    // Just the low byte counts: 0xFF000000 acts as reference 0, so GREATER still rejects nothing
    // but alpha 0.
    rs[D3DRS_ALPHAREF] = c.ref;
    rs[D3DRS_ALPHABLENDENABLE] = c.overBlend ? 1 : 0;
    rs[D3DRS_SRCBLEND] = D3DBLEND_SRCALPHA;
    rs[D3DRS_DESTBLEND] = D3DBLEND_INVSRCALPHA;
    rs[D3DRS_ZWRITEENABLE] = c.zWrite;
    rs[D3DRS_STENCILENABLE] = c.stencil;
    const FixedFunctionKey key =
        FixedFunctionKey::From(state, d3d9::LayoutFromFvf(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1));
    // The key holds the compare function itself while the test is kept, and 0 once it is dropped.
    EXPECT_EQ(key.alphaTest, c.kept ? c.function : 0u);
  }
}

TEST(AlphaTestKeyTest, WithoutADepthBufferDepthWritesDoNotKeepTheTest) {
  d3d9::DeviceState state;
  state.SetDefaults(false);
  auto& rs = state.renderStates;
  rs[D3DRS_ALPHATESTENABLE] = 1;
  rs[D3DRS_ALPHAFUNC] = D3DCMP_GREATER;
  rs[D3DRS_ALPHAREF] = 0;
  rs[D3DRS_ALPHABLENDENABLE] = 1;
  rs[D3DRS_SRCBLEND] = D3DBLEND_SRCALPHA;
  rs[D3DRS_DESTBLEND] = D3DBLEND_INVSRCALPHA;
  // Depth testing and writing are both on, so the absent depth surface is the one reason left to
  // drop the test.
  rs[D3DRS_ZENABLE] = D3DZB_TRUE;
  rs[D3DRS_ZWRITEENABLE] = 1;
  const auto layout = d3d9::LayoutFromFvf(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
  EXPECT_EQ(FixedFunctionKey::From(state, layout).alphaTest, 0);
  // Another blend keeps it: a rejected pixel would have added its colour.
  rs[D3DRS_DESTBLEND] = D3DBLEND_ONE;
  EXPECT_EQ(FixedFunctionKey::From(state, layout).alphaTest, D3DCMP_GREATER);
}

}  // namespace
