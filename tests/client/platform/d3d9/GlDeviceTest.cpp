// Pixels drawn through the OpenGL backend compared with what the fixed-function pipeline
// of Direct3D 9 produces for the same calls.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "SkipWithoutGl.h"
#include "GlTestDevice.h"
#include "ShaderAssembler.h"
#include "platform/d3d9/DeviceState.h"

namespace d3d9::testing {
namespace {

// Draws small scenes through the device and compares pixels read back with colours worked out by
// hand from the Direct3D formulas. GlDeviceTest opens a scene with lighting, depth and culling
// off; GlShaderDrawTest builds on it with a vertex declaration and a pass-through vertex shader,
// and GlMultisampleTest has a device with four samples per pixel. A test sets the states its
// result depends on, draws, and checks one or more pixels with ColourNear, whose last argument,
// where given, is the tolerance. GoogleTest makes a new fixture object for each test, so states
// left set at the end do not reach the next one.
class GlDeviceTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!device.Ready()) SKIP_WITHOUT_GL() << "no OpenGL 3.3 context here";
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    ASSERT_EQ(D3D_OK, device->BeginScene());
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, when no scene was begun.
    if (device.Ready()) device->EndScene();
  }
  GlTestDevice device;
};

TEST_F(GlDeviceTest, ClearFillsTheViewportOnly) {
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
  // The left half, x 0 to 31. Pixel 48 lies outside it and must keep the colour of the first
  // clear, which ran under the full viewport.
  D3DVIEWPORT9 half{0, 0, 32, 64, 0.0f, 1.0f};
  device->SetViewport(&half);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
  EXPECT_TRUE(ColourNear(device.Pixel(16, 32), 0xFFFF0000, 0));
  EXPECT_TRUE(ColourNear(device.Pixel(48, 32), 0xFF102030, 0));
}

TEST_F(GlDeviceTest, PreTransformedQuadCoversExactlyItsPixels) {
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  // Corners at x - 0.5 put the edges between pixels: pixels 10..19 and 20..29 are covered.
  device.DrawQuad(10, 20, 20, 30, 0xFF00FF00);
  const auto pixels = device.ReadTarget();
  // Rows are 64 pixels wide and the first is the top one: (10, 25) is element 25 * 64 + 10 = 1610.
  // Each of the four edges is then checked on both sides, so a shift by one pixel in any direction
  // fails.
  auto at = [&](int x, int y) { return pixels[y * 64 + x]; };
  EXPECT_TRUE(ColourNear(at(10, 25), 0xFF00FF00, 0));
  EXPECT_TRUE(ColourNear(at(19, 25), 0xFF00FF00, 0));
  EXPECT_TRUE(ColourNear(at(9, 25), 0xFF000000, 0));
  EXPECT_TRUE(ColourNear(at(20, 25), 0xFF000000, 0));
  EXPECT_TRUE(ColourNear(at(15, 20), 0xFF00FF00, 0));
  EXPECT_TRUE(ColourNear(at(15, 19), 0xFF000000, 0));
  EXPECT_TRUE(ColourNear(at(15, 29), 0xFF00FF00, 0));
  EXPECT_TRUE(ColourNear(at(15, 30), 0xFF000000, 0));
}

// The expected value holds red, green and blue only; the comparison adds an opaque alpha.
struct StageCase {
  const char* name;
  uint32_t op;
  uint32_t arg1, arg2;
  D3DCOLOR expected;
};

// Texture 0x80C04020 (a 0x80), diffuse 0xFF406080, texture factor 0x40808080.
TEST_F(GlDeviceTest, TextureStageOperationsMatchTheirFormulas) {
  // Worked for red, with texture 192 and diffuse 64: MODULATE gives 192 * 64 / 255 = 48 (0x30),
  // ADDSMOOTH 192 + 64 - 48 = 208 (0xD0), ADDSIGNED 192 + 64 - 127.5 = 128.5 (0x81), and ADD 256,
  // which clamps to 0xFF. The dot product of the two colours as signed vectors is slightly
  // negative and clamps to 0.
  const StageCase cases[] = {
      {"SELECTARG1", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xC04020},
      {"SELECTARG2", D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x406080},
      {"MODULATE", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x301810},
      {"MODULATE2X", D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x603020},
      {"MODULATE4X", D3DTOP_MODULATE4X, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xC06040},
      {"ADD", D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xFFA0A0},
      {"ADDSIGNED", D3DTOP_ADDSIGNED, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x812121},
      {"ADDSMOOTH", D3DTOP_ADDSMOOTH, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xD08890},
      {"BLENDDIFFUSEALPHA", D3DTOP_BLENDDIFFUSEALPHA, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xC04020},
      {"BLENDTEXTUREALPHA", D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x805050},
      {"BLENDFACTORALPHA", D3DTOP_BLENDFACTORALPHA, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x60586C},
      {"MODULATEALPHA_ADDCOLOR", D3DTOP_MODULATEALPHA_ADDCOLOR, D3DTA_TEXTURE, D3DTA_DIFFUSE,
       0xE07060},
      {"TFACTOR complement", D3DTOP_SELECTARG1, D3DTA_TFACTOR | D3DTA_COMPLEMENT, D3DTA_DIFFUSE,
       0x7F7F7F},
      {"texture alpha replicated", D3DTOP_SELECTARG1, D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE,
       D3DTA_DIFFUSE, 0x808080},
      {"DOTPRODUCT3", D3DTOP_DOTPRODUCT3, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0x000000},
  };
  IDirect3DTexture9* texture = device.SolidTexture(0x80C04020);
  device->SetTexture(0, texture);
  // The alpha, 0x40, weighs the arguments in BLENDFACTORALPHA; the colour, 0x80, becomes 0x7F in
  // the complement case.
  device->SetRenderState(D3DRS_TEXTUREFACTOR, 0x40808080);
  // No clear is needed between cases: the quad covers the target with blending off, so nothing of
  // the previous case remains.
  for (const StageCase& c : cases) {
    SCOPED_TRACE(c.name);
    device->SetTextureStageState(0, D3DTSS_COLOROP, c.op);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, c.arg1);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, c.arg2);
    device.DrawFullQuad(0xFF406080);
    EXPECT_TRUE(ColourNear(device.Centre(), 0xFF000000 | c.expected));
  }
  device->SetTexture(0, nullptr);
  texture->Release();
}

