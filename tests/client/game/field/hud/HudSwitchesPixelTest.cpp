// The HUD switches under the status frame drawn on llvmpipe over the demo folder at
// 965 x 600: every one shows while off (an unlit lamp), so the player sees what a click
// there does; the auto-run switch lights when switched on; and the R key's display switch,
// which a knight without a monster look cannot use, shows its disabled socket. With
// RYN_SCREENSHOTS set the frames are saved as "hud-switches-off.png" and "hud-switches-on.png".
#include <gtest/gtest.h>

#include <vector>

#include "../../render/BackBuffer.h"
#include "../DemoFieldFixture.h"
#include "../ScreenPlace.h"
#include "Found.h"
#include "SkipWithoutGl.h"
#include "game/field/KNFieldScene.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/ui/SControlContainer.h"

namespace {

constexpr uint32_t kWidth = 965, kHeight = 600;
// The switch set's pictures: the unlit bronze lamp, the lit gold one, the slate socket.
constexpr uint32_t kUnlit = 0xFF604830, kLit = 0xFFF0C040, kSocket = 0xFF303848;
constexpr uint32_t kAutoRun = 316, kDisplaySwitch = 298;

class HudSwitchesPixelTest : public character_testing::DemoFieldFixture<kWidth, kHeight> {
protected:
  // The pixels of a control's screen rectangle near a colour.
  static int CountIn(const std::vector<uint32_t>& pixels, const SControl& c, uint32_t colour) {
    int count = 0;
    const int left = static_cast<int>(ScreenLeft(&c)), top = static_cast<int>(ScreenTop(&c));
    for (int y = top; y < top + static_cast<int>(c.height); ++y)
      for (int x = left; x < left + static_cast<int>(c.width); ++x)
        if (x >= 0 && y >= 0 && x < static_cast<int>(kWidth) && y < static_cast<int>(kHeight))
          count += render_testing::Near(pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)], colour, 24) ? 1 : 0;
    return count;
  }
  SControl& Control(uint32_t id) const { return *testsupport::Found(scene->ControlContainer->FindControl(id)); }
  std::vector<uint32_t> Draw(const char* name) {
    scene->ControlContainer->BuildDrawLayers();
    return render_testing::DrawUIFrame(*device, *objects, kWidth, kHeight, name);
  }
  // Half the control's area at least: its picture, not a stray pixel of the frame.
  static int Half(const SControl& c) { return static_cast<int>(c.width * c.height) / 2; }
};

TEST_F(HudSwitchesPixelTest, EverySwitchShowsOffOnAndTheUnusableOneItsSocket) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  // The check boxes the keys and clicks tick: auto-run, N option, PK (two), guild chat, party.
  const uint32_t checkBoxes[] = {kAutoRun, 307, 306, fieldcontrols::kPkCheckBox, 299, 5742};
  for (uint32_t id : checkBoxes) scene->ShowSwitch(id, false);
  std::vector<uint32_t> pixels = Draw("hud-switches-off.png");
  for (uint32_t id : checkBoxes) {
    const SControl& box = Control(id);
    EXPECT_GE(CountIn(pixels, box, kUnlit), Half(box)) << "switch " << id << " while off";
    EXPECT_EQ(CountIn(pixels, box, kLit), 0) << "switch " << id << " while off";
  }
  const SControl& display = Control(kDisplaySwitch);
  EXPECT_EQ(display.enabled, 0) << "a knight has no monster look to switch";
  EXPECT_GE(CountIn(pixels, display, kSocket), Half(display)) << "the unusable switch shows its socket";

  scene->ShowSwitch(kAutoRun, true);
  pixels = Draw("hud-switches-on.png");
  EXPECT_GE(CountIn(pixels, Control(kAutoRun), kLit), Half(Control(kAutoRun))) << "the auto-run lamp lit";
  EXPECT_GE(CountIn(pixels, Control(307), kUnlit), Half(Control(307))) << "the others stay unlit";
}

}  // namespace
