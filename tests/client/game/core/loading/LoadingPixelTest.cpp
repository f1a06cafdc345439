// A loading frame on OpenGL (llvmpipe) from the pictures and tips of the tools' game
// folder: the last frame of an opening in Velmora shows the background, the full bar and
// the title. Saved as "loading-frame.png" under RYN_SCREENSHOTS.
#include <gtest/gtest.h>

#include <memory>

#include "../../render/BackBuffer.h"
#include "SceneFileWriters.h"
#include "SkipWithoutGl.h"
#include "TempFolder.h"
#include "game/core/Log.h"
#include "game/core/loading/LoadingScreen.h"
#include "game/render/RenderDevice.h"
#include "game/ui/UIScale.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace {

constexpr uint32_t kWidth = 640, kHeight = 360;

class LoadingPixels : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(scenefiles::MakeGameFolder(folder.Path().string(), "127.0.0.1:1"));
    LogOpen();
    g_UIScaleX = g_UIScaleY = 1.0f;
    g_LoadingScreen = LoadingScreenState{};
    device = std::make_unique<RenderDevice>(kWidth, kHeight, 32, 0);
    created = device->Create(nullptr) == 1;
  }
  void TearDown() override {
    g_LoadingScreen = LoadingScreenState{};
    device.reset();
    LogClose();
  }

  uint32_t At(const std::vector<uint32_t>& pixels, float x, float y) const {
    return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
  }

  testsupport::TempFolder folder;
  platform::testing::MessageBoxRecorder boxes;
  std::unique_ptr<RenderDevice> device;
  bool created = false;
};

TEST_F(LoadingPixels, TheLastFrameShowsBackgroundFullBarAndTitle) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  BeginLoadingScreen(2100, 2100);
  ASSERT_FALSE(g_LoadingScreen.failed);
  ASSERT_FALSE(g_LoadingScreen.tipLines.empty()) << "a tip of the folder's file";
  SetLoadingProgress(40);
  ReleaseLoadingScreen();
  ASSERT_EQ(g_LoadingScreen.progress, 100);
  const std::vector<uint32_t> pixels = render_testing::ReadBackBuffer(*device, kWidth, kHeight);
  render_testing::SaveScreenshot(pixels, kWidth, kHeight, "loading-frame.png");

  const float s = kHeight / 1080.0f;  // 640 x 360 is 16:9: no side offset
  // The sky's top band, the hills below it.
  EXPECT_TRUE(render_testing::Near(At(pixels, 20, 2), 0xFF1A2448, 12));
  EXPECT_TRUE(render_testing::Near(At(pixels, 20, 340), 0xFF182414, 12));
  // The bar filled to its right end (gold), inside its frame (dark).
  for (float x : {420.0f, 900.0f, 1500.0f})
    EXPECT_TRUE(render_testing::Near(At(pixels, x * s, 962 * s), 0xFFE8C050, 48)) << x;
  EXPECT_TRUE(render_testing::Near(At(pixels, 1530 * s, 962 * s), 0xFF101010, 40)) << "frame beyond the fill";
  // The title's warm letters around the middle of its line.
  int titlePixels = 0;
  for (uint32_t y = static_cast<uint32_t>(890 * s); y < static_cast<uint32_t>(920 * s); ++y)
    for (uint32_t x = kWidth / 2 - 80; x < kWidth / 2 + 80; ++x) {
      const uint32_t p = pixels[y * kWidth + x];
      if (((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) > 150 && (p & 0xFF) < 200) ++titlePixels;
    }
  EXPECT_GT(titlePixels, 40);
}

}  // namespace