// A channel c stands for 2c - 1, so 0xFF is 1 and 0x80 almost 0. The vector times itself gives a
// little over 1, which clamps to 1 and goes to all three colour channels: white.
TEST_F(GlDeviceTest, DotProductOfEqualVectorsSaturates) {
  IDirect3DTexture9* texture = device.SolidTexture(0xFFFF8080);  // (1, 0, 0) as a signed vector
  device->SetTexture(0, texture);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DOTPRODUCT3);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device.DrawFullQuad(0xFFFF8080);
  EXPECT_TRUE(ColourNear(device.Centre(), 0xFFFFFFFF));
  device->SetTexture(0, nullptr);
  texture->Release();
}

TEST_F(GlDeviceTest, SecondStageCombinesWithTheFirstAndDisableStopsTheCascade) {
  IDirect3DTexture9* red = device.SolidTexture(0xFFFF0000);
  IDirect3DTexture9* grey = device.SolidTexture(0xFF808080);
  device->SetTexture(0, red);
  device->SetTexture(1, grey);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  // Stage 1 multiplies the red from stage 0 by grey: 255 * 128 / 255 = 128, hence 0x800000.
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
  // Alpha goes through stage 1 from its second argument, by default the current value, so the grey
  // texture does not take part in it.
  device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  // The vertices carry one pair of texture coordinates, so stage 1 has to read set 0 as well.
  device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
  device.DrawFullQuad(0xFFFFFFFF);
  EXPECT_TRUE(ColourNear(device.Centre(), 0xFF800000));
  // The grey texture stays bound, so pure red shows that the disabled operation alone ends the
  // cascade.
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device.DrawFullQuad(0xFFFFFFFF);
  EXPECT_TRUE(ColourNear(device.Centre(), 0xFFFF0000));
  // A stage that reads a missing texture ends the cascade: plain vertex colour.
  device->SetTexture(0, nullptr);
  // The first argument is still the texture, now missing. The vertex colour differs from both
  // textures, so a leftover binding would show.
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device.DrawFullQuad(0xFF204060);
  EXPECT_TRUE(ColourNear(device.Centre(), 0xFF204060));
  device->SetTexture(1, nullptr);
  red->Release();
  grey->Release();
}

TEST_F(GlDeviceTest, AlphaTestDiscardsBelowTheReference) {
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  // The test compares the alpha that leaves the stages, so the stage passes the vertex alpha on
  // unchanged.
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  device->SetRenderState(D3DRS_ALPHAREF, 0x80);
  device.DrawQuad(0, 0, 32, 64, 0x7FFF0000);   // below: discarded
  device.DrawQuad(32, 0, 64, 64, 0x80FF0000);  // equal: kept
  EXPECT_TRUE(ColourNear(device.Pixel(16, 32), 0xFF000000));
  EXPECT_TRUE(ColourNear(device.Pixel(48, 32), 0xFFFF0000));
  // Only the low byte of the reference counts: 0xFF000000 acts as 0.
  device->SetRenderState(D3DRS_ALPHAREF, 0xFF000000);
  // Alpha 1 passes against a reference of 0; compared with the whole 32-bit value it would be
  // rejected and the half would stay black.
  device.DrawQuad(0, 0, 32, 64, 0x01FFFFFF);
  EXPECT_TRUE(ColourNear(device.Pixel(16, 32), 0xFFFFFFFF));
}

