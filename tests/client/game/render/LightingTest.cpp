// The drawing set-ups: the world's day cycle, lights and fog, and the unlit modes.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"
#include "platform/d3d9/DeviceState.h"

namespace render_testing {
namespace {

// Drives SetLighting on a recording device and reads the result back through the device's getters,
// so a test sees the state that drawing would meet. SetUp marks scene, field scene, clock and
// camera as present; a test then changes the input it is about, a field of the device or a global
// such as g_ZoneType, before the call. Directions are compared with g_SunDirection, which
// SetLighting rewrites, so the call has to come before the check.
class LightingTest : public RenderFixture {
protected:
  void SetUp() override {
    RenderFixture::SetUp();
    ASSERT_TRUE(Create());
    device->frame.hasScene = device->frame.fieldScene = device->frame.hasClock = true;
    device->frame.hasCamera = true;
  }
  uint32_t State(D3DRENDERSTATETYPE state) {
    uint32_t value = 0;
    device->device->GetRenderState(state, &value);
    return value;
  }
};

// Scales the expected vector to unit length first, so a caller may pass (1, -1, -1) and have
// 0.577, -0.577, -0.577 compared. The tolerance leaves room for expectations written to three
// decimals.
void ExpectDirection(float x, float y, float z) {
  const float length = std::sqrt(x * x + y * y + z * z);
  EXPECT_NEAR(x / length, g_SunDirection[0], 1e-3);
  EXPECT_NEAR(y / length, g_SunDirection[1], 1e-3);
  EXPECT_NEAR(z / length, g_SunDirection[2], 1e-3);
}

TEST_F(LightingTest, DayCycleMovesTheSun) {
  // The day lasts 7,200,000 ms, so that time must give the same sun as 0. The third time lies
  // 3,600,000 ms, half a day, before the midnight row, which makes it noon.
  struct Case {
    uint32_t time;
    float x, y, z;
  } cases[] = {
      {0, -0.683f, -0.259f, -0.683f},
      {7200000, -0.683f, -0.259f, -0.683f},
      {3000000, 0.354f, -0.866f, -0.354f},
      // Midnight: azimuth 315, elevation 45.
      {6600000, -std::cos(5.497787f) * 0.7071068f, -0.7071068f, -std::sin(5.497787f) * 0.7071068f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    device->frame.serverTime = c.time;
    ASSERT_EQ(1, device->SetLighting(1));
    ExpectDirection(c.x, c.y, c.z);
    D3DLIGHT9 light;
    device->device->GetLight(0, &light);
    EXPECT_FLOAT_EQ(g_SunDirection[1], light.Direction.y);
  }
}

TEST_F(LightingTest, OtherZonesAndScenesUseTheFixedSun) {
  for (auto [zone, field] : {std::pair{1, true}, {2, true}, {0, false}}) {
    g_ZoneType = zone;
    device->frame.fieldScene = field;
    device->SetLighting(1);
    ExpectDirection(1, -1, -1);
    D3DLIGHT9 light;
    device->device->GetLight(0, &light);
    // The light takes the vector unscaled, x exactly 1, while g_SunDirection holds it at unit
    // length.
    EXPECT_EQ(1.0f, light.Direction.x);
  }
}

TEST_F(LightingTest, SunOffRequestDarkensOneFrame) {
  int32_t request = 1;
  // SetLighting consumes the request through this pointer by writing 0 back, which is why the
  // second call finds the sun lit again.
  device->frame.sunOffRequest = &request;
  device->SetLighting(1);
  D3DLIGHT9 light;
  device->device->GetLight(0, &light);
  EXPECT_EQ(0.0f, light.Diffuse.r);
  EXPECT_EQ(0, request);
  device->SetLighting(1);
  device->device->GetLight(0, &light);
  EXPECT_EQ(1.0f, light.Diffuse.r);
}

TEST_F(LightingTest, FogRangeFollowsCameraAndScale) {
  device->frame.cameraDistance = 15.0f;
  // The scale multiplies both ends of the range: 67 and 156 at 1.0 become 33.5 and 78 at 0.5.
  for (auto [scale, start, end] : {std::tuple{1.0f, 67.0f, 156.0f}, {0.5f, 33.5f, 78.0f}}) {
    g_ViewDistanceScale = scale;
    device->fogColour = 0xFF123456;
    device->SetLighting(1);
    EXPECT_FLOAT_EQ(start, d3d9::StateFloat(State(D3DRS_FOGSTART)));
    EXPECT_FLOAT_EQ(end, d3d9::StateFloat(State(D3DRS_FOGEND)));
    EXPECT_EQ(0xFF123456u, State(D3DRS_FOGCOLOR));
    EXPECT_EQ(0xFF123456u, device->clearColour);
  }
}

TEST_F(LightingTest, AnisotropyBelowTwoKeepsLinearFilteringAndLeavesTheLevel) {
  g_Anisotropy = 1;
  system.ClearCalls();
  device->SetLighting(1);
  uint32_t filter = 0;
  device->device->GetSamplerState(0, D3DSAMP_MINFILTER, &filter);
  EXPECT_EQ(static_cast<uint32_t>(D3DTEXF_LINEAR), filter);
  // The arguments are sampler 0, state 10 (D3DSAMP_MAXANISOTROPY) and the level, counted since
  // ClearCalls.
  EXPECT_EQ(0u, system.CountWithArguments("SetSamplerState", "0, 10, 1"));
  g_Anisotropy = 8;
  device->SetLighting(1);
  device->device->GetSamplerState(0, D3DSAMP_MINFILTER, &filter);
  EXPECT_EQ(static_cast<uint32_t>(D3DTEXF_ANISOTROPIC), filter);
  EXPECT_EQ(1u, system.CountWithArguments("SetSamplerState", "0, 10, 8"));
}

TEST_F(LightingTest, AlphaReferenceDependsOnVendorAndDepth) {
  device->vendorClass = 1;
  EXPECT_EQ(0xFF000000u, device->AdapterAlphaRef());
  device->bitsPerPixel = 16;
  EXPECT_EQ(0xF000u, device->AdapterAlphaRef());
  device->vendorClass = 2;
  EXPECT_EQ(13u, device->AdapterAlphaRef());
  device->bitsPerPixel = 32;
  EXPECT_EQ(221u, device->AdapterAlphaRef());
}

TEST_F(LightingTest, UnlitModesAndUnknownModes) {
  device->SetLighting(2);
  EXPECT_EQ(1u, State(D3DRS_ALPHABLENDENABLE));
  EXPECT_EQ(8u, State(D3DRS_ALPHAREF));
  // Render states outlast the call, so mode 3 must itself switch off the blending that mode 2 has
  // just enabled.
  device->SetLighting(3);
  EXPECT_EQ(0u, State(D3DRS_ALPHABLENDENABLE));
  device->SetLighting(0);
  EXPECT_EQ(0u, State(D3DRS_LIGHTING));
  uint32_t fvf = 0;
  device->device->GetFVF(&fvf);
  EXPECT_EQ(0x142u, fvf);
  system.ClearCalls();
  // An unknown mode counts as success and makes no device call.
  EXPECT_EQ(1, device->SetLighting(4));
  EXPECT_EQ(1, device->SetLighting(-1));
  EXPECT_TRUE(system.Calls().empty());
}

TEST_F(LightingTest, AFailingLightStopsTheWorldSetUp) {
  system.FailCall("LightEnable", D3DERR_INVALIDCALL);
  system.ClearCalls();
  EXPECT_EQ(0, device->SetLighting(1));
  // The lights come before the render states, so a failure there leaves the states untouched.
  EXPECT_EQ(0u, system.Count("SetRenderState"));
}

}  // namespace
}  // namespace render_testing
