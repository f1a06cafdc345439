// The shadow map: its quality table, the light's projection, the shadow colour, the pass of
// a frame at each level and where it stands aside, the failure rule, and the state snapshot
// the pass puts back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "../RenderFixture.h"
#include "ShadowFixture.h"
#include "game/render/ShadowCasterPass.h"
#include "game/windows/options/ClientSettings.h"
#include "game/windows/options/GpuCaps.h"
#include "game/windows/options/GraphicsValues.h"

namespace shadow_testing {
namespace {

// Checks the shadow map at three depths: functions called directly for quality, projection and
// colour, whole passes run by the fixture on a recording device, and the device's state snapshot
// by itself. A pass test sets globals or device fields, calls Pass(), then reads the ShadowMap's
// members, the recorded calls and the log. Recorded calls add up from pass to pass, so a count
// means something only after ClearCalls() or a known earlier count. The shadows level and zone are
// globals, so a test must leave them as the next one expects.
float Dot3(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A column of the light view's rotation: 0 right, 1 up, 2 the light's direction.
void Axis(const ShadowProjection& p, int column, float out[3]) {
  // Points are row vectors here: the row is the world axis and the column the light axis, so a
  // column read downwards is one light axis in world space.
  for (int row = 0; row < 3; ++row) out[row] = p.LightView(row, column);
}

// Light-space x, y and depth of a world point.
void LightSpace(const ShadowProjection& p, const float point[3], float out[3]) {
  // Row 3 holds the translation. There is no divide by w, which suits a parallel projection, where
  // w stays 1 and depth grows evenly with distance.
  for (int c = 0; c < 3; ++c)
    out[c] = point[0] * p.ViewProj(0, c) + point[1] * p.ViewProj(1, c) + point[2] * p.ViewProj(2, c) + p.ViewProj(3, c);
}

// Levels outside the table matter as much as those in it: -1 must act like 0, and 7 like 3. Level
// 1 has no map at all, so its row is all zeros.
TEST(ShadowQualityTable, FollowsTheShadowsLevel) {
  struct Case {
    int level, size;
    float radius;
    int casters, statics, blur;
  };
  for (const Case c : {Case{-1, 0, 0, 0, 0, 0}, Case{0, 0, 0, 0, 0, 0}, Case{1, 0, 0, 0, 0, 0},
                       Case{2, 1024, 14, 8, 0, 0}, Case{3, 1024, 26, 16, 1, 1}, Case{7, 1024, 26, 16, 1, 1}}) {
    g_ShadowLevel = c.level;
    const ShadowQuality q = GetShadowQuality();
    EXPECT_EQ(q.MapSize, c.size) << c.level;
    EXPECT_FLOAT_EQ(q.LightRadius, c.radius) << c.level;
    EXPECT_EQ(q.MaxCasters, c.casters) << c.level;
    EXPECT_EQ(q.StaticCasters, c.statics) << c.level;
    EXPECT_EQ(q.BlurPasses, c.blur) << c.level;
  }
  // No fixture puts the global back for a plain TEST. The EXPECT checks above don't leave the
  // function when they fail, so this line is reached all the same.
  g_ShadowLevel = 1;
}

TEST(ShadowProjectionFit, LightAxesForShortNearVerticalAndLowSuns) {
  struct Case {
    const char* name;
    float sun[3];
    float wantDirection[3];
    bool upHintZ;  // (0, 0, 1) as the up hint: the light's up lies in the ground plane
  };
  // About 0.577, which makes (r, -r, -r) a unit vector, so the low sun's wanted direction equals
  // its input.
  const float r = 1.0f / std::sqrt(3.0f);
  // A sun too short to normalise falls back to straight down. The near vertical one has length
  // sqrt(1.0001), and crossing it with (0, 1, 0) would leave a vector only about 0.01 long, so the
  // other up hint is needed there.
  for (const Case& c : {Case{"too short", {0, 1e-9f, 0}, {0, -1, 0}, true},
                        Case{"near vertical", {0.01f, -1, 0}, {0.01f / std::sqrt(1.0001f), -1 / std::sqrt(1.0001f), 0}, true},
                        Case{"low", {r, -r, -r}, {r, -r, -r}, false}}) {
    SCOPED_TRACE(c.name);
    const float focus[3] = {100, 5, 200};
    const ShadowProjection p = FitShadowProjection(1024, 26, focus, c.sun);
    float d[3], up[3], right[3];
    Axis(p, 2, d), Axis(p, 1, up), Axis(p, 0, right);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(d[i], c.wantDirection[i], 1e-5f);
    EXPECT_NEAR(Dot3(right, d), 0, 1e-5f);
    EXPECT_NEAR(Dot3(up, d), 0, 1e-5f);
    // (0, 0, 1) x d is (-dy, dx, 0), so right[1] is about 0.01 for the near vertical sun and needs
    // the wider tolerance. (0, 1, 0) x d is (dz, 0, -dx), whose y is exactly zero.
    if (c.upHintZ)
      EXPECT_NEAR(right[1], 0, 0.02f) << "right = up hint x d lies in the ground plane";
    else
      EXPECT_NEAR(right[1], 0, 1e-5f) << "with (0, 1, 0) as the hint too";
    // For the low sun up[1] is sqrt(1 - 1/3), about 0.82. Under a steep sun up runs along z
    // instead, and either sign is accepted.
    EXPECT_GT(c.upHintZ ? std::fabs(up[2]) : up[1], 0.5f);
    // The focus lies on the light's axis (within the half texel of its snap), 200 units
    // from the light: depth (200 - 1) / 399.
    float light[3];
    LightSpace(p, focus, light);
    // The map spans -1 to 1, so a texel is 2/1024 wide and half of one is 1/1024.
    EXPECT_LE(std::fabs(light[0]), 1.0f / 1024 + 1e-5f);
    EXPECT_LE(std::fabs(light[1]), 1.0f / 1024 + 1e-5f);
    EXPECT_NEAR(light[2], 199.0f / 399.0f, 1e-4f);
    EXPECT_FLOAT_EQ(p.LightRadius, 26);
    EXPECT_EQ(p.MapSize, 1024);
  }
}

TEST(ShadowProjectionFit, TheEyePointSitsOnTheTexelGridSoSmallMovesKeepIt) {
  const float sun[3] = {0.6f, -0.5f, -0.62f};
  // The map covers twice the radius: 52 units over 1024 texels, about 0.051 units each.
  const float texel = 2.0f * 26 / 1024;
  const float start[3] = {1000.37f, 3, 2000.81f};
  const ShadowProjection first = FitShadowProjection(1024, 26, start, sun);
  float right[3], up[3];
  Axis(first, 0, right), Axis(first, 1, up);
  // The anchor of (1000.37, 2000.81) on the 64-unit grid is (1024, 0, 1984).
  const float fromAnchor[3] = {first.EyePoint[0] - 1024, first.EyePoint[1], first.EyePoint[2] - 1984};
  // The grid is counted from the anchor, not from the world's origin: 1000.37 / 64 is 15.6,
  // rounded to 16, and 16 * 64 = 1024. std::remainder gives the signed distance to the nearest
  // multiple, so a value just under a whole texel also counts as on the grid.
  EXPECT_NEAR(std::remainder(Dot3(fromAnchor, right), texel), 0, 1e-3f);
  EXPECT_NEAR(std::remainder(Dot3(fromAnchor, up), texel), 0, 1e-3f);
  // Moves well under a texel leave the map's x and y where they were, or step a whole texel.
  for (float move : {0.001f, 0.004f, -0.003f}) {
    const float moved[3] = {start[0] + move, start[1], start[2] - move};
    const ShadowProjection p = FitShadowProjection(1024, 26, moved, sun);
    for (int column = 0; column < 2; ++column) {
      // The sun is the same, so the axes are too, and the translation row alone shows how far the
      // map slid. A shift of part of a texel would make shadow edges crawl as the character walks.
      const float shift = p.LightView(3, column) - first.LightView(3, column);
      EXPECT_NEAR(std::remainder(shift, texel), 0, 1e-3f) << move;
    }
  }
}

TEST(ShadowColour, BrighterLightGivesDarkerShadows) {
  struct Case {
    float light[3];
    uint32_t colour;
  };
  // Light above 1 is clamped, so 2 gives the same grey as 1. The curve is not a straight line:
  // half light gives 0xB6 = 182, below the midpoint 191.5 of 0x91 = 145 and 0xEE = 238.
  for (const Case& c : {Case{{1, 1, 1}, 0xFF919191}, Case{{2, 2, 2}, 0xFF919191}, Case{{0, 0, 0}, 0xFFEEEEEE},
                        Case{{0.5f, 0.5f, 0.5f}, 0xFFB6B6B6}})
    EXPECT_EQ(ShadowColourFor(c.light), c.colour) << c.light[0];
}

using ShadowPass = ShadowFixture;

TEST_F(ShadowPass, LevelThreeDrawsTheWhiteMaskBlursItAndPutsTheFrameBack) {
  IDirect3DSurface9* backBuffer = nullptr;
  // GetRenderTarget adds a reference to the surface it returns, so both this pointer and the one
  // fetched after the pass are released at the end.
  ASSERT_EQ(device->device->GetRenderTarget(0, &backBuffer), D3D_OK);
  const D3DMATRIX view = device->view, projection = device->projection;
  Pass();
  EXPECT_EQ(Map().Active, 1);
  EXPECT_EQ(Map().MapSize, 1024);
  ASSERT_NE(Map().Surfaces[0], nullptr);
  ASSERT_NE(Map().Surfaces[1], nullptr);
  EXPECT_EQ(Map().CurrentTexture, 1) << "the receivers sample the blurred mask";
  // The quality table's single blur pass at this level comes out as four draws on the device.
  EXPECT_EQ(system.Count("DrawPrimitiveUP"), 4u) << "four blur passes";
  EXPECT_EQ(d3d9::RecordingSystem::Pixel(*Map().Surfaces[0], 511, 3), 0xFFFFFFFFu) << "cleared white";
  EXPECT_EQ(g_ShadowCasterPass, 0);
  EXPECT_EQ(g_ShadowColor, 0xFF919191u) << "full sun light";

  IDirect3DSurface9* target = nullptr;
  ASSERT_EQ(device->device->GetRenderTarget(0, &target), D3D_OK);
  EXPECT_EQ(target, backBuffer);
  D3DVIEWPORT9 viewport;
  device->device->GetViewport(&viewport);
  EXPECT_EQ(viewport.Width, 800u);
  EXPECT_EQ(viewport.Height, 600u);
  // Compared byte for byte: the matrices have to come back as the same values, not as ones worked
  // out again with rounding.
  EXPECT_EQ(std::memcmp(&device->view, &view, sizeof view), 0);
  EXPECT_EQ(std::memcmp(&device->projection, &projection, sizeof projection), 0);
  target->Release();
  backBuffer->Release();
}

TEST_F(ShadowPass, LevelTwoToThreeBlursOnTheSameFrameAndLevelsZeroAndOneRelease) {
  g_ShadowLevel = 2;
  Pass();
  EXPECT_EQ(Map().Active, 1);
  EXPECT_NE(Map().Textures[0], nullptr);
  EXPECT_EQ(Map().Textures[1], nullptr);
  EXPECT_EQ(Map().CurrentTexture, 0);
  // The calls are not cleared before the next pass, so this zero is what shows that the four draws
  // counted below belong to level 3.
  EXPECT_EQ(system.Count("DrawPrimitiveUP"), 0u);

  g_ShadowLevel = 3;
  Pass();
  EXPECT_NE(Map().Textures[1], nullptr);
  EXPECT_EQ(Map().CurrentTexture, 1);
  EXPECT_EQ(system.Count("DrawPrimitiveUP"), 4u);

  for (int level : {1, 0}) {
    // Each round goes back to level 3 first, so that both textures exist and there is something to
    // release.
    g_ShadowLevel = 3;
    Pass();
    device->SetTexture(2, Map().Textures[1]);  // left bound by someone: unbound before release
    g_ShadowLevel = level;
    Pass();
    EXPECT_EQ(Map().Active, 0) << level;
    EXPECT_EQ(Map().Textures[0], nullptr) << level;
    EXPECT_EQ(Map().Textures[1], nullptr) << level;
    EXPECT_EQ(device->CachedTexture(2), nullptr) << level;
  }
}

TEST_F(ShadowPass, StandsAsideOutsideTheOpenWorldUnderWaterInABlackoutAndWithoutAFocus) {
  struct Case {
    const char* name;
    std::function<void()> set;
  };
  // The lambdas only run at c.set(), after a normal pass has succeeded, so each case changes one
  // thing from a working frame.
  const Case cases[] = {
      {"zone 1", [] { g_ZoneType = 1; }},
      {"zone 2", [] { g_ZoneType = 2; }},
      {"zone 5", [] { g_ZoneType = 5; }},
      {"under water", [this] { objects->GetCamera()->eyeUnderWater = 1; }},
      {"blackout", [this] { device->blackedOutThisFrame = true; }},
      {"no followed object", [this] { objects->GetCamera()->SetTarget(nullptr); }},
      {"not the field scene", [this] { scene->Kind = kKindSelectChar; }},
      {"reset pending", [this] { device->resetPending = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pass();
    // Shows that the mask is drawn before the case is set. It also fails if an earlier case left
    // its change behind or switched shadows off for good.
    ASSERT_EQ(Map().Active, 1);
    Map().Release();  // the reset case needs the targets gone
    c.set();
    system.ClearCalls();
    Pass();
    EXPECT_EQ(Map().Active, 0);
    EXPECT_EQ(system.Count("SetRenderTarget"), 0u);
    // Standing aside lasts for the frame only, unlike a failed device call, which sets this flag
    // and stops later passes.
    EXPECT_EQ(Map().OffForSession, 0) << "no failure";
    EXPECT_FALSE(ShadowMapCastsFor(followed));
    // The cases share one fixture, so every change is undone here, whichever case made it.
    g_ZoneType = 0;
    objects->GetCamera()->eyeUnderWater = 0;
    objects->GetCamera()->SetTarget(followed);
    device->blackedOutThisFrame = false;
    device->resetPending = false;
    scene->Kind = kKindField;
  }
}

TEST_F(ShadowPass, TheSunOffRequestBlacksOutTheFrameItIsServedIn) {
  int32_t request = 1;
  device->frame.fieldScene = true;
  device->frame.sunOffRequest = &request;
  // SetLighting serves the request, so it has to run before the pass for the blackout to be seen.
  // The second call finds the request at 0 and lifts the blackout again.
  device->SetLighting(1);
  EXPECT_TRUE(device->blackedOutThisFrame);
  EXPECT_EQ(request, 0) << "cleared before the walk";
  Pass();
  EXPECT_EQ(Map().Active, 0);
  device->SetLighting(1);
  EXPECT_FALSE(device->blackedOutThisFrame);
  Pass();
  EXPECT_EQ(Map().Active, 1);
  // The request is a local variable and the device outlives this function, so the pointer must not
  // stay behind.
  device->frame.sunOffRequest = nullptr;
}

TEST_F(ShadowPass, TheFirstFailureLogsOnceAndSwitchesRealShadowsOffForTheRun) {
  struct Case {
    const char* call;
    int skip;
    HRESULT code;
    const char* line;
  };
  // The skip value picks which call fails: with 0 it is the first SetRenderTarget, with 1 the
  // second, which is the blur's and has its own log text.
  for (const Case& c :
       {Case{"SetRenderTarget", 0, E_FAIL, "Shadow: SetRenderTarget failed (0x80004005); real shadows off for this session\r\n"},
        Case{"SetRenderTarget", 1, E_FAIL,
             "Shadow: SetRenderTarget (blur) failed (0x80004005); real shadows off for this session\r\n"},
        Case{"CreateTexture", 0, E_OUTOFMEMORY,
             "Shadow: CreateTexture failed (0x8007000E); real shadows off for this session\r\n"}}) {
    SCOPED_TRACE(c.line);
    // A new map for each case, because OffForSession stays set on the old one and its pass would
    // never reach the failing call.
    device->shadowMap = std::make_unique<ShadowMap>();
    g_ShadowLevel = 3;
    system.FailCall(c.call, c.code, 1, c.skip);
    Pass();
    // Each case has its own text, so lines logged by earlier cases don't add to this count.
    EXPECT_EQ(Lines(c.line), 1u);
    EXPECT_EQ(Map().OffForSession, 1);
    EXPECT_EQ(Map().Active, 0);
    EXPECT_TRUE(Map().Casters.empty());
    EXPECT_EQ(Map().Textures[0], nullptr);
    IDirect3DSurface9* target = nullptr;
    ASSERT_EQ(device->device->GetRenderTarget(0, &target), D3D_OK);
    EXPECT_EQ(target, device->savedBackBuffer) << "the frame's target is back";
    target->Release();

    system.ClearCalls();
    Pass();
    EXPECT_EQ(system.Count("SetRenderTarget"), 0u) << "never tried again";
    // A reset normally makes the targets again, so it is the likeliest way for shadows to come
    // back by mistake.
    ASSERT_EQ(device->ResetDevice(), D3D_OK);
    EXPECT_EQ(Map().Textures[0], nullptr) << "not even after a reset";
    EXPECT_EQ(Lines(c.line), 1u);
    EXPECT_EQ(ReadGpuCaps().shadowSupport, 0);
    ClientSettings settings;
    // Even the highest preset used here must resolve to level 1 once the caps report no shadow
    // support.
    settings.gfx_preset = kPresetUltra;
    EXPECT_EQ(ResolveEffectiveGraphics(settings).shadows, 1) << "the options store the blob shadows";
  }
}

TEST_F(ShadowPass, ADeviceResetReleasesTheTargetsAndMakesThemAgain) {
  Pass();
  ASSERT_NE(Map().Textures[0], nullptr);
  ASSERT_EQ(device->ResetDevice(), D3D_OK) << "a leaked default-pool texture would fail the reset";
  EXPECT_NE(Map().Textures[0], nullptr);
  EXPECT_NE(Map().Textures[1], nullptr);
  // The new textures hold no mask yet, so receivers must wait for the next pass.
  EXPECT_EQ(Map().Active, 0);
  Pass();
  EXPECT_EQ(Map().Active, 1);
}

using StateSnapshotRestore = render_testing::RenderFixture;

TEST_F(StateSnapshotRestore, UnknownStatesGoBackToTheirDefaultsWhereTheyHaveOne) {
  ASSERT_TRUE(Create());
  // Makes all cached states unknown, so the fog switch set next is the only one of the states
  // changed below that the snapshot holds a real value for.
  device->ResetStateCache();
  device->SetRenderState(D3DRS_FOGENABLE, 1);
  const StateSnapshot snapshot = device->TakeStateSnapshot();
  device->SetRenderState(D3DRS_FOGENABLE, 0);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  device->SetRenderState(D3DRS_TEXTUREFACTOR, 0x12345678);
  device->SetRenderState(D3DRS_STENCILREF, 3);  // no default to fall back to: left alone
  device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
  device->SetSamplerState(2, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetSamplerState(2, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);  // likewise
  device->RestoreStateSnapshot(snapshot);

  // Reads the device itself and compares it with the cache, so a restore that updated only one of
  // them would show.
  auto render = [&](D3DRENDERSTATETYPE s) {
    uint32_t v = 0;
    device->device->GetRenderState(s, &v);
    EXPECT_EQ(v, device->CachedRenderState(s)) << s;
    return v;
  };
  auto stage = [&](uint32_t st, D3DTEXTURESTAGESTATETYPE s) {
    uint32_t v = 0;
    device->device->GetTextureStageState(st, s, &v);
    return v;
  };
  auto sampler = [&](uint32_t sa, D3DSAMPLERSTATETYPE s) {
    uint32_t v = 0;
    device->device->GetSamplerState(sa, s, &v);
    return v;
  };
  EXPECT_EQ(render(D3DRS_FOGENABLE), 1u) << "saved";
  EXPECT_EQ(render(D3DRS_ZWRITEENABLE), 1u);
  EXPECT_EQ(render(D3DRS_TEXTUREFACTOR), 0xFFFFFFFFu);
  EXPECT_EQ(render(D3DRS_ZENABLE), 1u) << "the device has an automatic depth buffer";
  EXPECT_EQ(render(D3DRS_STENCILREF), 3u);
  EXPECT_EQ(stage(1, D3DTSS_TEXCOORDINDEX), 1u) << "the stage number";
  EXPECT_EQ(stage(0, D3DTSS_COLOROP), static_cast<uint32_t>(D3DTOP_MODULATE));
  EXPECT_EQ(sampler(2, D3DSAMP_ADDRESSU), static_cast<uint32_t>(D3DTADDRESS_WRAP));
  EXPECT_EQ(sampler(2, D3DSAMP_MIPFILTER), static_cast<uint32_t>(D3DTEXF_LINEAR));
}

}  // namespace
}  // namespace shadow_testing
