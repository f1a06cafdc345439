// The render device's caches, frame bracket, gamma, view range and shaders.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "RenderFixture.h"

namespace render_testing {
namespace {

using RenderDeviceTest = RenderFixture;

// Create makes device calls of its own, so they are cleared before counting. The render state is
// given 1, 1 and 0: the repeated 1 is dropped and the change to 0 goes through, hence two calls.
// The other three setters get the same value twice and must reach the device once each.
TEST_F(RenderDeviceTest, CachesSkipRedundantSetsUntilAReset) {
  ASSERT_TRUE(Create());
  system.ClearCalls();
  device->SetRenderState(D3DRS_ZENABLE, 1);
  device->SetRenderState(D3DRS_ZENABLE, 1);
  device->SetRenderState(D3DRS_ZENABLE, 0);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device->SetTexture(0, nullptr);
  device->SetTexture(0, nullptr);
  EXPECT_EQ(2u, system.Count("SetRenderState"));
  EXPECT_EQ(1u, system.Count("SetTextureStageState"));
  EXPECT_EQ(1u, system.Count("SetSamplerState"));
  EXPECT_EQ(1u, system.Count("SetTexture"));
}

TEST_F(RenderDeviceTest, TheStaleMarkerValueStillReachesTheDevice) {
  ASSERT_TRUE(Create());
  system.ClearCalls();
  // 0xFFFFFFFF is a legal value (masks, texture factor): after a reset it must be set.
  device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFF);
  device->SetRenderState(D3DRS_STENCILMASK, 0xFFFFFFFF);
  EXPECT_EQ(1u, system.CountWithArguments("SetRenderState", "60, 4294967295"));
  EXPECT_EQ(1u, system.CountWithArguments("SetRenderState", "58, 4294967295"));
  // The reset makes the cache forget what the device holds, so the same value has to be sent
  // again. The calls are not cleared in between, which is why the count goes from 1 to 2.
  device->ResetStateCache();
  device->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFF);
  EXPECT_EQ(2u, system.CountWithArguments("SetRenderState", "60, 4294967295"));
}

TEST_F(RenderDeviceTest, SnapshotsPutTheCachesBack) {
  ASSERT_TRUE(Create());
  device->SetRenderState(D3DRS_FOGENABLE, 1);
  const StateSnapshot snapshot = device->TakeStateSnapshot();
  device->SetRenderState(D3DRS_FOGENABLE, 0);
  // Without the restore the cache would still hold 0 from the line above, and the set further down
  // would reach the device.
  device->RestoreStateSnapshot(snapshot);
  system.ClearCalls();
  device->SetRenderState(D3DRS_FOGENABLE, 1);  // the cache believes 1 again
  EXPECT_EQ(0u, system.Count("SetRenderState"));
}

// At brightness 50 entry i is i x 256. At 100 it is i x 512 held at 65535: entry 127 gives 65024,
// while entry 128 would give 65536 and is clamped. At 0 each checked entry is 0.
TEST_F(RenderDeviceTest, GammaRampFollowsTheBrightness) {
  ASSERT_TRUE(Create());
  struct Case {
    int brightness;
    bool force;
    uint16_t at1, at127, at128, at255;
  } cases[] = {
      {50, true, 256, 127 * 256, 128 * 256, 255 * 256},
      {100, false, 512, 65024, 65535, 65535},
      {0, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.brightness);
    g_GammaBrightness = c.brightness;
    device->ApplyGamma(c.force);
    D3DGAMMARAMP ramp;
    device->device->GetGammaRamp(0, &ramp);
    EXPECT_EQ(c.at1, ramp.red[1]);
    EXPECT_EQ(c.at127, ramp.green[127]);
    EXPECT_EQ(c.at128, ramp.blue[128]);
    EXPECT_EQ(c.at255, ramp.red[255]);
  }
  system.ClearCalls();
  // An unforced call at 50 sends no ramp, even though the last ramp applied was the one for 0. The
  // first row of the table therefore has to force its ramp.
  g_GammaBrightness = 50;
  device->ApplyGamma(false);
  EXPECT_EQ(0u, system.Count("SetGammaRamp"));
}

