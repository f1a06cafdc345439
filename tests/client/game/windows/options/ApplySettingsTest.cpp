// Applying a record to the running client: the option globals, the gamma ramp, the
// graphics levels against the device, and the device left alone for MSAA and vsync.
#include "game/windows/options/ApplySettings.h"

#include <gtest/gtest.h>

#include "../../core/app/DisplayFixture.h"
#include "game/render/shadow/ShadowMap.h"
#include "game/windows/options/GpuCaps.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

// Every test applies a record to the application the display fixture provides and then reads the
// globals or the recorded system calls.
class ApplySettings : public DisplayFixture {
protected:
  // The brightness is a global that outlives a test. Starting from 50 keeps the count of ramp
  // calls independent of the test order.
  ApplySettings() { g_GammaBrightness = 50; }
};

TEST_F(ApplySettings, WritesTheOptionGlobals) {
  ClientSettings s;
  // A camera_lock of 7 must arrive as 1. Only hide_skill_effects is set, so g_HideEffects staying
  // 0 shows that the two options are kept apart.
  s.invert_camera = 1, s.camera_lock = 7, s.key_type = 1, s.hide_scenery = 1;
  s.hide_skill_effects = 1, s.show_fps = 1, s.hardware_cursor = 1, s.sfx_volume = 0;
  s.music_volume = 0, s.gfx_preset = kPresetLow;
  s.Apply();
  EXPECT_EQ(g_InvertCamera, 1);
  EXPECT_EQ(g_CameraLock, 1);
  EXPECT_EQ(g_FocusEditOnly, 1);
  EXPECT_EQ(g_HideScenery, 1);
  EXPECT_EQ(g_HideEffects, 0);
  EXPECT_EQ(g_HideSkillEffects, 1);
  EXPECT_EQ(g_HideSkillEffects2, 1);
  EXPECT_EQ(app->Render->showFrameRate, 1);
  EXPECT_EQ(g_CursorMode, 2);
  EXPECT_EQ(app->SoundVolume, 0);
  EXPECT_EQ(app->FrameRateCap, 60) << "the Low preset caps at 60";
  EXPECT_EQ(g_GrassLevel, 0);
  EXPECT_EQ(g_ShadowLevel, 1);

  // Distance 9 is outside the known levels and gets the scale of level 1.
  const struct {
    int32_t distance;
    float scale;
  } scales[] = {{3, 1.6f}, {0, 0.75f}, {2, 1.3f}, {1, 1.0f}, {9, 1.0f}};
  for (const auto& c : scales) {
    s.view_distance = c.distance;
    s.Apply();
    EXPECT_FLOAT_EQ(g_ViewDistanceScale, c.scale) << c.distance;
  }
}

// The second Apply finds 70 already set and skips the call. Going to 50 is a change again, so it
// makes the second call.
TEST_F(ApplySettings, TheGammaRampIsSetOncePerNewBrightness) {
  system.ClearCalls();
  ClientSettings s;
  s.brightness = 70;
  s.Apply();
  s.Apply();
  EXPECT_EQ(system.Count("SetGammaRamp"), 1u);
  EXPECT_EQ(g_GammaBrightness, 70);
  s.brightness = 50;
  s.Apply();
  EXPECT_EQ(system.Count("SetGammaRamp"), 2u) << "back to neutral is set too";
}

TEST_F(ApplySettings, WithoutPostProcessingUltraSwitchesThePostEffectsOff) {
  ClientSettings s;
  s.gfx_preset = kPresetUltra;
  s.Apply();
  EXPECT_EQ(g_SharpenLevel, 1);
  EXPECT_EQ(g_BloomLevel, 1);
  // Set by hand, so that the 0 below proves that Apply switches it off. Grass stays at 3, as only
  // the post effects depend on this support.
  g_FxaaOn = 1;
  app->Render->adapterInfo.postProcessingSupport = false;
  s.Apply();
  EXPECT_EQ(g_FxaaOn, 0);
  EXPECT_EQ(g_SharpenLevel, 0);
  EXPECT_EQ(g_BloomLevel, 0);
  EXPECT_EQ(g_GrassLevel, 3);
}

TEST_F(ApplySettings, RealShadowsOffForTheSessionStoreTheBlobShadowsLevel) {
  ClientSettings s;
  s.gfx_preset = kPresetUltra;
  s.Apply();
  EXPECT_EQ(g_ShadowLevel, 3);
  // Ultra asks for level 3, but with real shadows off the stored level falls to 1.
  app->Render->shadowMap->OffForSession = 1;
  s.Apply();
  EXPECT_EQ(g_ShadowLevel, 1);
  EXPECT_EQ(ReadGpuCaps().shadowSupport, 0) << "the options window greys the row";
  g_ShadowLevel = 1;
}

// The record asks for 8 samples and no vsync, while the device keeps 0 and 1. Apply neither resets
// it nor requests a reset.
TEST_F(ApplySettings, AnMsaaChangeLeavesTheDeviceAlone) {
  system.ClearCalls();
  ClientSettings s;
  s.gfx_preset = kPresetCustom;
  s.custom.msaa = 8;
  s.custom.vsync = 0;
  s.Apply();
  EXPECT_EQ(system.Count("Reset"), 0u);
  EXPECT_EQ(g_DeviceMsaa, 0);
  EXPECT_EQ(g_DeviceVsync, 1);
  EXPECT_EQ(app->DeviceResetRequested, 0);
}

// Uses no fixture, so there is no application. Apply then returns 0 before it writes any option
// global, as the unchanged camera option shows.
TEST(ApplySettingsWithoutTheApplication, DoesNothing) {
  ASSERT_EQ(g_App, nullptr);
  g_InvertCamera = 0;
  ClientSettings s;
  s.invert_camera = 1;
  EXPECT_EQ(s.Apply(), 0);
  EXPECT_EQ(g_InvertCamera, 0);
}

}  // namespace
