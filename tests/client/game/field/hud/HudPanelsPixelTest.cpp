// The HUD panels drawn on llvmpipe over the demo folder at 965 x 600: the menu column with
// its toggle along the right edge, and the open inventory with the platinum bar showing the
// balance in its pale blue. With RYN_SCREENSHOTS set the frame is saved as "hud-panels.png".
#include <gtest/gtest.h>

#include <vector>

#include "../../render/BackBuffer.h"
#include "../DemoFieldFixture.h"
#include "../ScreenPlace.h"
#include "Found.h"
#include "SkipWithoutGl.h"
#include "game/core/data/LittleEndian.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SText.h"

namespace {

constexpr uint32_t kWidth = 965, kHeight = 600;

class HudPanelsPixelTest : public character_testing::DemoFieldFixture<kWidth, kHeight> {
protected:
  void PrepareOwnCharacter(CharacterRecord& own) override { own.Status.Level = 20; }
  // Pixels of a control's screen rectangle within `tolerance` of a colour.
  static int CountIn(const std::vector<uint32_t>& pixels, const SControl& c, uint32_t colour, int tolerance) {
    int count = 0;
    const int left = static_cast<int>(ScreenLeft(&c)), top = static_cast<int>(ScreenTop(&c));
    for (int y = top; y < top + static_cast<int>(c.height); ++y)
      for (int x = left; x < left + static_cast<int>(c.width); ++x) {
        if (x < 0 || y < 0 || x >= static_cast<int>(kWidth) || y >= static_cast<int>(kHeight)) continue;
        count += render_testing::Near(pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)], colour, tolerance) ? 1 : 0;
      }
    return count;
  }
};

TEST_F(HudPanelsPixelTest, TheMenuColumnAndTheInventorysPlatinumBar) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  std::vector<uint8_t> values(32);
  WriteU16(values.data(), 32), WriteU16(values.data() + 4, 0x2132);
  WriteU32(values.data() + 28, 12345);
  scene->OnPacketEvent(0x2132, values.data());
  scene->RefreshPlatinumText();
  testsupport::Found(scene->inventoryWindow)->SetVisible(1);
  SControl& column = *testsupport::Found(scene->ControlContainer->FindControl(65788));
  column.SetVisible(1);
  ASSERT_STREQ(testsupport::Found(scene->platinumText)->GetText(), "12345");

  scene->ControlContainer->BuildDrawLayers();
  const std::vector<uint32_t> pixels =
      render_testing::DrawUIFrame(*device, *objects, kWidth, kHeight, "hud-panels.png");
  EXPECT_GT(CountIn(pixels, *scene->platinumText, 0xFFDDE6F2, 40), 10) << "the balance's digits";
  // The column hangs under the toggle at the right edge, both inside the screen.
  const SButton& toggle = *testsupport::Found(scene->hudToggleButton);
  EXPECT_LE(toggle.x + toggle.width, static_cast<float>(kWidth));
  EXPECT_GE(ScreenTop(&column), toggle.y + toggle.height);
  EXPECT_LE(ScreenTop(&column) + column.height, static_cast<float>(kHeight));
}

}  // namespace
