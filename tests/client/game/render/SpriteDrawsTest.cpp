// The render device's 2-D draws: positions, texture coordinates and the states they draw
// under, read back from the recording device.
#include <gtest/gtest.h>

#include <cmath>

#include "DrawFixture.h"
#include "game/render/KNFont2.h"

namespace render_testing {
namespace {

using SpriteDrawsTest = DrawFixture;

// The same call runs against an ordinary texture and against one listed in doubleResolution. The
// caller's source rectangle stays in single-resolution units; only the texture coordinates may
// differ, while the screen rectangle must not.
TEST_F(SpriteDrawsTest, ADoubleResolutionSpriteReadsTwiceTheSourceAtHalfTheScale) {
  IDirect3DTexture9* texture = PlaceTexture(7, 128, 128);
  for (bool doubled : {false, true}) {
    SCOPED_TRACE(doubled);
    // Nothing takes the texture out of the set again, so the plain case has to run first.
    if (doubled) textures->doubleResolution.insert(texture);
    system.ClearDraws();
    device->DrawSprite(10, 10, 32, 32, 100, 50, texture, 1.0f, 1.0f);
    const auto v = Vertices(OnlyDraw());
    ASSERT_EQ(4u, v.size());
    const float k = doubled ? 2.0f : 1.0f;
    // Plain, the near edge is 10 / 128 = 0.078125; doubled, it is 20 / 128 = 0.15625. Both are
    // fractions of the texture's real 128 texels.
    EXPECT_FLOAT_EQ(10 * k / 128, v[0].u);   // texels 20..84 of the double picture
    EXPECT_FLOAT_EQ(42 * k / 128, v[2].u);
    EXPECT_FLOAT_EQ(10 * k / 128, v[0].v);
    EXPECT_FLOAT_EQ(42 * k / 128, v[2].v);
    // Either way the picture covers 32 x 32 pixels at (100, 50).
    EXPECT_FLOAT_EQ(99.5f, v[0].x);
    // Positions start half a pixel early, so the far edges are 100 - 0.5 + 32 and 50 - 0.5 + 32.
    EXPECT_FLOAT_EQ(131.5f, v[2].x);
    EXPECT_FLOAT_EQ(81.5f, v[2].y);
    EXPECT_EQ(0xFFFFFFFFu, v[0].colour);
  }
  // The loop's last draw has to go first, or the check for no draws would find it. A sprite
  // without a texture is skipped, whereas DrawRotatedQuad below still draws with a null one.
  system.ClearDraws();
  device->DrawSprite(0, 0, 8, 8, 0, 0, nullptr, 1, 1);
  EXPECT_TRUE(system.Draws().empty());
}

TEST_F(SpriteDrawsTest, ARotatedQuadTurnsOnlyBeyondATenthOfARadian) {
  // Both signs of the limit itself count as unturned, and the negative rows show that the size of
  // the angle decides, not its sign.
  struct Case {
    float rotation;
    bool turned;
  } cases[] = {{0.05f, false}, {-0.1f, false}, {0.1f, false}, {0.2f, true}, {-1.5f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation);
    system.ClearDraws();
    device->DrawRotatedQuad(0, 0, 64, 32, 100, 100, 64, 32, nullptr, 0xFF123456, c.rotation, 1.0f);
    const auto v = Vertices(OnlyDraw());
    ASSERT_EQ(4u, v.size());
    // An unturned quad lands exactly on the given corners, without the half-pixel shift DrawSprite
    // applies.
    if (!c.turned) {
      EXPECT_FLOAT_EQ(100, v[0].x);
      EXPECT_FLOAT_EQ(100, v[0].y);
      EXPECT_FLOAT_EQ(164, v[2].x);
      EXPECT_FLOAT_EQ(132, v[2].y);
      continue;
    }
    // Turned about the centre (132, 116): the corners keep their distance to it.
    const float dx = v[0].x - 132, dy = v[0].y - 116;
    EXPECT_NEAR(std::hypot(32.0f, 16.0f), std::hypot(dx, dy), 1e-3);
    // The distance alone would also hold for a turn the other way, so this fixes the direction.
    // The corner offset (-32, -16) turned by 0.2 gives dx = -31.36 + 3.18 = -28.18; the opposite
    // turn would give -34.54.
    EXPECT_NEAR(std::cos(c.rotation) * -32 + std::sin(c.rotation) * 16, dx, 1e-3);
    // Opposite corners stay symmetric about the centre, so their x values add up to 2 x 132.
    EXPECT_NEAR(264.0f, v[0].x + v[2].x, 1e-3);
  }
}

TEST_F(SpriteDrawsTest, RotatedQuadCoordinatesKeepHalfATexelInside) {
  struct Case {
    bool textured;
    int vendorClass;
    float u0, v0, u1, v1;
  } cases[] = {
      // Without a texture the picture counts as 512 x 512 with offsets of 1/1024.
      {false, -1, 64.0f / 512 + 1.0f / 1024, 32.0f / 512 + 1.0f / 1024, 96.0f / 512 - 1.0f / 1024,
       48.0f / 512 - 1.0f / 1024},
      // 256 x 128: offsets 0.5 / 256 and 0.5 / 128.
      {true, -1, 64.0f / 256 + 0.5f / 256, 32.0f / 128 + 0.5f / 128, 96.0f / 256 - 0.5f / 256,
       48.0f / 128 - 0.5f / 128},
  };
  IDirect3DTexture9* texture = PlaceTexture(9, 256, 128);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.textured);
    system.ClearDraws();
    // The source region is 32 x 16 texels at (64, 32). In the 256-wide texture u runs from 64.5 /
    // 256 to 95.5 / 256, so linear filtering at the edges does not reach the neighbouring texels.
    device->DrawRotatedQuad(64, 32, 32, 16, 0, 0, 32, 16, c.textured ? texture : nullptr, 0xFFFFFFFF, 0, 1.0f);
    const auto& draw = OnlyDraw();
    const auto v = Vertices(draw);
    EXPECT_FLOAT_EQ(c.u0, v[0].u);
    EXPECT_FLOAT_EQ(c.v0, v[0].v);
    EXPECT_FLOAT_EQ(c.u1, v[2].u);
    EXPECT_FLOAT_EQ(c.v1, v[2].v);
    EXPECT_EQ(c.textured ? texture : nullptr, draw.texture0);
    EXPECT_EQ(1u, draw.renderStates[D3DRS_ALPHABLENDENABLE]);
    EXPECT_EQ(static_cast<uint32_t>(D3DBLEND_INVSRCALPHA), draw.renderStates[D3DRS_DESTBLEND]);
    EXPECT_EQ(0u, draw.renderStates[D3DRS_ZWRITEENABLE]);
  }
  // One vendor's far edges are cut to four decimals before the offset comes off.
  device->vendorClass = 1;
  // The class is set only after the loop, as the rows above expect untruncated edges. Here 100 /
  // 256 = 0.390625 is cut to 0.3906 and then loses 0.5 / 256, which leaves about 0.38865.
  system.ClearDraws();
  device->DrawRotatedQuad(0, 0, 100, 100, 0, 0, 10, 10, texture, 0xFFFFFFFF, 0, 1.0f);
  const auto v = Vertices(OnlyDraw());
  EXPECT_FLOAT_EQ(std::trunc(100.0f / 256 * 10000) * 0.0001f - 0.5f / 256, v[2].u);
  EXPECT_FLOAT_EQ(std::trunc(100.0f / 128 * 10000) * 0.0001f - 0.5f / 128, v[2].v);
}