// The backend drops an alpha test that only rejects alpha 0 under "source alpha, inverse
// source alpha" blending: the pixels must be those of the test, to the bit, down to an alpha
// under half a step (texture alpha 1/255 times diffuse alpha 127/255), and a test whose
// rejected pixels would write depth must stay.
TEST_F(GlDeviceTest, AlphaTestAtZeroUnderBlendingKeepsPixelsAndDepth) {
  // White with alpha 1/255: multiplying leaves the vertex colour as it is and scales its alpha
  // down to almost nothing.
  IDirect3DTexture9* faint = device.SolidTexture(0x01FFFFFF);
  device->SetTexture(0, faint);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  // For the left quad the alpha is 1/255 * 127/255, or 0.498 of an 8-bit step, which rounds to 0;
  // for the right quad it is exactly one step.
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  device->SetRenderState(D3DRS_ALPHAREF, 0);
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
  // Without depth writes a rejected pixel and one blended with alpha 0 look the same; with them,
  // the rejected pixel must also leave the depth at 1.
  for (const uint32_t depthWrites : {0u, 1u}) {
    SCOPED_TRACE(depthWrites);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF3366CC, 1.0f, 0);
    device->SetRenderState(D3DRS_ZWRITEENABLE, depthWrites);
    device.DrawQuad(0, 0, 32, 64, 0x7FFF0000, 0.2f);   // alpha under half a step: rejected
    device.DrawQuad(32, 0, 64, 64, 0xFFFF0000, 0.2f);  // alpha 1/255: kept, blended
    auto rgb = [&](uint32_t x) { return device.Pixel(x, 32) & 0xFFFFFFu; };  // the target keeps no alpha
    EXPECT_EQ(rgb(16), 0x3366CCu);
    // One step of red over 0x3366CC moves a channel by at most one: red goes from 51 to 51.8, blue
    // from 204 to 203.2.
    EXPECT_TRUE(ColourNear(rgb(48), 0x3366CC, 1));
    // Behind the quads: only the kept half holds the nearer depth, and only with writes.
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    // With no texture the stage yields the vertex colour at full alpha, so the green quad replaces
    // the target although blending is still on.
    device->SetTexture(0, nullptr);
    device.DrawFullQuad(0xFF00FF00);
    EXPECT_EQ(rgb(16), 0x00FF00u);
    // With depth writes the right half holds 0.2 and hides the green quad; without them green must
    // cover it too.
    EXPECT_EQ(rgb(48) == 0x00FF00u, depthWrites == 0);
    // Put back for the second pass, which draws the faint quads again.
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device->SetTexture(0, faint);
  }
  device->SetTexture(0, nullptr);
  faint->Release();
}

TEST_F(GlDeviceTest, BlendingMixesWithTheTarget) {
  // The source is red with alpha 0x40, about 0.25, over a blue target. Source alpha blending gives
  // red 255 * 0.25 = 64 (0x40) and blue 255 * 0.75 = 191 (0xBF). REVSUBTRACT takes the source from
  // the target, so red clamps at 0 and blue stays. BOTHSRCALPHA sets both factors itself, so its
  // result equals the first case although the destination factor says ZERO.
  struct Case {
    uint32_t src, dest, op;
    D3DCOLOR expected;
  } cases[] = {
      {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DBLENDOP_ADD, 0xFF4000BF},
      {D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_ADD, 0xFFFF00FF},
      {D3DBLEND_ONE, D3DBLEND_ONE, D3DBLENDOP_REVSUBTRACT, 0xFF0000FF},
      {D3DBLEND_BOTHSRCALPHA, D3DBLEND_ZERO, D3DBLENDOP_ADD, 0xFF4000BF},
      {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, D3DBLENDOP_ADD, 0xFF000000},
  };
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  for (const Case& c : cases) {
    // Names the case by its factors, such as 506 for SRCALPHA with INVSRCALPHA; both ONE with ONE
    // cases show as 202.
    SCOPED_TRACE(c.src * 100 + c.dest);
    // The result depends on what is in the target, so each case starts again from blue.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, c.src);
    device->SetRenderState(D3DRS_DESTBLEND, c.dest);
    device->SetRenderState(D3DRS_BLENDOP, c.op);
    device.DrawFullQuad(0x40FF0000);
    EXPECT_TRUE(ColourNear(device.Centre(), c.expected));
  }
}

TEST_F(GlDeviceTest, CullingKeepsClockwiseTrianglesByDefault) {
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  device->SetFVF(kRhwFvf);
  // Swapping the last two corners reverses the winding and keeps the area, so any difference comes
  // from culling alone. With legs of 128 pixels the triangle covers the whole 64 x 64 target,
  // including the pixel that is read.
  auto draw = [&](bool clockwise) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    RhwVertex a{0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0}, b{128, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0},
        c{0, 128, 0.5f, 1, 0xFFFFFFFF, 0, 0};
    // On screen (y down), a -> b -> c runs clockwise.
    const RhwVertex tri[3] = {a, clockwise ? b : c, clockwise ? c : b};
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(RhwVertex));
    return device.Pixel(16, 16);
  };
  EXPECT_TRUE(ColourNear(draw(true), 0xFFFFFFFF));
  EXPECT_TRUE(ColourNear(draw(false), 0xFF000000));
  // The opposite mode must swap both results, which rules out a backend that merely ignores one
  // winding.
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  EXPECT_TRUE(ColourNear(draw(true), 0xFF000000));
  EXPECT_TRUE(ColourNear(draw(false), 0xFFFFFFFF));
}

// Position then normal, 24 bytes without gaps: the order and size that D3DFVF_XYZ with
// D3DFVF_NORMAL describes.
struct LitVertex {
  float x, y, z;
  float nx, ny, nz;
};

// A quad over the whole view at depth z, facing the viewer (normal towards -z).
void DrawLitQuad(IDirect3DDevice9* device, float z) {
  // No transform is set in these tests, so x and y from -1 to 1 span the view. The corners are in
  // strip order: top left, top right, bottom left, bottom right.
  const LitVertex quad[4] = {{-1, 1, z, 0, 0, -1}, {1, 1, z, 0, 0, -1},
                             {-1, -1, z, 0, 0, -1}, {1, -1, z, 0, 0, -1}};
  device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
  EXPECT_EQ(D3D_OK, device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(LitVertex)));
}