TEST_F(RenderDeviceTest, ViewRangeFollowsFogCameraAndScale) {
  ASSERT_TRUE(Create());
  struct Case {
    float scale, distance;
    bool fog;
    float expected;
  } cases[] = {{1.0f, 20.0f, true, 201.25f}, {1.0f, 20.0f, false, 675.0f}, {2.0f, 15.0f, true, 390.0f}};
  // The loop writes its inputs straight into the global and the device's fields, so GetViewRange
  // must work from their current values on each call; a result kept from the first row would fail
  // the next two.
  device->frame.hasScene = device->frame.hasCamera = true;
  for (const Case& c : cases) {
    g_ViewDistanceScale = c.scale;
    device->frame.cameraDistance = c.distance;
    device->fogEnabled = c.fog ? 1 : 0;
    EXPECT_FLOAT_EQ(c.expected, device->GetViewRange());
  }
}

// The flags are D3DCLEAR_TARGET (1), D3DCLEAR_ZBUFFER (2) and D3DCLEAR_STENCIL (4): 7 with a
// stencil, 3 without. Direct3D 9 fails a clear that asks for a stencil the depth buffer lacks.
// Each BeginFrame is paired with a DrawFPS before the next format is tried.
TEST_F(RenderDeviceTest, FrameClearsStencilOnlyWhenTheDepthFormatHasIt) {
  ASSERT_TRUE(Create());
  for (auto [format, flags] : {std::pair{D3DFMT_D24S8, 7u}, {D3DFMT_D24X8, 3u}}) {
    device->presentParams.AutoDepthStencilFormat = format;
    system.ClearCalls();
    EXPECT_EQ(1, device->BeginFrame(true));
    EXPECT_EQ(1u, system.CountWithArguments("Clear", "0, " + std::to_string(flags) + ", 0, 1, 0"));
    EXPECT_EQ(1, device->DrawFPS(0));
  }
}

TEST_F(RenderDeviceTest, SkyAndZoneChooseTheClearColour) {
  ASSERT_TRUE(Create());
  device->frame.hasScene = device->frame.hasSky = true;
  struct Case {
    int zone, sky;
    uint32_t expected;
  } cases[] = {{1, 0, 0}, {3, 2, 0xFF441100}, {0, 0, 0xFF335599}, {4, 3, 0xFF222222}};
  for (const Case& c : cases) {
    g_ZoneType = c.zone;
    device->frame.skyState = c.sky;
    device->BeginFrame(true);
    EXPECT_EQ(c.expected, device->clearColour);
    device->DrawFPS(0);
  }
}

// The device is lost without being ready for a reset, so DrawFPS only marks the reset as pending
// and BeginFrame returns 0. Once it can be reset, the next BeginFrame spends its call on the
// reset. That returns S_OK, which is also 0, so no frame has begun and a caller has to try again;
// only the following call returns 1.
TEST_F(RenderDeviceTest, LostDeviceWaitsThenResetsInBeginFrame) {
  ASSERT_TRUE(Create());
  device->BeginFrame(false);
  device->device->LoseDevice(false);
  EXPECT_EQ(1, device->DrawFPS(1));
  EXPECT_TRUE(device->resetPending);
  EXPECT_EQ(0, device->BeginFrame(true));
  device->device->MakeResettable();
  EXPECT_EQ(S_OK, device->BeginFrame(true));  // the reset itself
  EXPECT_FALSE(device->resetPending);
  EXPECT_EQ(1, device->BeginFrame(true));
  EXPECT_EQ(1, device->DrawFPS(1));
}

