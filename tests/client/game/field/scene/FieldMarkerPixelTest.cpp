// The field scene's set-up on llvmpipe over the demo folder: the own knight stands on
// field 16/16 in the set-up's lighting (the sky does not step here), and the click ring the set-up makes (texture 232,
// tinted 0xFF9999AA, additive) lights the ground where it is put. With RYN_SCREENSHOTS set
// the frames are saved as "field-marker-*.png".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../render/BackBuffer.h"
#include "../DemoFieldFixture.h"
#include "SkipWithoutGl.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/field/KNFieldScene.h"
#include "game/world/KNCamera.h"
#include "game/world/terrain/KNGround.h"

namespace {

constexpr uint32_t kWidth = 480, kHeight = 360;
constexpr float kStart = 2100.5f, kRingX = kStart + 3;

class FieldMarkerPixelTest : public character_testing::DemoFieldFixture<kWidth, kHeight> {
protected:
  void PrepareOwnCharacter(CharacterRecord& own) override {
    const EquipLook look = KnightLook();
    for (int slot = 0; slot < 3; ++slot) own.Equipment[slot].ItemIndex = static_cast<int16_t>(look.Words[slot]);
  }
  void SetUp() override {
    DemoFieldFixture::SetUp();
    if (!created || HasFatalFailure()) return;
    ASSERT_NE(scene->Ground, nullptr);
    ASSERT_NE(scene->groundMarkerBillboard, nullptr);
    clock.ms += 5000;
  }

  // The camera south of the knight and above it, looking north at the knight and the ring.
  std::vector<uint32_t> Draw(const std::string& name) {
    EXPECT_EQ(device->BeginFrame(true), 1);
    KNGround& ground = *scene->Ground;
    const float h = ground.GetHeight(kStart + 1.5f, kStart);
    const float eye[3] = {kStart + 1.5f, h + 6.0f, kStart - 8.0f}, at[3] = {kStart + 1.5f, h + 0.5f, kStart + 1.0f};
    LookFrom(*objects->GetCamera(), eye, at);
    for (TreeNode* n = scene->CharacterGroup->FirstChild; n != nullptr; n = n->NextSibling) n->FrameMove(0);
    return DrawWorld(*scene, ground, name);
  }
};

TEST_F(FieldMarkerPixelTest, TheClickRingLightsTheGroundInItsBluishTint) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  KNEffectBillBoard2& ring = *scene->groundMarkerBillboard;
  ring.x = kRingX, ring.z = kStart, ring.height = scene->Ground->GetHeight(kRingX, kStart) + 0.1f;
  Draw("field-marker-first");  // the knight shows from the second frame on
  const std::vector<uint32_t> without = Draw("field-marker-none");

  // The ring's brightness shimmers with the clock: four frames a quarter second apart
  // catch it bright.
  ring.enabled = 1;
  int bestChanged = 0;
  long bestRed = 0, bestBlue = 0;
  for (int frame = 0; frame < 4; ++frame) {
    clock.ms += 250;
    const std::vector<uint32_t> with = Draw("field-marker-" + std::to_string(frame));
    int changed = 0;
    long red = 0, blue = 0;
    // The right half, east of the knight, where the ring lies.
    for (size_t i = 0; i < with.size(); ++i) {
      if (i % kWidth < kWidth / 2) continue;
      const int dr = static_cast<int>((with[i] >> 16) & 0xFF) - static_cast<int>((without[i] >> 16) & 0xFF);
      const int db = static_cast<int>(with[i] & 0xFF) - static_cast<int>(without[i] & 0xFF);
      if (dr < 0 || db < 0) continue;  // an additive ring only brightens
      if (dr + db > 12) ++changed, red += dr, blue += db;
    }
    if (changed > bestChanged) bestChanged = changed, bestRed = red, bestBlue = blue;
  }
  EXPECT_GT(bestChanged, 100) << "the ring shows on the ground";
  EXPECT_GT(bestBlue, bestRed) << "tinted 0x9999AA: blue gains most";
}

}  // namespace