TEST_F(SpriteDrawsTest, CentredSpritesBlendByModeAndTurnAsADiamond) {
  IDirect3DTexture9* texture = PlaceTexture(3, 64, 64);
  struct Case {
    int blendMode;
    float diamond;
    uint32_t blend, destBlend;
  } cases[] = {
      {1, 0.0f, 1, D3DBLEND_INVSRCALPHA},
      {2, 0.0f, 1, D3DBLEND_ONE},
      {0, 1.0f, 0, D3DBLEND_INVSRCALPHA},
  };
  // The position checks apply to the diamond row too: the corners stay where they are and the turn
  // shows only in the texture coordinates.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blendMode);
    system.ClearDraws();
    device->DrawCentredSprite(16, 0, 16, 32, 200, 100, 16, 32, texture, 0x80FFFFFF, c.blendMode,
                              c.diamond, 2.0f);
    const auto& draw = OnlyDraw();
    const auto v = Vertices(draw);
    EXPECT_FLOAT_EQ(184, v[0].x);  // half extent 2 x 0.5 x 16
    // The height works the same way: 100 - 2 x 0.5 x 32 = 68.
    EXPECT_FLOAT_EQ(68, v[0].y);
    EXPECT_FLOAT_EQ(216, v[2].x);
    EXPECT_EQ(c.blend, draw.renderStates[D3DRS_ALPHABLENDENABLE]);
    // With blending off the destination factor has no effect, so it is compared only for the
    // blended rows.
    if (c.blend) {
      EXPECT_EQ(c.destBlend, draw.renderStates[D3DRS_DESTBLEND]);
    }
    if (c.diamond != 0) {
      // Corners take the middles of the source edges: top, right, bottom, left.
      EXPECT_FLOAT_EQ(0.375f, v[0].u);
      // The source spans u 0.25 to 0.5 and v 0 to 0.5 of the 64 x 64 texture. The top corner
      // therefore takes u = (16 + 8) / 64 = 0.375 at v = 0, and the right one u = 0.5 at v = 16 /
      // 64 = 0.25.
      EXPECT_FLOAT_EQ(0.0f, v[0].v);
      EXPECT_FLOAT_EQ(0.5f, v[1].u);
      EXPECT_FLOAT_EQ(0.25f, v[1].v);
      EXPECT_FLOAT_EQ(0.5f, v[2].v);
      EXPECT_FLOAT_EQ(0.25f, v[3].u);
    } else {
      EXPECT_FLOAT_EQ(0.25f, v[0].u);
      EXPECT_FLOAT_EQ(0.5f, v[2].u);
      EXPECT_FLOAT_EQ(0.5f, v[2].v);
    }
  }
  // After an additive draw the blend is back to alpha; the reference is the 32-bit one.
  uint32_t value = 0;
  // These values come from the device itself, not from a recorded draw, because they are what the
  // next draw would inherit.
  device->device->GetRenderState(D3DRS_DESTBLEND, &value);
  EXPECT_EQ(static_cast<uint32_t>(D3DBLEND_INVSRCALPHA), value);
  device->device->GetRenderState(D3DRS_ALPHAREF, &value);
  EXPECT_EQ(170u, value);
}

