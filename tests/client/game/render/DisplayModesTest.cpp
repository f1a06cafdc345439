// Sizes, UI scale and the outcome of a change over the recording system's screen.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "game/render/DisplayModes.h"

namespace render_testing {
namespace {

// The predicate stands in for what the screen accepts. With everything accepted the answer is 14
// although index 16 exists, so a larger size is taken only when nothing up to full HD passes. When
// nothing at all passes, the result is still a usable index, 2.
TEST(DisplayModes, DefaultResolutionPrefersTheLargestUpToFullHd) {
  EXPECT_EQ(14, PickDefaultResolution([](uint32_t, uint32_t) { return true; }));
  EXPECT_EQ(1, PickDefaultResolution([](uint32_t w, uint32_t h) { return w == 640 && h == 480; }));
  EXPECT_EQ(2, PickDefaultResolution([](uint32_t, uint32_t) { return false; }));
  EXPECT_EQ(16, PickDefaultResolution([](uint32_t w, uint32_t) { return w > 2000; }));
}

// The index need not be in the list: 7 is absent from {2, 3, 14} and yields the first entry, the
// same as stepping past the last one. An empty list yields 0.
TEST(DisplayModes, NextResolutionWrapsAround) {
  EXPECT_EQ(2, NextResolutionIndex({2, 3, 14}, 14));
  EXPECT_EQ(14, NextResolutionIndex({2, 3, 14}, 3));
  EXPECT_EQ(2, NextResolutionIndex({2, 3, 14}, 7));
  EXPECT_EQ(0, NextResolutionIndex({}, 7));
}

TEST(DisplayModes, UiScaleAndTextMetrics) {
  // Options go to the nearest 5 % and are held within 75 to 200: 77 becomes 75, 78 becomes 80, 300
  // becomes 200.
  for (auto [option, percent] : {std::pair{77, 75}, {78, 80}, {300, 200}, {10, 75}, {100, 100}})
    EXPECT_EQ(percent, UiScalePercent(option)) << option;
  EXPECT_FLOAT_EQ(1.0f, ComputeUiMetrics(1280, 720, 100, 0, 0).scale);
  EXPECT_FLOAT_EQ(800.0f / 965.0f, ComputeUiMetrics(800, 600, 100, 0, 0).scale);
  EXPECT_FLOAT_EQ(1.2f, ComputeUiMetrics(3840, 2160, 120, 0, 0).scale);
  // The expected heights fit 14 x scale with the fraction dropped: 14 x 0.8 = 11.2 gives 11. At
  // scale 0.5 that would be 7, so the 10 below shows a lower limit.
  const UiMetrics small = ComputeUiMetrics(772, 480, 100, 0, 0);  // scale 0.8
  EXPECT_EQ(11, small.fontHeight);
  EXPECT_EQ(10, ComputeUiMetrics(482, 300, 100, 0, 0).fontHeight);  // scale 0.5
  const UiMetrics large = ComputeUiMetrics(3840, 2160, 143, 0, 0);  // 145 %: font height 20
  EXPECT_EQ(20, large.fontHeight);
  EXPECT_EQ(64, large.atlasHeight);
  EXPECT_EQ(512, large.atlasWidth);
  const UiMetrics larger = ComputeUiMetrics(3840, 2160, 150, 0, 0);  // 21
  EXPECT_EQ(21, larger.fontHeight);
  EXPECT_EQ(128, larger.atlasHeight);
  EXPECT_EQ(1024, larger.atlasWidth);
}

TEST(DisplayModes, CursorSizeAndMousePositions) {
  // The sizes fit 32 x scale rounded to a multiple of 16, never below 32: 1.2 gives 38.4 and stays
  // at 32, while 1.25 gives 40 and goes up to 48.
  for (auto [scale, size] : {std::pair{1.5f, 48}, {1.75f, 64}, {1.2f, 32}, {1.25f, 48}, {0.5f, 32}})
    EXPECT_EQ(size, CursorSizeForScale(scale)) << scale;
  int32_t x = 500, y = 300;
  ClientToBackBuffer(x, y, 1600, 600, 800, 600);
  EXPECT_EQ(250, x);
  EXPECT_EQ(300, y);
  // A client width of 0 must leave x alone, since scaling by 800 / 0 is impossible.
  ClientToBackBuffer(x, y, 0, 600, 800, 600);
  EXPECT_EQ(250, x);
}

TEST(DisplayModes, OutcomeOfAChange) {
  struct Case {
    int result;
    bool prompt, revert;
    int promptCode;
    bool saveIndex, restore;
    const char* notice;
  } cases[] = {
      {0, false, false, 0, true, false, ""},  {1, false, false, 0, true, false, ""},
      {2, false, false, 0, false, false, ""}, {0, true, false, 1, false, false, ""},
      {1, true, false, 3, false, false, ""},  {3, true, false, 3, false, false, ""},
      {2, true, false, 0, false, true, kChangeFailedNotice},
      {0, true, true, 0, false, false, ""},   {3, false, true, 0, false, false, kRevertFailedNotice},
  };
  // The index is saved at once only when the change neither prompts nor reverts.
  for (const Case& c : cases) {
    // Packs the inputs into one number, so a failure showing 310 means result 3, prompt set,
    // revert clear.
    SCOPED_TRACE(c.result * 100 + c.prompt * 10 + c.revert);
    const DisplayChangeOutcome o = DecideDisplayChange(c.result, c.prompt, c.revert, 4);
    EXPECT_EQ(c.promptCode, o.promptCode);
    EXPECT_EQ(c.saveIndex, o.saveIndex);
    EXPECT_EQ(c.restore, o.restorePrevious);
    EXPECT_EQ(c.notice, o.notice);
  }
}

class DisplayChangeTest : public RenderFixture {
protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // A fatal failure here makes gtest skip the test body, so no test runs without a device.
    ASSERT_TRUE(Create(800, 600));
  }
};

TEST_F(DisplayChangeTest, SizesAllowedByMode) {
  // The standard screen: 1920 x 1080 desktop, a 40-pixel task bar, a few 32-bit modes.
  EXPECT_TRUE(IsResolutionAllowed(1280, 720, kDisplayFullScreen));
  // This size would fit on the desktop; it is refused because full screen needs a mode that the
  // screen lists.
  EXPECT_FALSE(IsResolutionAllowed(1440, 900, kDisplayFullScreen));
  EXPECT_TRUE(IsResolutionAllowed(1920, 1080, kDisplayBorderless));
  EXPECT_FALSE(IsResolutionAllowed(1280, 720, kDisplayBorderless));
  EXPECT_TRUE(IsResolutionAllowed(1600, 900, kDisplayWindowed));
  EXPECT_FALSE(IsResolutionAllowed(1600, 1024, kDisplayWindowed));  // 1024 + caption > 1040
  EXPECT_FALSE(IsResolutionAllowed(1920, 1080, kDisplayWindowed));
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 7, 14}), ValidResolutions(kDisplayFullScreen));
}

}  // namespace
}  // namespace render_testing
