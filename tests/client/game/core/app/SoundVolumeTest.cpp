// The sound-effect volume of the options: none at 0, a quarter decibel a step below 100.
#include <cstdio>
#include <cstring>

#include "AppFixture.h"
#include "game/core/sound/MusicStream.h"
#include "game/core/sound/SoundManager.h"
#include "platform/testing/ManualAudio.h"

namespace {

using SoundVolume = AppFixture;

TEST_F(SoundVolume, FollowsTheOption) {
  platform::testing::ManualAudio audio;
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

TEST_F(SoundVolume, WithoutASoundOutputTheLogSaysOnceThatTheGameIsSilent) {
  platform::testing::ManualAudio audio;
  audio.available = false;
  app->Window = reinterpret_cast<platform::WindowHandle>(&trace);  // any open window
  app->SoundVolume = 80;
  app->InitializeSound();
  app->InitializeSound();  // the options are applied once more at the end of start-up
  EXPECT_EQ(app->Sound, nullptr);
  const std::string log = folder.Read(kLogFileName);
  const std::string line = "No sound output: the game runs without sound\r\n";
  const auto first = log.find(line);
  EXPECT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(line, first + 1), std::string::npos) << log;
  app->Window = nullptr;
}

}  // namespace

namespace {

// The music volume of the options (0.3 dB a step, 0 silent) and the muting of the music
// while the window is inactive.
TEST_F(SoundVolume, MusicFollowsTheOptionAndTheWindowFocus) {
  platform::testing::ManualAudio audio;
  g_hWnd = reinterpret_cast<platform::WindowHandle>(&trace);  // any open window
  folder.Write("music/login.mp3", "no audio in here: plays as silence");
  InstallScene();
  g_MusicState = 0;
  app->MusicVolume = 50;
  app->InitializeSound();
  ASSERT_NE(app->Music, nullptr);
  ASSERT_TRUE(app->Music->Playing);  // a scene is current: the remembered state plays
  const auto bufferVolume = [&] {
    int32_t volume = 1;
    app->Music->Buffer->GetVolume(&volume);
    return volume;
  };
  struct Case {
    int32_t option, volume;
  };
  for (const Case c : {Case{100, 0}, Case{50, -1500}, Case{1, -2970}, Case{0, -10000},
                       Case{-5, -10000}, Case{40, -1800}}) {
    app->MusicVolume = c.option;
    app->InitializeSound();
    EXPECT_EQ(app->Music->RequestedVolume, c.volume) << c.option;
    EXPECT_EQ(bufferVolume(), c.volume) << c.option;
  }
  Send(platform::WM_ACTIVATE, platform::WA_INACTIVE);
  EXPECT_EQ(bufferVolume(), -10000);
  EXPECT_EQ(app->Music->RequestedVolume, -1800);
  Send(platform::WM_ACTIVATE, platform::WA_ACTIVE);
  EXPECT_EQ(bufferVolume(), -1800);

  // Clean-up frees the player and removes the tracks it unpacked.
  char saved[kMusicNameSize];
  std::memcpy(saved, MusicFallbackNames[13], sizeof saved);
  std::snprintf(MusicFallbackNames[13], kMusicNameSize, "%s", "Mesh\\ed.dat");
  folder.Write("Mesh/ed.dat", "unpacked");
  app->Cleanup();
  std::memcpy(MusicFallbackNames[13], saved, sizeof saved);
  EXPECT_EQ(app->Music, nullptr);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Mesh/ed.dat"));
  g_hWnd = nullptr;
}

TEST_F(SoundVolume, NoMusicPlayerWhileTheOptionIsOff) {
  platform::testing::ManualAudio audio;
  app->MusicVolume = 0;
  app->InitializeSound();
  EXPECT_EQ(app->Music, nullptr);
  app->MusicVolume = 30;
  app->InitializeSound();  // no scene yet: created, silent until a scene asks
  ASSERT_NE(app->Music, nullptr);
  EXPECT_FALSE(app->Music->Playing);
  EXPECT_EQ(app->Music->RequestedVolume, -2100);
}

}  // namespace