TEST_F(GlDeviceTest, DirectionalLightsAndMaterialLightTheSurface) {
  device->SetRenderState(D3DRS_LIGHTING, 1);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  D3DMATERIAL9 material;
  // The vertices have no colour of their own, so the lit colour comes from this material. Its
  // three different diffuse values show whether each channel is scaled separately.
  material.Diffuse = {1.0f, 0.5f, 0.25f, 1.0f};
  material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
  device->SetMaterial(&material);
  device->SetRenderState(D3DRS_AMBIENT, 0xFF202020);
  D3DLIGHT9 light;
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {0.5f, 0.5f, 0.5f, 1.0f};
  // Light strength is the dot product of the normal and the reversed direction: the normal is (0,
  // 0, -1), so here it is 1.
  light.Direction = {0.0f, 0.0f, 1.0f};  // straight onto the quad
  device->SetLight(0, &light);
  device->LightEnable(0, 1);
  // A second light at 60 degrees adds half its colour.
  D3DLIGHT9 side = light;
  side.Diffuse = {0.5f, 0.0f, 0.0f, 1.0f};
  // 1.0471976 is 60 degrees in radians; its cosine of 0.5 halves the light, and only the red
  // channel has any.
  side.Direction = {std::sin(1.0471976f), 0.0f, std::cos(1.0471976f)};
  device->SetLight(1, &side);
  device->LightEnable(1, 1);
  DrawLitQuad(device.Get(), 0.5f);
  // r = 0x20/255 + 1*0.5 + 1*0.5*0.5; g = 0x20/255 + 0.5*0.5; b = 0x20/255 + 0.25*0.5.
  EXPECT_TRUE(ColourNear(device.Centre(), D3DCOLOR_XRGB(0xDF, 0x60, 0x40)));
  // A light from behind contributes nothing.
  device->LightEnable(1, 0);
  // Now the dot product is -1 and counts as 0, which leaves the ambient 0x20 times the white
  // ambient of the material.
  light.Direction = {0.0f, 0.0f, -1.0f};
  device->SetLight(0, &light);
  DrawLitQuad(device.Get(), 0.5f);
  EXPECT_TRUE(ColourNear(device.Centre(), 0xFF202020));
}

TEST_F(GlDeviceTest, LinearVertexFogMixesTheFogColourByDistance) {
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  device->SetRenderState(D3DRS_FOGENABLE, 1);
  device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
  device->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FF);
  // Render states are 32-bit integers, so a float goes in as its bit pattern; a plain conversion
  // would store another number.
  device->SetRenderState(D3DRS_FOGSTART, FloatBits(0.0f));
  device->SetRenderState(D3DRS_FOGEND, FloatBits(1.0f));
  struct Coloured {
    float x, y, z;
    D3DCOLOR c;
  };
  device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  // The factor is (end - z) / (end - start) = 1 - z, the share of the vertex colour. At z = 0.25,
  // red is 0.75 * 255 = 191 and the blue of the fog takes the remaining 64.
  for (float z : {0.25f, 0.75f}) {
    const Coloured quad[4] = {{-1, 1, z, 0xFFFF0000}, {1, 1, z, 0xFFFF0000},
                              {-1, -1, z, 0xFFFF0000}, {1, -1, z, 0xFFFF0000}};
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Coloured));
    const uint32_t red = static_cast<uint32_t>(std::lround((1.0f - z) * 255));
    EXPECT_TRUE(ColourNear(device.Centre(), D3DCOLOR_XRGB(red, 0, 255 - red)));
  }
}

TEST_F(GlDeviceTest, RenderTargetTextureFeedsALaterDraw) {
  IDirect3DTexture9* target = nullptr;
  ASSERT_EQ(D3D_OK, device->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                          D3DPOOL_DEFAULT, &target, nullptr));
  IDirect3DSurface9* surface = nullptr;
  target->GetSurfaceLevel(0, &surface);
  IDirect3DSurface9* backBuffer = nullptr;
  // Kept so that drawing can return to it; the call adds a reference, released at the end.
  device->GetRenderTarget(0, &backBuffer);
  // In Direct3D 9, setting target 0 also resets the viewport to its full size, so the clear and
  // the quad work in the 32 x 32 pixels of the texture.
  device->SetRenderTarget(0, surface);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  device.DrawQuad(0, 0, 32, 16, 0xFFFF0000);  // top half red
  // The texture has to stop being the target before it is sampled below.
  device->SetRenderTarget(0, backBuffer);
  device->SetTexture(0, target);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  // Stretched over 64 x 64, row 16 samples v = 0.25, in the red half, and row 48 v = 0.75, in the
  // green half. An upside-down target, as GL's bottom-up rows could give, would swap the two
  // colours.
  device.DrawFullQuad(0xFFFFFFFF);
  // The target's first row is its top: it samples at v = 0.
  EXPECT_TRUE(ColourNear(device.Pixel(32, 16), 0xFFFF0000));
  EXPECT_TRUE(ColourNear(device.Pixel(32, 48), 0xFF00FF00));
  device->SetTexture(0, nullptr);
  surface->Release();
  backBuffer->Release();
  target->Release();
}