TEST_F(SpriteDrawsTest, ColourQuadsDrawUntexturedOpaqueOrBlended) {
  // A texture is bound beforehand so that the null check below proves the quad unbinds it.
  device->SetTexture(0, PlaceTexture(1, 4, 4));
  for (bool blend : {false, true}) {
    SCOPED_TRACE(blend);
    system.ClearDraws();
    device->DrawColourQuad(10, 20, 30, 40, 0x80FF0000, blend);
    const auto& draw = OnlyDraw();
    const auto v = Vertices(draw);
    EXPECT_EQ(nullptr, draw.texture0);
    EXPECT_EQ(blend ? 1u : 0u, draw.renderStates[D3DRS_ALPHABLENDENABLE]);
    EXPECT_EQ(device->AdapterAlphaRef(), draw.renderStates[D3DRS_ALPHAREF]);
    // The vertices keep the half-transparent alpha even when blending is off; the render state
    // alone decides whether it counts.
    for (const auto& vertex : v) EXPECT_EQ(0x80FF0000u, vertex.colour);
    EXPECT_FLOAT_EQ(40, v[2].x);
    EXPECT_FLOAT_EQ(60, v[2].y);
    EXPECT_FLOAT_EQ(0.01f, v[0].z);
    // With rhw at 1 the vertices are already in screen space, and no perspective division alters
    // them.
    EXPECT_FLOAT_EQ(1.0f, v[0].rhw);
  }
}

TEST_F(SpriteDrawsTest, RepeatedQuadsCostOneDrawAndNoStateCalls) {
  device->DrawColourQuad(0, 0, 8, 8, 0xFFFFFFFF, true);
  // The first quad may set whatever states it needs. Clearing the calls after it leaves only the
  // repeats in the counts, which must find every state already in place.
  system.ClearCalls();
  for (int i = 0; i < 3; ++i) device->DrawColourQuad(static_cast<float>(i) * 10, 0, 8, 8, 0xFFFFFFFF, true);
  EXPECT_EQ(3u, system.Count("DrawPrimitiveUP"));
  EXPECT_EQ(0u, system.Count("SetRenderState"));
  EXPECT_EQ(0u, system.Count("SetTexture"));
}

// Pixel centres sit on whole coordinates: the quad starts half a pixel before its position
// and spans the region's texels exactly, one texel per pixel at scale 1.
TEST_F(SpriteDrawsTest, TextRegionsPutEachAtlasTexelOnOnePixel) {
  IDirect3DTexture9* atlas = PlaceTexture(2, static_cast<uint32_t>(g_TextAtlasWidth),
                                          static_cast<uint32_t>(g_TextAtlasHeight));
  // The region is 40 x 12 texels at (0, 13), drawn at (5, 7) and stretched by 2 across only: x
  // runs from 4.5 to 4.5 + 80 and y from 6.5 to 6.5 + 12.
  device->DrawTextRegion(0, 13, 40, 12, 5, 7, atlas, 0xFF00FF00, 2.0f, 1.0f);
  const auto& draw = OnlyDraw();
  const auto v = Vertices(draw);
  const auto w = static_cast<float>(g_TextAtlasWidth), h = static_cast<float>(g_TextAtlasHeight);
  EXPECT_EQ(atlas, draw.texture0);
  EXPECT_FLOAT_EQ(4.5f, v[0].x);
  EXPECT_FLOAT_EQ(6.5f, v[0].y);
  EXPECT_FLOAT_EQ(84.5f, v[1].x);
  EXPECT_FLOAT_EQ(18.5f, v[2].y);
  EXPECT_FLOAT_EQ(0, v[0].u);
  EXPECT_FLOAT_EQ(13 / h, v[0].v);
  EXPECT_FLOAT_EQ(40 / w, v[2].u);
  // The far edge is (13 + 12) / h with no half-texel inset, unlike the rotated quad's.
  EXPECT_FLOAT_EQ(25 / h, v[2].v);
  EXPECT_EQ(0xFF00FF00u, v[3].colour);
}

}  // namespace
}  // namespace render_testing
