// The shadow receiver: its grid around the eye point, the mask coordinates and edge fade
// of its vertices, when the grid is built again, the one multiplicative draw and the
// states it puts back, and when it draws nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "ShadowFixture.h"
#include "game/render/StateBlocks.h"
#include "game/world/terrain/KNGround.h"

namespace shadow_testing {
namespace {

// Builds receiver grids on the CPU from known projections, then draws them through the shadow
// fixture and compares the recorded draw and the cached states. The light points straight down, so
// the map's square lines up with the world axes and the expected vertices can be worked out by
// hand. The draw tests fill in the map's texture, Active and Projection themselves instead of
// running a pass, so only the receiver is at work. Render() builds the grid when its key has
// changed and then draws it between applying and restoring state blocks, which the last test
// checks directly.
constexpr float kStraightDown[3] = {0, -1, 0};

ShadowProjection Projection(float x, float z, float radius = 14) {
  const float focus[3] = {x, 0, z};
  return FitShadowProjection(1024, radius, focus, kStraightDown);
}

// A radius of 26 gives cells -13 to 13, so 26 columns. A radius of 200 would need 200, and is cut
// to 64.
TEST(ShadowReceiverGrid, CellsOfTwoUnitsAroundTheEyePoint) {
  struct Case {
    float x, z, radius;
    int columns, rows;
  };
  // At x = 1.0: x0 = floor(-13 / 2) = -7, x1 = ceil(15 / 2) = 8.
  for (const Case c : {Case{0, 0, 14, 14, 14}, Case{1.0f, 0, 14, 15, 14}, Case{0, 0, 26, 26, 26},
                       Case{0, 0, 200, 64, 64}}) {
    ShadowReceiver receiver;
    receiver.BuildGrid(Projection(c.x, c.z, c.radius));
    EXPECT_EQ(receiver.Columns, c.columns) << c.x << " " << c.radius;
    EXPECT_EQ(receiver.Rows, c.rows) << c.x << " " << c.radius;
    // Neighbouring cells share vertices: 14 by 14 cells need 15 * 15 = 225 vertices and 14 * 14 *
    // 6 = 1176 indices. At the limit, 65 * 65 = 4225 vertices still fit 16-bit indices.
    EXPECT_EQ(receiver.GridVertices.size(), static_cast<size_t>((c.columns + 1) * (c.rows + 1)));
    EXPECT_EQ(receiver.GridIndices.size(), static_cast<size_t>(c.columns * c.rows * 6));
    EXPECT_EQ(receiver.GridValid, 1);
  }
}

TEST(ShadowReceiverGrid, TheCentreIsFullShadowAndTheCornersFadeToWhite) {
  ShadowReceiver receiver;
  receiver.BuildGrid(Projection(0, 0));
  // Fourteen columns have 15 vertices to a row, and x is -14 + 2 * column, so row 7, column 7 is
  // the centre.
  const auto at = [&](int row, int column) { return receiver.GridVertices[static_cast<size_t>(row * 15 + column)]; };
  const ReceiverVertex centre = at(7, 7), corner = at(0, 0), edge = at(7, 0);
  EXPECT_FLOAT_EQ(centre.x, 0);
  EXPECT_FLOAT_EQ(centre.z, 0);
  EXPECT_FLOAT_EQ(centre.y, 0.03f) << "just above the ground";
  EXPECT_EQ(centre.colour, 0xFF000000u);
  // Half a texel is added, as Direct3D 9 needs for samples to fall on texel centres.
  EXPECT_NEAR(centre.u, 0.5f + 0.5f / 1024, 1e-5f);
  EXPECT_NEAR(centre.v, 0.5f + 0.5f / 1024, 1e-5f);
  EXPECT_FLOAT_EQ(corner.x, -14);
  EXPECT_EQ(corner.colour, 0xFFFFFFFFu);
  EXPECT_NEAR(corner.u, 0.5f / 1024, 1e-5f);
  EXPECT_EQ(edge.colour, 0xFFFFFFFFu) << "the middle of an edge fades out as well";
  // Inside 85 % of the radius the shadow is whole; between it and the edge it fades.
  EXPECT_EQ(at(7, 2).colour, 0xFF000000u) << "x = -10";
  // The fade starts at 0.85 * 14 = 11.9, so this vertex is 0.1 / 2.1 = 0.048 of the way, and 0.048
  // * 255 comes to 12.
  const uint32_t fading = at(7, 1).colour & 0xFF;  // x = -12: (12 - 11.9) / 2.1 of the way
  EXPECT_EQ(fading, 12u);
  // The first cell has corners 0 and 1 in one row and 15 and 16 in the next; its two triangles
  // share the edge from 15 to 1.
  const uint16_t first[6] = {0, 15, 1, 15, 16, 1};
  EXPECT_EQ(std::memcmp(receiver.GridIndices.data(), first, sizeof first), 0);
}

// Gives the receiver a mask, a ground and a camera pitch at which it draws, so a test need only
// change what it is about.
class ShadowReceiverDraw : public ShadowFixture {
protected:
  void SetUp() override {
    ShadowFixture::SetUp();
    ground = std::make_unique<KNGround>();
    scene->Ground = ground.get();
    mask = NewTexture(16, 16);
    Map().Textures[0] = mask;
    Map().Active = 1;
    Map().Projection = Projection(0, 0);
    objects->GetCamera()->pitch = -0.5f;
  }
  void TearDown() override {
    // The fixture holds the mask's reference, so the map has to let go of the pointer before the
    // texture is released.
    Map().Textures[0] = nullptr;
    mask->Release();
    scene->Ground = nullptr;
    ShadowFixture::TearDown();
  }
  std::unique_ptr<KNGround> ground;
  IDirect3DTexture9* mask = nullptr;
  ShadowReceiver receiver;
};

TEST_F(ShadowReceiverDraw, OneMultiplicativeDrawThenTheStatesAsTheyWere) {
  // With the cache unknown and two states then set, both ways back are covered: known states
  // return to their values, the rest to the block's defaults.
  device->ResetStateCache();
  device->SetRenderState(D3DRS_FOGCOLOR, 0x00336699);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  system.ClearDraws();
  EXPECT_EQ(receiver.Render(), 1);
  ASSERT_EQ(system.Draws().size(), 1u);
  const d3d9::RecordedDraw& draw = system.Draws()[0];
  // Three position floats, a 4-byte colour and two mask coordinates: 12 + 4 + 8 bytes.
  EXPECT_EQ(draw.stride, 24u);
  EXPECT_EQ(draw.primitiveCount, 14u * 14u * 2u);
  EXPECT_EQ(draw.texture0, mask);
  EXPECT_EQ(draw.renderStates[D3DRS_ALPHABLENDENABLE], 1u);
  // Zero times the source plus the ground times the source colour: white leaves the ground as it
  // is and grey darkens it. That is why the fog colour must be white here, so that distance fades
  // the shadow out instead of tinting the ground.
  EXPECT_EQ(draw.renderStates[D3DRS_SRCBLEND], static_cast<uint32_t>(D3DBLEND_ZERO));
  EXPECT_EQ(draw.renderStates[D3DRS_DESTBLEND], static_cast<uint32_t>(D3DBLEND_SRCCOLOR));
  EXPECT_EQ(draw.renderStates[D3DRS_ZWRITEENABLE], 0u);
  EXPECT_EQ(draw.renderStates[D3DRS_FOGCOLOR], 0xFFFFFFFFu);
  EXPECT_EQ(draw.stage1ColorOp, static_cast<uint32_t>(D3DTOP_ADD));

  EXPECT_EQ(device->CachedRenderState(D3DRS_FOGCOLOR), 0x00336699u);
  EXPECT_EQ(device->CachedRenderState(D3DRS_CULLMODE), static_cast<uint32_t>(D3DCULL_CW));
  EXPECT_EQ(device->CachedRenderState(D3DRS_ZWRITEENABLE), 1u) << "unknown before: the block's default";
  EXPECT_EQ(device->CachedRenderState(D3DRS_SRCBLEND), static_cast<uint32_t>(D3DBLEND_ONE));
  EXPECT_EQ(device->CachedStageState(1, D3DTSS_COLOROP), static_cast<uint32_t>(D3DTOP_DISABLE));
  EXPECT_EQ(device->CachedSamplerState(0, D3DSAMP_ADDRESSU), static_cast<uint32_t>(D3DTADDRESS_WRAP));
  EXPECT_EQ(device->CachedTexture(0), nullptr);
}

TEST_F(ShadowReceiverDraw, TheGridIsBuiltAgainOnlyWhenItsKeyChanges) {
  receiver.Render();
  receiver.GridVertices[0].colour = 0x12345678;  // a mark a rebuild would wipe out
  receiver.Render();
  EXPECT_EQ(receiver.GridVertices[0].colour, 0x12345678u) << "same projection, same ground";
  // A small step in the translation row is enough, as the key has no tolerance for nearly equal
  // matrices.
  Map().Projection.ViewProj._42 += 1e-3f;
  receiver.Render();
  EXPECT_NE(receiver.GridVertices[0].colour, 0x12345678u) << "one matrix value differs";
  receiver.GridVertices[0].colour = 0x12345678;
  KNGround neighbour;
  ground->eastField = &neighbour;
  receiver.Render();
  EXPECT_NE(receiver.GridVertices[0].colour, 0x12345678u) << "a neighbour link changed";
  // The neighbour is a local and the ground outlives it, so the link is cut before the test ends.
  ground->eastField = nullptr;
}

TEST_F(ShadowReceiverDraw, NothingIsDrawnWithoutAMaskScenerySkyward) {
  struct Case {
    const char* name;
    std::function<void()> set;
  };
  // The last case works because SetUp fills only Textures[0], which leaves index 1 empty.
  const Case cases[] = {
      {"mask not active", [this] { Map().Active = 0; }},
      {"scenery hidden", [] { g_HideScenery = 1; }},
      {"looking up", [this] { objects->GetCamera()->pitch = 0.41f; }},
      {"no ground", [this] { scene->Ground = nullptr; }},
      {"no blurred texture", [this] { Map().CurrentTexture = 1; }},
  };
  for (const Case& c : cases) {
    c.set();
    system.ClearDraws();
    // The result is 1 here too, so it doesn't tell whether anything was drawn; the recorded draws
    // do.
    EXPECT_EQ(receiver.Render(), 1) << c.name;
    EXPECT_TRUE(system.Draws().empty()) << c.name;
    Map().Active = 1, Map().CurrentTexture = 0;
    g_HideScenery = 0;
    objects->GetCamera()->pitch = -0.5f;
    scene->Ground = ground.get();
  }
}

TEST_F(ShadowReceiverDraw, UnknownStatesTakeTheBlockDefaultsButTheFogColourComesBackAsItWas) {
  device->ResetStateCache();
  // The third value is the fallback for a state that was unknown, and a 1 in the fourth sends the
  // state back as saved instead. So depth writing falls back to 1, while the fog colour doesn't
  // become 0.
  RenderStateBlock block[] = {{D3DRS_FOGCOLOR, 0xFFFFFFFF, 0, 1}, {D3DRS_ZWRITEENABLE, 0, 1, 0}};
  ApplyRenderStates(block);
  // Applying overwrites Value with what was there before, so the restore has to be given this same
  // array.
  EXPECT_EQ(block[0].Value, kStaleState) << "remembered: unknown";
  RestoreRenderStates(block);
  EXPECT_EQ(device->CachedRenderState(D3DRS_FOGCOLOR), 0xFFFFFFFFu) << "restored as saved";
  EXPECT_EQ(device->CachedRenderState(D3DRS_ZWRITEENABLE), 1u);
  // In sampler blocks the fourth value is the sampler's number, and the third is again the
  // fallback.
  SamplerStateBlock samplers[] = {{D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP, D3DTADDRESS_WRAP, 9},
                                  {D3DSAMP_MINFILTER, D3DTEXF_LINEAR, D3DTEXF_POINT, 0}};
  system.ClearCalls();
  ApplySamplerStates(samplers);
  EXPECT_EQ(system.Count("SetSamplerState"), 1u) << "sampler 9 is outside the cache: skipped";
  RestoreSamplerStates(samplers);
  EXPECT_EQ(device->CachedSamplerState(0, D3DSAMP_MINFILTER), static_cast<uint32_t>(D3DTEXF_POINT));
}

}  // namespace
}  // namespace shadow_testing