TEST_F(GlDeviceTest, CompressedAndSixteenBitTexturesSampleTheirColours) {
  // The bytes are in memory order and 16-bit colours are little-endian: 0x00, 0xF8 reads as
  // 0xF800. Index bits of 0 select colour 0 for all 16 pixels, so any sample gives the expected
  // colour.
  struct Case {
    D3DFORMAT format;
    std::vector<uint8_t> texels;  // 4 x 4 pixels, or one block
    D3DCOLOR expected;
  } cases[] = {
      // DXT1: colour 0 = pure red (0xF800), colour 1 = black, every index 0.
      {D3DFMT_DXT1, {0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0}, 0xFFFF0000},
      // DXT5: alpha 0xFF, colour 0 = pure blue (0x001F).
      {D3DFMT_DXT5, {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0x1F, 0x00, 0, 0, 0, 0, 0, 0}, 0xFF0000FF},
      // DXT3: explicit alpha nibbles 0xF, colour 0 = pure green (0x07E0).
      {D3DFMT_DXT3, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xE0, 0x07, 0, 0, 0, 0, 0, 0},
       0xFF00FF00},
  };
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateTexture(4, 4, 1, 0, c.format, D3DPOOL_MANAGED, &texture, nullptr));
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, 0);
    // The pitch can be ignored because a 4 x 4 level is a single block, 8 bytes for DXT1 and 16
    // for the other two.
    std::memcpy(locked.pBits, c.texels.data(), c.texels.size());
    texture->UnlockRect(0);
    device->SetTexture(0, texture);
    device.DrawFullQuad(0xFFFFFFFF);
    EXPECT_TRUE(ColourNear(device.Centre(), c.expected));
    device->SetTexture(0, nullptr);
    texture->Release();
  }
  // Magenta has only full and empty channels, which 4, 5 or 6 bits hold exactly: 31 of 31 expands
  // to 255, so the narrow formats lose nothing.
  for (D3DFORMAT format : {D3DFMT_R5G6B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_X8R8G8B8}) {
    SCOPED_TRACE(format);
    IDirect3DTexture9* texture = device.SolidTexture(0xFFFF00FF, format);
    device->SetTexture(0, texture);
    device.DrawFullQuad(0xFFFFFFFF);
    EXPECT_TRUE(ColourNear(device.Centre(), 0xFFFF00FF));
    device->SetTexture(0, nullptr);
    texture->Release();
  }
}

// Ground near the horizon: each pixel covers thousands of texels of a texture without
// smaller levels. Asked for 16x anisotropic filtering, the draw still ends, in the texture's
// average colour (software rasterisers may filter such a footprint by averaging all of it).
TEST_F(GlDeviceTest, AnisotropicSamplingOfAHugeFootprintEnds) {
  IDirect3DTexture9* texture = nullptr;
  // A single level, so there is no smaller one to fall back on for the huge footprint.
  ASSERT_EQ(D3D_OK, device->CreateTexture(256, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr));
  D3DLOCKED_RECT locked;
  texture->LockRect(0, &locked, nullptr, 0);
  // A checkerboard of single texels: white where x + y is odd, black where it is even, half of
  // each. Rows are found through the pitch, which may exceed 256 * 4 bytes.
  for (uint32_t y = 0; y < 256; ++y)
    for (uint32_t x = 0; x < 256; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] =
          ((x ^ y) & 1) ? 0xFFFFFFFF : 0xFF000000;
  texture->UnlockRect(0);
  device->SetTexture(0, texture);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
  // Along u a pixel spans 2,000,000 / 64 = 31,250 repeats, or 8,000,000 texels; along v it is 0.25
  // * 256 / 64 = 1 texel. That stretch is far beyond the ratio of 16 asked for.
  device->SetSamplerState(0, D3DSAMP_MAXANISOTROPY, 16);
  // 2,000,000 repeats across 64 pixels one way, one texel per pixel the other.
  const RhwVertex quad[4] = {{-0.5f, -0.5f, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                             {63.5f, -0.5f, 0.5f, 1, 0xFFFFFFFF, 2000000, 0},
                             {-0.5f, 63.5f, 0.5f, 1, 0xFFFFFFFF, 0, 0.25f},
                             {63.5f, 63.5f, 0.5f, 1, 0xFFFFFFFF, 2000000, 0.25f}};
  device->SetFVF(kRhwFvf);
  ASSERT_EQ(D3D_OK, device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(RhwVertex)));
  // Black and white texels average to mid grey, whatever the filter.
  EXPECT_TRUE(ColourNear(device.Centre(), 0xFF808080, 0x30));
  device->SetTexture(0, nullptr);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  texture->Release();
}

TEST_F(GlDeviceTest, DepthTestHidesFartherGeometry) {
  device->SetRenderState(D3DRS_ZENABLE, 1);
  // Depth starts at the far value 1, so that the first quad, at 0.3, passes.
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  // The nearer quad comes first: without a depth test the red one would cover it, so draw order
  // alone cannot give green.
  device.DrawQuad(0, 0, 64, 64, 0xFF00FF00, 0.3f);
  device.DrawQuad(0, 0, 64, 64, 0xFFFF0000, 0.6f);
  EXPECT_TRUE(ColourNear(device.Centre(), 0xFF00FF00));
}

// The sample count is fixed when the device is made, hence a fixture of its own. It has no SetUp,
// so the test does the readiness check and opens the scene itself.
class GlMultisampleTest : public ::testing::Test {
protected:
  GlTestDevice device{64, 64, D3DMULTISAMPLE_4_SAMPLES};
};

TEST_F(GlMultisampleTest, MultisampledBackBufferResolvesThroughStretchRect) {
  if (!device.Ready()) SKIP_WITHOUT_GL() << "no OpenGL 3.3 context here";
  device->SetRenderState(D3DRS_LIGHTING, 0);
  device->BeginScene();
  // Depth testing is not turned off here as in GlDeviceTest, so the depth buffer is cleared too;
  // otherwise the quad would be tested against undefined values.
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000080, 1.0f, 0);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  // The right edge lies between pixels 31 and 32, and the two pixels read are well away from it,
  // so their samples agree and resolve to the exact colour.
  device.DrawQuad(0, 0, 32, 64, 0xFFFFFF00);
  // The scene ends before the pixels are read and before Present.
  device->EndScene();
  EXPECT_TRUE(ColourNear(device.Pixel(16, 32), 0xFFFFFF00));
  EXPECT_TRUE(ColourNear(device.Pixel(48, 32), 0xFF000080));
  EXPECT_EQ(D3D_OK, device->Present(nullptr, nullptr, nullptr, nullptr));
}

}  // namespace
}  // namespace d3d9::testing

