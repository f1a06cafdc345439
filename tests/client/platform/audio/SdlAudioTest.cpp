// The real output path: SDL's audio thread pulls the mixer. There is no sound card here,
// so SDL's dummy driver stands in for one; each test runs in a process of its own.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/audio/DirectSound.h"

namespace {

TEST(SdlAudio, TheOutputThreadAdvancesAPlayingBuffer) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::shared_ptr<IDirectSound8> device;
  ASSERT_EQ(DirectSoundCreate8(device), DS_OK);
  const WAVEFORMATEX format = dsound::PcmFormat(2, 22050, 16);
  DSBUFFERDESC desc;
  desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2;
  desc.dwBufferBytes = 88200;  // one second
  desc.lpwfxFormat = &format;
  std::unique_ptr<IDirectSoundBuffer> buffer;
  ASSERT_EQ(device->CreateSoundBuffer(desc, buffer), DS_OK);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);

  uint32_t play = 0, write = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (play == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // polling, not syncing
    ASSERT_EQ(buffer->GetCurrentPosition(&play, &write), DS_OK);
  }
  EXPECT_GT(play, 0u);
  EXPECT_NE(write, play);  // the write position leads by what the output has taken
  buffer.reset();
  device.reset();  // closes the device while nothing plays
}

TEST(SdlAudio, AnUnusableDriverLeavesTheGameSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::shared_ptr<IDirectSound8> device;
  EXPECT_EQ(DirectSoundCreate8(device), DSERR_NODRIVER);
  EXPECT_EQ(device, nullptr);
}

TEST(SdlAudio, ALibraryThatFindsNoDeviceKeepsItsComplaintsOffTheTerminal) {
  if (void* alsa = dlopen("libasound.so.2", RTLD_NOW)) {
    dlclose(alsa);
  } else {
    GTEST_SKIP() << "no ALSA library: SDL cannot try its ALSA driver";
  }
  // A configuration that defines no device at all, so the open fails on any machine.
  const std::string config = testing::TempDir() + "no-devices.conf";
  std::FILE* file = std::fopen(config.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  std::shared_ptr<IDirectSound8> device;
  testing::internal::CaptureStderr();
  const HRESULT created = DirectSoundCreate8(device);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(created, DSERR_NODRIVER);
  EXPECT_EQ(printed, "");
}

}  // namespace
