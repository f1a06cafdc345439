// The touch HUD drawn on llvmpipe over the demo folder at 965 x 600: the joystick at rest in
// the lower left corner, the attack ring in the lower right, the window row along the top
// and the experience bar half full along the bottom edge. With RYN_SCREENSHOTS set the frame
// is saved as "touch-hud.png".
#include <gtest/gtest.h>

#include <vector>

#include "../../field/DemoFieldFixture.h"
#include "../../field/ScreenPlace.h"
#include "../../render/BackBuffer.h"
#include "Found.h"
#include "SkipWithoutGl.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/touch/TouchHud.h"

namespace {

constexpr uint32_t kWidth = 965, kHeight = 600;

class TouchHudPixelTest : public character_testing::DemoFieldFixture<kWidth, kHeight> {
protected:
  void PrepareOwnCharacter(CharacterRecord& own) override { own.Experience = 250; }  // half of level 0's 500
  void SetUp() override {
    DemoFieldFixture::SetUp();
    if (!created || HasFatalFailure()) return;
    scene->touchHud = new TouchHud(scene);
  }
  uint32_t At(const std::vector<uint32_t>& pixels, float x, float y) const {
    return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
  }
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