namespace d3d9::testing {
namespace {

// Turns shader text into the token stream that the device takes. ASSERT cannot be used in a
// function that returns a value, so a failed assembly is reported with its message and yields an
// empty vector.
std::vector<uint32_t> Assembled(const char* source) {
  const auto result = shaderasm::Assemble(source);
  EXPECT_TRUE(result.tokens.has_value()) << result.error;
  return result.tokens.value_or(std::vector<uint32_t>{});
}

// The vertex declaration in the fixture repeats this layout by offset: position at 0, colour at
// 12, texture coordinates at 16, 24 bytes in all. Both must change together.
struct ShaderVertex {
  float x, y, z;
  D3DCOLOR colour;
  float u, v;
};

// Adds a declaration and a vertex shader that transforms by c0 to c3 and passes colour and texture
// coordinates on. A test that binds another vertex shader puts this one back before releasing its
// own.
class GlShaderDrawTest : public GlDeviceTest {
protected:
  void SetUp() override {
    GlDeviceTest::SetUp();
    // A skip in the base class returns only from the base SetUp, so without this check the calls
    // below would run on a device that is not ready.
    if (IsSkipped()) return;
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
        {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}, D3DDECL_END};
    ASSERT_EQ(D3D_OK, device->CreateVertexDeclaration(elements, &declaration));
    device->SetVertexDeclaration(declaration);
    const auto tokens = Assembled(
        "vs_1_1\ndcl_position v0\ndcl_color v1\ndcl_texcoord v2\n"
        "m4x4 oPos, v0, c0\nmov oD0, v1\nmov oT0, v2\n");
    ASSERT_EQ(D3D_OK, device->CreateVertexShader(tokens.data(), &vertexShader));
    device->SetVertexShader(vertexShader);
    const D3DMATRIX identity = D3DMATRIX::Identity();  // its own transpose
    // m4x4 takes four registers, c0 to c3, and forms a dot product with each, so a matrix must be
    // loaded transposed; the identity needs no such step.
    device->SetVertexShaderConstantF(0, identity.Data(), 4);
  }
  void TearDown() override {
    // Unbound first, so that the device no longer uses the objects when the fixture drops its
    // references.
    if (device.Ready()) {
      device->SetVertexShader(nullptr);
      device->SetPixelShader(nullptr);
      device->SetVertexDeclaration(nullptr);
    }
    ReleaseAndClear(vertexShader);
    ReleaseAndClear(declaration);
    // Last, because it ends the scene that the base SetUp began.
    GlDeviceTest::TearDown();
  }
  // With the identity in c0 to c3 these are clip coordinates, and the quad fills the target. The
  // fog test counts on the depth of 0.5.
  void DrawClipQuad(D3DCOLOR colour) {
    const ShaderVertex quad[4] = {{-1, 1, 0.5f, colour, 0, 0}, {1, 1, 0.5f, colour, 1, 0},
                                  {-1, -1, 0.5f, colour, 0, 1}, {1, -1, 0.5f, colour, 1, 1}};
    EXPECT_EQ(D3D_OK, device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ShaderVertex)));
  }
  // Null until SetUp creates them, so TearDown finds defined values after a skip.
  IDirect3DVertexDeclaration9* declaration = nullptr;
  IDirect3DVertexShader9* vertexShader = nullptr;
};

TEST_F(GlShaderDrawTest, TranslatedShadersDrawTheirColour) {
  IDirect3DPixelShader9* pixelShader = nullptr;
  // c1 is fixed in the shader text while c0 comes from the device, so the result shows both kinds
  // of constant arriving.
  const auto tokens = Assembled("ps_2_0\ndcl v0\ndef c1, 0.5, 0.5, 0.5, 1\nmul r0, v0, c1\nadd r0, r0, c0\nmov oC0, r0\n");
  ASSERT_EQ(D3D_OK, device->CreatePixelShader(tokens.data(), &pixelShader));
  device->SetPixelShader(pixelShader);
  // The alpha of 0 added here, after the multiplication by 1 in c1, leaves the vertex alpha
  // unchanged for the alpha test below.
  const float add[4] = {0.25f, 0.0f, 0.0f, 0.0f};
  device->SetPixelShaderConstantF(0, add, 1);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  DrawClipQuad(0xFF40C080);
  // colour / 2 + (0.25, 0, 0): (0x20 + 0x40, 0x60, 0x40).
  EXPECT_TRUE(ColourNear(device.Centre(), 0xFF606040));
  // The alpha test still applies after a pixel shader.
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  device->SetRenderState(D3DRS_ALPHAREF, 0x80);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  // 0x40 is below the reference of 0x80, so the quad is discarded and the black of the clear
  // remains.
  DrawClipQuad(0x40FFFFFF);  // alpha stays 0x40 through the shader
  EXPECT_TRUE(ColourNear(device.Centre(), 0xFF000000));
  device->SetPixelShader(nullptr);
  pixelShader->Release();
}

