// The demo game folder's lava field (16/26, in the first lava zone) drawn by llvmpipe: as
// the pool's tiles are drawn they throw up sparks, embers and now and then a fire, whose
// white flames rise over the lava. With RYN_SCREENSHOTS set the frame is saved as
// "lava-flames.png".
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../render/BackBuffer.h"
#include "../render/MeshDeviceFixture.h"
#include "SkipWithoutGl.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/KNSkillFire.h"
#include "game/world/KNCamera.h"
#include "game/world/KNGround.h"
#include "game/world/KNSky.h"
#include "platform/Random.h"

namespace {

constexpr uint32_t kWidth = 320, kHeight = 240;
constexpr float kPitch = -0.3f;

class LavaPixelTest : public render_testing::MeshDeviceFixture<kWidth, kHeight> {
protected:
  void SetUp() override {
    MeshDeviceFixture::SetUp();
    if (!created || HasFatalFailure()) return;
    scene = new KNScene;
    scene->Kind = kKindSelectServer;
    objects->SetCurrentScene(scene);
    objects->Root->AddChild(scene);
    ground = new KNGround;
    ASSERT_EQ(ground->LoadField("env\\Field1626.trn"), 1);
    ASSERT_EQ(ground->zoneType, 1);
    scene->Ground = scene->FieldGrounds[0] = ground;
    scene->ObjectGroup->AddChild(ground);
    sky = new KNSky;
    scene->Sky = sky;
    scene->AddChild(sky);
    sky->SetSkyState(1, 0, -1);
    // South of the pool, looking north over it and a little down.
    KNCamera& camera = *objects->GetCamera();
    camera.lockMode = 1;
    camera.eye[0] = ground->originX + 64, camera.eye[1] = 6, camera.eye[2] = ground->originZ + 2;
    camera.yaw = kPi / 2, camera.pitch = kPitch;
    camera.viewDir[0] = 0, camera.viewDir[1] = std::sin(kPitch), camera.viewDir[2] = std::cos(kPitch);
  }
  void TearDown() override {
    objects.reset();
    MeshDeviceFixture::TearDown();
  }

  // The sky and the field, which spawns its lava effects as it draws; with `effects` the
  // scene's effect layer stepped and drawn over them.
  std::vector<uint32_t> DrawFrame(bool effects) {
    const KNCamera& camera = *objects->GetCamera();
    EXPECT_EQ(sky->FrameMove(0), 1);
    EXPECT_EQ(ground->FrameMove(0), 1);
    EXPECT_EQ(device->BeginFrame(true), 1);
    device->SetViewport(0, 0, kWidth, kHeight);
    const float at[3] = {camera.eye[0] + camera.viewDir[0], camera.eye[1] + camera.viewDir[1],
                         camera.eye[2] + camera.viewDir[2]};
    device->SetView(camera.eye, at);
    device->SetLighting(1);
    sky->Render();  // the lava zones have no dome: only its lights
    ground->Render();
    if (effects) {
      Walk(scene->EffectGroup, [](TreeNode* n) { return n->FrameMove(0); });
      Walk(scene->EffectGroup, [](TreeNode* n) { return n->Render(); });
    }
    const std::vector<uint32_t> pixels = render_testing::ReadBackBuffer(*device, kWidth, kHeight);
    device->DrawFPS(0);
    return pixels;
  }
  template <class Step>
  static void Walk(TreeNode* node, Step step) {
    for (TreeNode* child = node->FirstChild; child != nullptr; child = child->NextSibling)
      if (child->Removed == 0 && step(child) != 0) Walk(child, step);
  }
  int Fires() const {
    int n = 0;
    for (TreeNode* node = scene->EffectGroup->FirstChild; node != nullptr; node = node->NextSibling)
      n += dynamic_cast<KNSkillFire*>(node) != nullptr && node->Removed == 0;
    return n;
  }

  static constexpr float kPi = 3.14159265358979f;
  std::unique_ptr<ObjectManager> objects = std::make_unique<ObjectManager>();
  KNScene* scene = nullptr;
  KNGround* ground = nullptr;
  KNSky* sky = nullptr;
};

TEST_F(LavaPixelTest, TheLavaPoolThrowsUpFiresWithRisingWhiteFlames) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  platform::srand(7);
  // Rounds of embers and fires come at most once every two seconds of the field's clock.
  int frames = 0;
  while (Fires() < 2 && frames++ < 200) {
    clock.ms += 700;
    DrawFrame(true);
  }
  ASSERT_GE(Fires(), 2) << "the pool's tiles made no fires in " << frames << " frames";
  // A second of frames: each fire sends up a flame every 300 ms.
  for (int ms = 0; ms < 1000; ms += 50) {
    clock.ms += 50;
    DrawFrame(true);
  }
  const std::vector<uint32_t> plain = DrawFrame(false);
  const std::vector<uint32_t> lit = DrawFrame(true);
  render_testing::SaveScreenshot(lit, kWidth, kHeight, "lava-flames.png");
  // The sparks and embers are orange and yellow: only the white flames add blue.
  int flame = 0;
  for (size_t i = 0; i < lit.size(); ++i) flame += static_cast<int>(lit[i] & 0xFF) - static_cast<int>(plain[i] & 0xFF) > 24 ? 1 : 0;
  EXPECT_GT(flame, 100) << "white flames over the lava";
}

}  // namespace
