// The HUD switches under the status frame drawn on llvmpipe over the demo folder at 965 x
// 600, 1024 x 768 and 800 x 600: every one shows while off, a slate plate marked with what it
// turns on (running on its own, the N option, PK, the display, the guild chat, the party,
// peace), each mark its own, so that the row reads as switches rather than a row of like
// squares; the auto-run switch lights gold when switched on; and the R key's display switch,
// which a knight without a monster look cannot use, shows its dim socket. With
// RYN_SCREENSHOTS set the frames are saved as "hud-switches-off-WxH.png" and
// "hud-switches-on-WxH.png".
#include <gtest/gtest.h>

#include <string>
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

// The key switches' looks: the slate plate and light mark while off, the gold plate while
// on, the dim socket while unusable.
constexpr uint32_t kOffPlate = 0xFF283040, kLitPlate = 0xFFD0A040, kSocket = 0xFF202428;
constexpr uint32_t kAutoRun = 316, kDisplaySwitch = 298;
// The check boxes the keys and clicks tick: auto-run, N option, PK (two), guild chat, party.
constexpr uint32_t kCheckBoxes[] = {kAutoRun, 307, 306, fieldcontrols::kPkCheckBox, 299, 5742};

template <class Size>
class HudSwitchesPixelTest : public character_testing::DemoFieldFixture<Size::kWidth, Size::kHeight> {
protected:
  static constexpr int kWidth = static_cast<int>(Size::kWidth), kHeight = static_cast<int>(Size::kHeight);
  scenefiles::FolderUse FolderKind() const override { return scenefiles::FolderUse::kDemo; }
  // The pixels of a control's screen rectangle, row by row (0 off the screen).
  static std::vector<uint32_t> PixelsOf(const std::vector<uint32_t>& pixels, const SControl& c) {
    std::vector<uint32_t> box;
    const int left = static_cast<int>(ScreenLeft(&c)), top = static_cast<int>(ScreenTop(&c));
    for (int y = top; y < top + static_cast<int>(c.height); ++y)
      for (int x = left; x < left + static_cast<int>(c.width); ++x)
        box.push_back(x >= 0 && y >= 0 && x < kWidth && y < kHeight ? pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] : 0);
    return box;
  }
  static int CountNear(const std::vector<uint32_t>& box, uint32_t colour) {
    int count = 0;
    for (uint32_t p : box) count += render_testing::Near(p, colour, 28) ? 1 : 0;
    return count;
  }
  // The mark's light pixels (its thin strokes blend into the plate at their edges).
  static int CountLight(const std::vector<uint32_t>& box) {
    int count = 0;
    for (uint32_t p : box) count += (p >> 16 & 0xFF) > 0xA0 && (p >> 8 & 0xFF) > 0xA0 && (p & 0xFF) > 0x90 ? 1 : 0;
    return count;
  }
  SControl& Control(uint32_t id) const { return *testsupport::Found(this->scene->ControlContainer->FindControl(id)); }
  std::vector<uint32_t> Draw(const std::string& name) {
    this->scene->ControlContainer->BuildDrawLayers();
    return render_testing::DrawUIFrame(*this->device, *this->objects, Size::kWidth, Size::kHeight,
                                       (name + "-" + std::to_string(kWidth) + "x" + std::to_string(kHeight) + ".png").c_str());
  }
  // A share of the control's area: its picture, not a stray pixel of the frame.
  static int Share(const SControl& c, int percent) { return static_cast<int>(c.width * c.height) * percent / 100; }
};

template <uint32_t W, uint32_t H>
struct ScreenSize {
  static constexpr uint32_t kWidth = W, kHeight = H;
};
using Sizes = ::testing::Types<ScreenSize<965, 600>, ScreenSize<1024, 768>, ScreenSize<800, 600>>;
TYPED_TEST_SUITE(HudSwitchesPixelTest, Sizes);

TYPED_TEST(HudSwitchesPixelTest, EverySwitchShowsItsOwnMarkOffOnAndTheUnusableOneItsSocket) {
  if (!this->created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  for (uint32_t id : kCheckBoxes) this->scene->ShowSwitch(id, false);
  std::vector<uint32_t> pixels = this->Draw("hud-switches-off");
  std::vector<std::vector<uint32_t>> shown;
  for (uint32_t id : kCheckBoxes) {
    const SControl& box = this->Control(id);
    const std::vector<uint32_t> picture = this->PixelsOf(pixels, box);
    EXPECT_GE(this->CountNear(picture, kOffPlate), this->Share(box, 15)) << "switch " << id << "'s plate while off";
    EXPECT_GE(this->CountLight(picture), this->Share(box, 2)) << "switch " << id << "'s mark while off";
    EXPECT_EQ(this->CountNear(picture, kLitPlate), 0) << "switch " << id << " while off";
    // Its mark is not another switch's: a tenth of its pixels at least differ.
    for (size_t other = 0; other < shown.size(); ++other) {
      int differing = 0;
      for (size_t i = 0; i < picture.size() && i < shown[other].size(); ++i)
        differing += render_testing::Near(picture[i], shown[other][i], 40) ? 0 : 1;
      EXPECT_GE(differing, this->Share(box, 10)) << "switch " << id << " looks like switch " << kCheckBoxes[other];
    }
    shown.push_back(picture);
  }
  const SControl& display = this->Control(kDisplaySwitch);
  EXPECT_EQ(display.enabled, 0) << "a knight has no monster look to switch";
  EXPECT_GE(this->CountNear(this->PixelsOf(pixels, display), kSocket), this->Share(display, 15)) << "the unusable switch's socket";

  this->scene->ShowSwitch(kAutoRun, true);
  pixels = this->Draw("hud-switches-on");
  EXPECT_GE(this->CountNear(this->PixelsOf(pixels, this->Control(kAutoRun)), kLitPlate), this->Share(this->Control(kAutoRun), 15))
      << "the auto-run switch lit";
  EXPECT_EQ(this->CountNear(this->PixelsOf(pixels, this->Control(307)), kLitPlate), 0) << "the others stay off";
}

}  // namespace