TEST_F(GlShaderDrawTest, VertexShaderFeedsTheFixedStages) {
  IDirect3DTexture9* texture = device.SolidTexture(0xFF808080);
  device->SetTexture(0, texture);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  // Halved by the grey texture: 0xFF to 0x80, 0x80 to 0x40 and 0x40 to 0x20. The shader supplies
  // the colour and the coordinates, stage 0 the multiplication.
  DrawClipQuad(0xFFFF8040);
  EXPECT_TRUE(ColourNear(device.Centre(), 0xFF804020));
  device->SetTexture(0, nullptr);
  texture->Release();
}

TEST_F(GlShaderDrawTest, FogStillAppliesAfterAPixelShader) {
  // The vertex shader hands its fog factor from c4.x through oFog; the pixel shader passes
  // the colour on; fog blends towards the fog colour by that factor afterwards.
  IDirect3DVertexShader9* fogging = nullptr;
  const auto vertexTokens = Assembled(
      "vs_1_1\ndcl_position v0\ndcl_color v1\nm4x4 oPos, v0, c0\nmov oD0, v1\nmov oFog, c4.x\n");
  ASSERT_EQ(D3D_OK, device->CreateVertexShader(vertexTokens.data(), &fogging));
  device->SetVertexShader(fogging);
  IDirect3DPixelShader9* pass = nullptr;
  const auto pixelTokens = Assembled("ps_1_1\nmov r0, v0\n");
  ASSERT_EQ(D3D_OK, device->CreatePixelShader(pixelTokens.data(), &pass));
  device->SetPixelShader(pass);
  device->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FF);
  // Start and end matter to the linear table mode only; the factor from oFog is used as it is, and
  // EXP works from the density.
  device->SetRenderState(D3DRS_FOGSTART, FloatBits(0.0f));
  device->SetRenderState(D3DRS_FOGEND, FloatBits(1.0f));
  const float factor[4] = {0.25f, 0, 0, 0};
  device->SetVertexShaderConstantF(4, factor, 1);
  // A table mode other than NONE takes the factor from depth and ignores the one in oFog. Each
  // factor gives its own mix of red and blue: exp(-0.5) = 0.607 leaves red at 155 (0x9B) and blue
  // at 100 (0x64).
  struct Case {
    bool fog;
    D3DFOGMODE table;
    D3DCOLOR expected;
  } cases[] = {
      {false, D3DFOG_NONE, 0xFFFF0000},
      {true, D3DFOG_NONE, 0xFF4000BF},    // the vertex's factor 0.25
      {true, D3DFOG_LINEAR, 0xFF800080},  // per pixel: depth 0.5 of 0..1 (orthographic: z)
      {true, D3DFOG_EXP, 0xFF9B0064},     // exp(-0.5) with density 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    device->SetRenderState(D3DRS_FOGENABLE, c.fog ? 1 : 0);
    device->SetRenderState(D3DRS_FOGTABLEMODE, c.table);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    DrawClipQuad(0xFFFF0000);
    EXPECT_TRUE(ColourNear(device.Centre(), c.expected, 6));
  }
  device->SetRenderState(D3DRS_FOGENABLE, 0);
  device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
  // The shader of the fixture goes back before the fogging one is released, so the device is not
  // left with a released shader bound.
  device->SetVertexShader(vertexShader);
  fogging->Release();
  device->SetPixelShader(nullptr);
  pass->Release();
}

TEST_F(GlShaderDrawTest, BumpEnvironmentMatrixReachesBem) {
  IDirect3DPixelShader9* bump = nullptr;
  // bem writes red and green only, so the last instruction fills in blue 0 and alpha 1 from c0.
  // Its matrix is that of the stage numbered like the destination register, here stage 0.
  const auto tokens = Assembled(
      "ps_1_4\ndef c0, 0.1, 0.2, 0, 1\ndef c1, 0.5, 0.25, 0, 1\nmov r1, c1\nbem r0.rg, c0, r1\n"
      "mov r0.ba, c0\n");
  ASSERT_EQ(D3D_OK, device->CreatePixelShader(tokens.data(), &bump));
  device->SetPixelShader(bump);
  // The two diagonal values differ and so do the inputs, so exchanging rows or channels changes
  // the result: red is 0.35 * 255 = 89, green 0.45 * 255 = 115.
  const std::pair<D3DTEXTURESTAGESTATETYPE, float> matrix[] = {
      {D3DTSS_BUMPENVMAT00, 0.5f}, {D3DTSS_BUMPENVMAT01, 0.0f}, {D3DTSS_BUMPENVMAT10, 0.0f},
      {D3DTSS_BUMPENVMAT11, 1.0f}};
  for (auto [state, value] : matrix) device->SetTextureStageState(0, state, FloatBits(value));
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  DrawClipQuad(0xFFFFFFFF);
  // (0.1 + 0.5 x 0.5, 0.2 + 1 x 0.25, 0)
  EXPECT_TRUE(ColourNear(device.Centre(), D3DCOLOR_XRGB(89, 115, 0), 6));
  // Zero has the same bits as the float 0, so no conversion is needed to clear the matrix.
  for (auto [state, value] : matrix) device->SetTextureStageState(0, state, 0);
  device->SetPixelShader(nullptr);
  bump->Release();
}

