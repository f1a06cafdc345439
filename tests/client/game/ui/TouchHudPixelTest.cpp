// The touch HUD drawn on llvmpipe over the demo folder at 965 x 600: the joystick at rest in
// the lower left corner, the attack ring in the lower right, the window row along the top
// and the experience bar half full along the bottom edge. With RYN_SCREENSHOTS set the frame
// is saved as "touch-hud.png".
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../characters/DemoKnightFixture.h"
#include "../field/ScreenPlace.h"
#include "../render/BackBuffer.h"
#include "Found.h"
#include "SkipWithoutGl.h"
#include "game/core/net/testing/RecordingConnection.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SButton.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/TouchHud.h"

namespace {

constexpr uint32_t kWidth = 965, kHeight = 600;

class TouchHudPixelTest : public character_testing::DemoKnightFixture<kWidth, kHeight> {
protected:
  void SetUp() override {
    DemoKnightFixture::SetUp();
    if (!created || HasFatalFailure()) return;
    g_PacketSocket = &socket;
    CharacterRecord& own = objects->OwnCharacter;
    own.TileX = own.TileY = 2100;
    std::memcpy(own.Name, "Ana", 3);
    own.Status.Hp = own.Status.MaxHp = 100;
    own.Experience = 250;  // half of level 0's 500
    objects->OwnObjectId = 77;
    objects->ChangeScene(kSceneField);
    scene = dynamic_cast<KNFieldScene*>(g_CurrentScene);
    ASSERT_NE(scene, nullptr);
    scene->touchHud = new TouchHud(scene);
  }
  void TearDown() override {
    g_PacketSocket = nullptr;
    DemoKnightFixture::TearDown();
  }
  uint32_t At(const std::vector<uint32_t>& pixels, float x, float y) const {
    return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
  }

  RecordingConnection socket;
  KNFieldScene* scene = nullptr;
};

TEST_F(TouchHudPixelTest, TheJoystickButtonsAndExperienceBar) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  TouchHud& hud = *scene->touchHud;
  hud.Update();
  scene->ControlContainer->BuildDrawLayers();
  const std::vector<uint32_t> pixels = render_testing::DrawUIFrame(*device, *objects, kWidth, kHeight, "touch-hud.png");

  // The knob at rest: nearly white over the joystick's pale base.
  EXPECT_TRUE(render_testing::Near(At(pixels, hud.joystickHomeX, hud.joystickHomeY), 0xFFFFFFFF, 60));
  // The experience bar: gold up to the middle, then its dark background.
  EXPECT_TRUE(render_testing::Near(At(pixels, kWidth * 0.25f, kHeight - 2), 0xFFE0B040, 30));
  EXPECT_FALSE(render_testing::Near(At(pixels, kWidth * 0.75f, kHeight - 2), 0xFFE0B040, 60));
  // The window row's plates: their translucent slate over the empty (black) frame.
  const SButton& inventory = *testsupport::Found(hud.buttons[9].background);
  EXPECT_TRUE(render_testing::Near(At(pixels, ScreenLeft(&inventory) + 3, ScreenTop(&inventory) + 3), 0xFF1B1F24, 8));
  EXPECT_TRUE(render_testing::Near(At(pixels, ScreenLeft(&inventory) - 3, ScreenTop(&inventory) + 3), 0xFF000000, 8));
}

}  // namespace
