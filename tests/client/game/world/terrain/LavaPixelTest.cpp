// The demo game folder's lava field (16/26, in the first lava zone) drawn by llvmpipe: as
// the pool's tiles are drawn they throw up sparks, embers and now and then a fire, whose
// white flames rise over the lava. With RYN_SCREENSHOTS set the frame is saved as
// "lava-flames.png".
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../WorldPixelFixture.h"
#include "SkipWithoutGl.h"
#include "game/effects/skills/KNSkillFire.h"
#include "platform/Random.h"

namespace {

constexpr uint32_t kWidth = 320, kHeight = 240;
constexpr float kPitch = -0.3f;

class LavaPixelTest : public world_testing::WorldPixelFixture<kWidth, kHeight> {
protected:
  void SetUp() override {
    WorldPixelFixture::SetUp();
    if (!created || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(LoadGround("env\\Field1626.trn", 1));
    ASSERT_EQ(ground->zoneType, 1);
    // South of the pool, looking north over it and a little down.
    KNCamera& camera = *objects->GetCamera();
    camera.lockMode = 1;
    camera.eye[0] = ground->originX + 64, camera.eye[1] = 6, camera.eye[2] = ground->originZ + 2;
    camera.yaw = kPi / 2, camera.pitch = kPitch;
    camera.viewDir[0] = 0, camera.viewDir[1] = std::sin(kPitch), camera.viewDir[2] = std::cos(kPitch);
  }
  // The sky and the field, which spawns its lava effects as it draws; with `effects` the
  // scene's effect layer stepped and drawn over them.
  std::vector<uint32_t> DrawFrame(bool effects) {
    return WorldPixelFixture::DrawFrame([&] {
      if (effects) StepAndDraw(scene->EffectGroup);
    });
  }
  int Fires() const {
    int n = 0;
    for (TreeNode* node = scene->EffectGroup->FirstChild; node != nullptr; node = node->NextSibling)
      n += dynamic_cast<KNSkillFire*>(node) != nullptr && node->Removed == 0;
    return n;
  }

  static constexpr float kPi = 3.14159265358979f;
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