// A pixel shader under fixed-function vertex processing, as full-screen passes draw: the
// pre-transformed quad's colour and texture coordinates reach the shader.
TEST_F(GlDeviceTest, PixelShaderReadsFixedVertexProcessing) {
  IDirect3DTexture9* texture = device.SolidTexture(0xFF808080);
  device->SetTexture(0, texture);
  // The first shader multiplies the grey texture with the vertex colour, the second adds them:
  // 0x80 + 0x80 clamps to 0xFF and 0x80 + 0x40 gives 0xC0. Between them they cover the older
  // implicit sampler and the declared inputs of ps_2_0.
  struct Case {
    const char* source;
    D3DCOLOR expected;
  } cases[] = {
      {"ps_1_1\ntex t0\nmul r0, t0, v0\n", 0xFF804020},
      {"ps_2_0\ndcl t0.xy\ndcl v0\ndcl_2d s0\ntexld r0, t0, s0\nadd r0, r0, v0\nmov oC0, r0\n", 0xFFFFFFC0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    IDirect3DPixelShader9* shader = nullptr;
    const auto tokens = Assembled(c.source);
    ASSERT_EQ(D3D_OK, device->CreatePixelShader(tokens.data(), &shader));
    device->SetPixelShader(shader);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device.DrawFullQuad(0xFFFF8040);
    EXPECT_TRUE(ColourNear(device.Centre(), c.expected));
    // Unbound before its release, as the next round binds a new shader.
    device->SetPixelShader(nullptr);
    shader->Release();
  }
  device->SetTexture(0, nullptr);
  texture->Release();
}

// The backend loads only the span of constants that changed since the program's last draw:
// each step below changes constants at one end, both ends or the middle of what the shader
// reads, sets some to what they already hold, or puts back values of two steps before.
TEST_F(GlShaderDrawTest, ConstantsChangedInAnySpanReachTheShader) {
  // The shader reads c0 to c3, c5, c7 and c9, with unread registers between them. The colour is
  // the sum of the last three, so one stale register shifts a channel.
  IDirect3DVertexShader9* adding = nullptr;
  const auto tokens = Assembled("vs_1_1\ndcl_position v0\nm4x4 oPos, v0, c0\nadd r0, c5, c9\nadd oD0, r0, c7\n");
  ASSERT_EQ(D3D_OK, device->CreateVertexShader(tokens.data(), &adding));
  device->SetVertexShader(adding);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  const D3DMATRIX identity = D3DMATRIX::Identity();
  D3DMATRIX half = identity;  // the quad shrunk to the middle half of the target
  // Scaled by half, the quad covers pixels 16 to 47 each way, so the corner pixel shows the black
  // of the clear while the centre keeps the colour.
  half._11 = half._22 = 0.5f;
  // Registers carry over from step to step, so the order matters. Step 3 sets red 0.5 in c5 and
  // blue 0.25 in c9 while c7 is still 0, giving 0x800040; step 4 adds green 0.5 through c7 alone,
  // giving 0x808040.
  struct Step {
    const D3DMATRIX* transform;  // c0..c3, or null to leave them
    float c5[4], c7[4], c9[4];   // colours to set; a negative red leaves the register
    D3DCOLOR centre, corner;
  } steps[] = {
      {&identity, {0.25f, 0, 0, 1}, {0, 0, 0, 0}, {0, 0.25f, 0, 0}, 0xFF404000, 0xFF404000},
      {nullptr, {-1}, {-1}, {0, 0, 0.5f, 0}, 0xFF400080, 0xFF400080},           // the last one
      {nullptr, {-1}, {-1}, {0, 0.25f, 0, 0}, 0xFF404000, 0xFF404000},          // back again
      {nullptr, {0.5f, 0, 0, 1}, {-1}, {0, 0, 0.25f, 0}, 0xFF800040, 0xFF800040},  // both ends
      {nullptr, {-1}, {0, 0.5f, 0, 0}, {-1}, 0xFF808040, 0xFF808040},           // the middle
      {nullptr, {0.5f, 0, 0, 1}, {0, 0.5f, 0, 0}, {0, 0, 0.25f, 0}, 0xFF808040, 0xFF808040},  // same
      {&half, {-1}, {-1}, {0.25f, 0, 0, 0}, 0xFFC08000, 0xFF000000},            // c0 and c9
      {&identity, {-1}, {0, 0, 0, 0}, {-1}, 0xFFC00000, 0xFFC00000},            // c0 and c7
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& step = steps[i];
    if (step.transform) device->SetVertexShaderConstantF(0, step.transform->Data(), 4);
    // A negative value marks a register to leave alone because 0 is a real colour value; the other
    // three components of such an entry are never sent.
    if (step.c5[0] >= 0) device->SetVertexShaderConstantF(5, step.c5, 1);
    if (step.c7[0] >= 0) device->SetVertexShaderConstantF(7, step.c7, 1);
    if (step.c9[0] >= 0) device->SetVertexShaderConstantF(9, step.c9, 1);
    // Cleared at each step, so the corner cannot show a colour from the step before when the quad
    // is small.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    DrawClipQuad(0xFFFFFFFF);
    EXPECT_TRUE(ColourNear(device.Centre(), step.centre)) << "step " << i;
    // The corner checks the transform in c0 to c3, the centre the sum of the colour registers.
    EXPECT_TRUE(ColourNear(device.Pixel(2, 2), step.corner)) << "step " << i;
  }
  device->SetVertexShader(vertexShader);
  adding->Release();
}

TEST_F(GlShaderDrawTest, UntranslatableShaderIsRefused) {
  const uint32_t garbage[] = {0xFFFE0101, 0x12345678, 0x0000FFFF};
  // Starts as null, so the last check shows that the refused call did not hand out an object.
  IDirect3DVertexShader9* shader = nullptr;
  EXPECT_EQ(D3DERR_INVALIDCALL, device->CreateVertexShader(garbage, &shader));
  EXPECT_EQ(nullptr, shader);
}

}  // namespace
}  // namespace d3d9::testing
