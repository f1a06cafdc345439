// The demo game folder's house standing on a field under the overcast sky dome, drawn by
// llvmpipe through the render device: the dome's texture fills the top of the picture,
// the house stands in the middle, and the field's grass below; beside it the brazier's
// flame pulses over its five-second period; and the night sky with its moon and stars. With
// RYN_SCREENSHOTS set the frames are saved as "world-objects.png", "world-brazier-bright.png",
// "world-brazier-dim.png" and "night-sky.png".
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "SkipWithoutGl.h"
#include "WorldPixelFixture.h"
#include "game/world/objects/KNObjectContainer.h"

namespace {

constexpr uint32_t kWidth = 320, kHeight = 240;

class WorldPixelTest : public world_testing::WorldPixelFixture<kWidth, kHeight> {
protected:
  // The demo field with its objects and the overcast sky; the camera 14 units south of the
  // house and 4 up, looking a little down at it.
  void LoadDemoField() {
    ASSERT_NO_FATAL_FAILURE(LoadGround("env\\Field1616.trn", 1));
    container = new KNObjectContainer(ground);
    scene->FieldObjects[0] = container;
    scene->ObjectGroup->AddChild(container);
    ASSERT_EQ(container->LoadObjects("env\\Field1616.dat"), 1);
    house = container->objects[0];
    ASSERT_NE(house, nullptr);
    KNCamera& camera = *objects->GetCamera();
    camera.lockMode = 1;
    camera.eye[0] = house->x, camera.eye[1] = house->height + 4, camera.eye[2] = house->z - 14;
    camera.viewDir[0] = 0, camera.viewDir[1] = -0.2f, camera.viewDir[2] = 0.98f;
    for (int32_t& key : g_ShownAreaIds) key = house->Tag;
  }
  // Sky, ground and house, and with `effects` the field objects' effects stepped and drawn.
  std::vector<uint32_t> DrawFrame(bool effects) {
    return WorldPixelFixture::DrawFrame([&] {
      EXPECT_EQ(house->Render(), 1);
      if (effects) StepAndDraw(container->effectHolder);
    });
  }
  static int Brightness(uint32_t c) { return static_cast<int>((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)); }

  KNObjectContainer* container = nullptr;
  KNObject* house = nullptr;
};

TEST_F(WorldPixelTest, TheHouseStandsOnTheFieldUnderTheDome) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  ASSERT_NO_FATAL_FAILURE(LoadDemoField());
  const std::vector<uint32_t> pixels = DrawFrame(false);
  render_testing::SaveScreenshot(pixels, kWidth, kHeight, "world-objects.png");
  const auto at_ = [&pixels](uint32_t x, uint32_t y) { return pixels[y * kWidth + x] & 0xFFFFFF; };
  // The overcast dome (effect texture 68, 0x8C9488) through add-signed with grey 128.
  EXPECT_TRUE(render_testing::Near(at_(20, 4), 0x8C9488)) << std::hex << at_(20, 4);
  EXPECT_TRUE(render_testing::Near(at_(kWidth / 2, kHeight / 2), 0x564636, 40)) << std::hex << at_(kWidth / 2, kHeight / 2);
}

TEST_F(WorldPixelTest, TheNightSkyShowsTheMoonItsGlowAndStars) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  auto* nightSky = new KNSky;
  scene->Sky = nightSky;
  scene->AddChild(nightSky);
  nightSky->SetSkyState(3, 0, -1);  // night

  // From the origin up toward the moon.
  KNCamera& camera = *objects->GetCamera();
  camera.lockMode = 1;
  camera.eye[0] = 0, camera.eye[1] = 2, camera.eye[2] = 0;
  const float moon[3] = {-15.0f, 7.5f, 4.5f};
  const float length = std::sqrt(moon[0] * moon[0] + moon[1] * moon[1] + moon[2] * moon[2]);
  camera.pitch = std::asin(moon[1] / length);
  camera.yaw = std::atan2(moon[2], moon[0]);
  for (int i = 0; i < 3; ++i) camera.viewDir[i] = moon[i] / length;
  clock.ms = 1000;
  ASSERT_EQ(nightSky->FrameMove(1000), 1);
  ASSERT_EQ(nightSky->starVisibility, 1.0f);
  const float at[3] = {camera.viewDir[0], camera.eye[1] + camera.viewDir[1], camera.viewDir[2]};
  // The dome alone, then the dome with the night's billboards.
  const auto frame = [&](float visibility) {
    nightSky->starVisibility = visibility;
    EXPECT_EQ(device->BeginFrame(true), 1);
    device->SetViewport(0, 0, kWidth, kHeight);
    device->SetView(camera.eye, at);
    EXPECT_EQ(nightSky->Render(), 1);
    std::vector<uint32_t> pixels = render_testing::ReadBackBuffer(*device, kWidth, kHeight);
    device->DrawFPS(0);
    return pixels;
  };
  const std::vector<uint32_t> dome = frame(0), night = frame(1);
  render_testing::SaveScreenshot(night, kWidth, kHeight, "night-sky.png");
  const auto brightness = [](uint32_t p) { return static_cast<int>((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)); };
  const uint32_t centre = (kHeight / 2) * kWidth + kWidth / 2;
  EXPECT_GT(brightness(night[centre]), brightness(dome[centre]) + 300) << "the moon, in front of its glow";
  // Stars: small spots brighter than the dome well away from the moon's glow.
  int stars = 0;
  for (uint32_t y = 0; y < kHeight; ++y)
    for (uint32_t x = 0; x < kWidth; ++x) {
      const int dx = static_cast<int>(x) - static_cast<int>(kWidth / 2), dy = static_cast<int>(y) - static_cast<int>(kHeight / 2);
      if (dx * dx + dy * dy < 110 * 110) continue;
      stars += brightness(night[y * kWidth + x]) > brightness(dome[y * kWidth + x]) + 60;
    }
  EXPECT_GT(stars, 10);
}

TEST_F(WorldPixelTest, TheBraziersFlamePulsesBesideTheHouse) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  ASSERT_NO_FATAL_FAILURE(LoadDemoField());
  const std::vector<uint32_t> plain = DrawFrame(false);
  clock.ms += 1250;  // a quarter of the 5000 ms period: the brightest
  const std::vector<uint32_t> bright = DrawFrame(true);
  clock.ms += 2500;  // three quarters: the dimmest (0.6)
  const std::vector<uint32_t> dim = DrawFrame(true);
  render_testing::SaveScreenshot(bright, kWidth, kHeight, "world-brazier-bright.png");
  render_testing::SaveScreenshot(dim, kWidth, kHeight, "world-brazier-dim.png");
  // The flame and its ground glow only add light, right of the house; the flame (not the
  // glow) is brighter at the top of its pulse.
  int lit = 0, left = 0, pulsing = 0, darker = 0;
  for (uint32_t y = 0; y < kHeight; ++y)
    for (uint32_t x = 0; x < kWidth; ++x) {
      const size_t i = static_cast<size_t>(y) * kWidth + x;
      if (Brightness(bright[i]) - Brightness(plain[i]) > 24) {
        ++lit;
        left += x < kWidth / 2 ? 1 : 0;
      }
      const int pulse = Brightness(bright[i]) - Brightness(dim[i]);
      pulsing += pulse > 8 ? 1 : 0;
      darker += pulse < -8 ? 1 : 0;
    }
  EXPECT_GT(lit, 300) << "the flame and its glow";
  EXPECT_LT(left * 4, lit) << "mostly right of the house";
  EXPECT_GT(pulsing, 30) << "the flame at the top of its pulse";
  EXPECT_EQ(darker, 0);
}

}  // namespace
