#pragma once
// A game folder with a hand-driven sound device, and the music name tables put back as
// they were after each test.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "game/core/Log.h"
#include "game/core/app/NewApp.h"
#include "game/core/sound/MusicStream.h"
#include "platform/testing/ManualAudio.h"
#include "platform/testing/ScriptedClock.h"
#include "ReadFile.h"

inline std::string ReadFixture(const std::string& name) {
  const std::string bytes = testsupport::ReadFile(std::string(SOUND_FIXTURES) + "/" + name);
  EXPECT_FALSE(bytes.empty()) << name;
  return bytes;
}

// The 16-bit samples of a WAV file's "data" chunk.
inline std::vector<int16_t> WavSamples(const std::string& wav) {
  size_t at = 12;
  while (at + 8 <= wav.size()) {
    uint32_t size = 0;
    std::memcpy(&size, wav.data() + at + 4, 4);
    if (wav.compare(at, 4, "data") == 0) {
      std::vector<int16_t> samples(std::min<size_t>(size, wav.size() - at - 8) / 2);
      std::memcpy(samples.data(), wav.data() + at + 8, samples.size() * 2);
      return samples;
    }
    at += 8 + size + (size & 1);
  }
  return {};
}

class SoundFixture : public ::testing::Test {
protected:
  SoundFixture() {
    std::memcpy(savedTracks_, MusicTrackNames, sizeof savedTracks_);
    std::memcpy(savedFallbacks_, MusicFallbackNames, sizeof savedFallbacks_);
    savedState_ = g_MusicState;
    g_hWnd = reinterpret_cast<platform::WindowHandle>(this);  // any open window
    LogOpen();
  }
  ~SoundFixture() override {
    LogClose();
    g_hWnd = nullptr;
    std::memcpy(MusicTrackNames, savedTracks_, sizeof savedTracks_);
    std::memcpy(MusicFallbackNames, savedFallbacks_, sizeof savedFallbacks_);
    g_MusicState = savedState_;
  }

  std::string Log() const { return folder.Read(kLogFileName); }

  testsupport::TempFolder folder;
  platform::testing::ScriptedClock clock;  // the log's opening pause passes at once
  platform::testing::ManualAudio audio;

private:
  char savedTracks_[kMusicStateCount][kMusicNameSize];
  char savedFallbacks_[kMusicStateCount][kMusicNameSize];
  int32_t savedState_ = 0;
};
