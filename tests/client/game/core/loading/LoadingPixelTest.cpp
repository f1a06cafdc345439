// A loading frame on OpenGL (llvmpipe) from the pictures and tips of the tools' game
// folder: the last frame of an opening in Velmora shows the background, the full bar and
// the title, also when the field scene is entered there. Saved as "loading-frame.png" and
// "field-entry-frame.png" under RYN_SCREENSHOTS.
#include <gtest/gtest.h>

#include <memory>

#include "../../render/BackBuffer.h"
#include "LoadingFrameCheck.h"
#include "SceneFileWriters.h"
#include "SkipWithoutGl.h"
#include "TempFolder.h"
#include "game/core/Log.h"
#include "game/core/loading/LoadingScreen.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/world/terrain/KNGround.h"
#include "game/render/RenderDevice.h"
#include "game/ui/layout/UIScale.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace {

// At this size the canvas scale is 360 / 1080 = 1/3 with no side offset, which
// ExpectFullLoadingFrame counts on: the bar's canvas row 962 is read at pixel row 320. A window of
// another shape would shift the points it samples.
constexpr uint32_t kWidth = 640, kHeight = 360;

class LoadingPixels : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(scenefiles::MakeGameFolder(folder.Path().string(), "127.0.0.1:1"));
    LogOpen();
    g_UIScaleX = g_UIScaleY = 1.0f;
    // The screen's state is a global that outlives a test, so tips, progress or a failure of an
    // earlier test would carry over without this.
    g_LoadingScreen = LoadingScreenState{};
    device = std::make_unique<RenderDevice>(kWidth, kHeight, 32, 0);
    // The result is kept instead of asserted, so that a machine without OpenGL 3.3 skips the tests
    // and does not fail them.
    created = device->Create(nullptr) == 1;
  }
  void TearDown() override {
    g_LoadingScreen = LoadingScreenState{};
    device.reset();
    LogClose();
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
  // Progress stops at 40, so the full bar in the picture can come only from the frame that the
  // release draws.
  SetLoadingProgress(40);
  ReleaseLoadingScreen();
  ASSERT_EQ(g_LoadingScreen.progress, 100);
  const std::vector<uint32_t> pixels = render_testing::ReadBackBuffer(*device, kWidth, kHeight);
  render_testing::SaveScreenshot(pixels, kWidth, kHeight, "loading-frame.png");

  ExpectFullLoadingFrame(pixels, kWidth, kHeight);
}

TEST_F(LoadingPixels, EnteringTheFieldSceneLeavesTheLastLoadingFrame) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  ObjectManager objects;
  objects.OwnCharacter.TileX = objects.OwnCharacter.TileY = 2100;
  auto* field = new KNFieldScene;
  objects.SetCurrentScene(field);
  objects.Root->AddChild(field);
  // Entering the scene opens and closes the loading screen itself: the open count back at 0 and
  // the progress at 100 below show that the pair was matched. Nothing is drawn afterwards, so the
  // back buffer still holds the last loading frame.
  field->InitializeScene();
  ASSERT_NE(field->Ground, nullptr);
  EXPECT_EQ(field->Ground->fieldX, 16);
  EXPECT_EQ(field->FieldHalted, 0);
  EXPECT_EQ(g_LoadingScreen.openCount, 0);
  EXPECT_EQ(g_LoadingScreen.progress, 100);
  const std::vector<uint32_t> pixels = render_testing::ReadBackBuffer(*device, kWidth, kHeight);
  render_testing::SaveScreenshot(pixels, kWidth, kHeight, "field-entry-frame.png");
  ExpectFullLoadingFrame(pixels, kWidth, kHeight);
}

}  // namespace
