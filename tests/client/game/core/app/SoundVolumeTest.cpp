// The sound-effect volume of the options: none at 0, a quarter decibel a step below 100.
#include "AppFixture.h"
#include "game/core/sound/SoundManager.h"

namespace {

using SoundVolume = AppFixture;

TEST_F(SoundVolume, FollowsTheOption) {
  app->Window = reinterpret_cast<platform::WindowHandle>(&trace);  // any open window
  struct Case {
    int32_t volume;
    bool present;
    int32_t master;
  };
  for (const Case c : {Case{100, true, 0}, Case{60, true, -1000}, Case{1, true, -2475},
                       Case{0, false, 0}, Case{20, true, -2000}}) {
    app->SoundVolume = c.volume;
    app->InitializeSound();
    ASSERT_EQ(app->Sound != nullptr, c.present) << c.volume;
    EXPECT_EQ(g_SoundManager, app->Sound);
    if (c.present) {
      EXPECT_EQ(app->Sound->MasterVolume, c.master) << c.volume;
    }
  }
  app->Window = nullptr;
}

}  // namespace
