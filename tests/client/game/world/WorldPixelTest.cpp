// The demo game folder's house standing on a field under the overcast sky dome, drawn by
// llvmpipe through the render device: the dome's texture fills the top of the picture,
// the house stands in the middle, and the field's grass below; and the night sky with its
// moon and stars. With RYN_SCREENSHOTS set the frames are saved as "world-objects.png"
// and "night-sky.png".
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../render/BackBuffer.h"
#include "../render/MeshDeviceFixture.h"
#include "SkipWithoutGl.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/world/KNCamera.h"
#include "game/world/KNGround.h"
#include "game/world/KNObjectContainer.h"
#include "game/world/KNSky.h"

namespace {

constexpr uint32_t kWidth = 320, kHeight = 240;

class WorldPixelTest : public render_testing::MeshDeviceFixture<kWidth, kHeight> {
protected:
  void SetUp() override {
    MeshDeviceFixture::SetUp();
    if (!created || HasFatalFailure()) return;
    scene = new KNScene;
    scene->Kind = kKindSelectServer;
    objects->SetCurrentScene(scene);
    objects->Root->AddChild(scene);
  }
  void TearDown() override {
    objects.reset();
    MeshDeviceFixture::TearDown();
  }

  std::unique_ptr<ObjectManager> objects = std::make_unique<ObjectManager>();
  KNScene* scene = nullptr;
};

TEST_F(WorldPixelTest, TheHouseStandsOnTheFieldUnderTheDome) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  auto* ground = new KNGround;
  ASSERT_EQ(ground->LoadField("env\\Field1616.trn"), 1);
  scene->Ground = scene->FieldGrounds[0] = ground;
  scene->ObjectGroup->AddChild(ground);
  auto* container = new KNObjectContainer(ground);
  scene->FieldObjects[0] = container;
  scene->ObjectGroup->AddChild(container);
  ASSERT_EQ(container->LoadObjects("env\\Field1616.dat"), 1);
  KNObject* house = container->objects[0];
  ASSERT_NE(house, nullptr);
  auto* sky = new KNSky;
  scene->Sky = sky;
  scene->AddChild(sky);
  sky->SetSkyState(1, 0, -1);

  // The house from 14 units south and 4 up, looking a little down at it.
  KNCamera& camera = *objects->GetCamera();
  camera.lockMode = 1;
  camera.eye[0] = house->x, camera.eye[1] = house->height + 4, camera.eye[2] = house->z - 14;
  camera.viewDir[0] = 0, camera.viewDir[1] = -0.2f, camera.viewDir[2] = 0.98f;
  for (int32_t& key : g_ShownAreaIds) key = house->Tag;
  ASSERT_EQ(sky->FrameMove(0), 1);
  ASSERT_EQ(device->BeginFrame(true), 1);
  device->SetViewport(0, 0, kWidth, kHeight);
  const float at[3] = {camera.eye[0], camera.eye[1] - 0.2f, camera.eye[2] + 0.98f};
  device->SetView(camera.eye, at);
  device->SetLighting(1);
  EXPECT_EQ(sky->Render(), 1);
  ground->Render();
  EXPECT_EQ(house->Render(), 1);
  const std::vector<uint32_t> pixels = render_testing::ReadBackBuffer(*device, kWidth, kHeight);
  device->DrawFPS(0);
  render_testing::SaveScreenshot(pixels, kWidth, kHeight, "world-objects.png");
  const auto at_ = [&pixels](uint32_t x, uint32_t y) { return pixels[y * kWidth + x] & 0xFFFFFF; };
  // The overcast dome (effect texture 68, 0x8C9488) through add-signed with grey 128.
  EXPECT_TRUE(render_testing::Near(at_(20, 4), 0x8C9488)) << std::hex << at_(20, 4);
  EXPECT_TRUE(render_testing::Near(at_(kWidth / 2, kHeight / 2), 0x564636, 40)) << std::hex << at_(kWidth / 2, kHeight / 2);
}

TEST_F(WorldPixelTest, TheNightSkyShowsTheMoonItsGlowAndStars) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  auto* sky = new KNSky;
  scene->Sky = sky;
  scene->AddChild(sky);
  sky->SetSkyState(3, 0, -1);  // night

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
  ASSERT_EQ(sky->FrameMove(1000), 1);
  ASSERT_EQ(sky->starVisibility, 1.0f);
  const float at[3] = {camera.viewDir[0], camera.eye[1] + camera.viewDir[1], camera.viewDir[2]};
  // The dome alone, then the dome with the night's billboards.
  const auto frame = [&](float visibility) {
    sky->starVisibility = visibility;
    EXPECT_EQ(device->BeginFrame(true), 1);
    device->SetViewport(0, 0, kWidth, kHeight);
    device->SetView(camera.eye, at);
    EXPECT_EQ(sky->Render(), 1);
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

}  // namespace