TEST_F(RenderDeviceTest, ResetReleasesAndRecreatesEveryShader) {
  ASSERT_TRUE(Create());
  system.ClearCalls();
  ASSERT_EQ(D3D_OK, device->ResetForGraphics());
  // Eight skinmesh files and four vseffect files from the fixture make the twelve vertex shaders.
  EXPECT_EQ(12u, system.Count("CreateVertexShader"));
  // The effect pixel shaders come back after a reset too.
  EXPECT_EQ(6u, system.Count("CreatePixelShader"));
  for (auto* shader : device->effectPixelShaders) EXPECT_NE(nullptr, shader);
}

TEST_F(RenderDeviceTest, AMissingShaderFileStopsCreation) {
  // The file has to go before Create, which reads it. Files 1 to 4 are loaded first, so exactly
  // four shaders exist when the fifth fails, and none is created after it.
  std::filesystem::remove(folder.Path() / "Shader/skinmesh5.bin");
  EXPECT_FALSE(Create());
  EXPECT_EQ(4u, system.Count("CreateVertexShader"));
  const std::string log = Log();
  EXPECT_NE(std::string::npos, log.find("Read VertexShader 5 Error.. \r\n"));
  EXPECT_NE(std::string::npos, log.find("Error VertexShader \r\n"));
}

TEST_F(RenderDeviceTest, ViewportSetsTheProjectionAndItsShaderConstants) {
  ASSERT_TRUE(Create(800, 600));
  system.ClearCalls();
  device->SetViewport(0, 0, 400, 300);
  EXPECT_EQ(1u, system.CountWithArguments("SetViewport", "0, 0, 400, 300, 0, 1"));
  // Register 2 onwards takes four vectors, one whole 4x4 matrix.
  EXPECT_EQ(1u, system.CountWithArguments("SetVertexShaderConstantF", "2, 4"));
  // The field of view is 45 degrees (0.7853982 radians): 2.41421 / 1.33333 is about 1.81066. The
  // far plane in the next check is the fixture's g_BaseViewRange of 540.
  EXPECT_NEAR(1.0f / std::tan(0.7853982f / 2) / (800.0f / 600.0f), device->projection._11, 1e-5);
  EXPECT_NEAR(540.0f / (540.0f - 0.966f), device->projection._33, 1e-5);
  EXPECT_EQ(1.0f, device->projection._34);
}

// 0x40 is hardware vertex processing and 0x50 adds the pure device flag; 0x20 is software and 0x80
// mixed processing.
TEST_F(RenderDeviceTest, BehaviourFlagsWithHardwareProcessingAreRefused) {
  const D3DCAPS9 caps;
  for (auto [flags, result] : {std::pair{0x40u, E_FAIL}, {0x50u, E_FAIL}, {0x20u, S_OK}, {0x80u, S_OK}})
    EXPECT_EQ(result, RenderDevice::AcceptBehaviorFlags(caps, flags, D3DFMT_X8R8G8B8));
}

TEST_F(RenderDeviceTest, EdgeFadeRampsOverTheFirstAndLastQuarter) {
  ASSERT_TRUE(Create());
  IDirect3DTexture9* texture = device->GetEdgeFadeTexture();
  ASSERT_NE(nullptr, texture);
  EXPECT_EQ(texture, device->GetEdgeFadeTexture());
  D3DLOCKED_RECT locked;
  texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY);
  // Reads the first byte of row y. Rows are stepped by Pitch, which may be larger than the width
  // of a row. Rows 5 and 58 mirror each other, as 5 + 58 = 63.
  auto at = [&](int y) { return static_cast<uint8_t*>(locked.pBits)[y * locked.Pitch]; };
  EXPECT_EQ(255, at(32));
  EXPECT_LT(at(0), 10);
  EXPECT_LT(at(63), 10);
  EXPECT_EQ(at(5), at(58));
  texture->UnlockRect(0);
}

}  // namespace
}  // namespace render_testing
