// The music player against MP3 files made by sox and lame: the format probe, the refill of
// the two halves, looping, the states with their fallbacks and ".bon" tracks.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "SoundFixture.h"
#include "game/core/sound/MusicKey.h"
#include "game/core/sound/SoundManager.h"

namespace {

using MusicPlayer = SoundFixture;

uint32_t PlayCursor(const MusicStream& music) {
  uint32_t play = 0, write = 0;
  EXPECT_EQ(music.Buffer->GetCurrentPosition(&play, &write), DS_OK);
  return play;
}

// The largest difference between two runs of samples.
int MaxDifference(const std::vector<int16_t>& a, size_t from, const std::vector<int16_t>& b) {
  int worst = 0;
  for (size_t i = 0; i < b.size(); ++i) worst = std::max(worst, std::abs(a[from + i] - b[i]));
  return worst;
}

TEST_F(MusicPlayer, StreamsTheDecodedAudioAndStartsAgainAtTheEnd) {
  audio.rate = 22050;  // the file's rate: the mixer passes samples through unchanged
  folder.Write("music/login.mp3", ReadFixture("tone-mono.mp3"));
  MusicStream music(0);
  ASSERT_TRUE(music.Open("music\\login.mp3"));

  // Play 7 s in steps of 0.1 s, servicing after each step as the frame loop does.
  std::vector<int16_t> heard;
  for (int step = 0; step < 70; ++step) {
    const std::vector<int16_t> mixed = audio.Pump(2205);
    for (size_t i = 0; i < mixed.size(); i += 2) heard.push_back(mixed[i]);
    music.Service();
  }
  // The 3 s file twice over, as lame's own decoder hears it.
  const std::vector<int16_t> reference = WavSamples(ReadFixture("tone-mono-decoded.wav"));
  ASSERT_EQ(reference.size(), 66150u);
  EXPECT_LE(MaxDifference(heard, 0, reference), 8);
  EXPECT_LE(MaxDifference(heard, reference.size(), reference), 8);
  EXPECT_TRUE(music.Playing);
}

TEST_F(MusicPlayer, RefillsOfAnySizeJoinWithoutGaps) {
  folder.Write("music/login.mp3", ReadFixture("tone-stereo.mp3"));
  MusicStream whole(0), pieces(0);
  ASSERT_TRUE(whole.Open("music\\login.mp3"));
  ASSERT_TRUE(pieces.Open("music\\login.mp3"));
  // Both have filled their buffers; from here on the same audio must come out however it
  // is cut, including pieces that end inside a decoded frame.
  std::vector<uint8_t> expected(300000), got(300000);
  uint32_t written = 0;
  ASSERT_TRUE(whole.Decode(expected.data(), 300000, &written));
  EXPECT_EQ(written, 300000u);
  size_t at = 0;
  for (uint32_t size : {1000u, 3u * 1152u + 2u, 6u, 100000u, 300000u}) {
    size = std::min<uint32_t>(size, static_cast<uint32_t>(got.size() - at));
    ASSERT_TRUE(pieces.Decode(got.data() + at, size, &written));
    at += size;
  }
  EXPECT_EQ(at, got.size());
  EXPECT_TRUE(got == expected);
}

TEST_F(MusicPlayer, TheBufferTakesTheFormatOfTheFirstFrameWithAudio) {
  struct Case {
    const char* fixture;
    int32_t channels, rate;
    uint32_t half;
  };
  for (const Case c :
       {Case{"tone-mono.mp3", 1, 22050, 44100}, Case{"tone-stereo.mp3", 2, 44100, 176400},
        Case{"tagged.mp3", 1, 22050, 44100}}) {
    folder.Write("music/login.mp3", ReadFixture(c.fixture));
    MusicStream music(-500);
    ASSERT_TRUE(music.Open("music\\login.mp3")) << c.fixture;
    EXPECT_EQ(music.Channels, c.channels) << c.fixture;
    EXPECT_EQ(music.SampleRate, c.rate) << c.fixture;
    EXPECT_EQ(music.HalfSize, c.half) << c.fixture;
    EXPECT_EQ(music.Buffer->Size(), 2 * c.half) << c.fixture;
    EXPECT_EQ(music.Buffer->Format().nChannels, c.channels) << c.fixture;
    int32_t volume = 0;
    music.Buffer->GetVolume(&volume);
    EXPECT_EQ(volume, -500);
  }
}

TEST_F(MusicPlayer, AFileWithoutAudioPlaysSilenceAndUnreadableFilesNothing) {
  folder.Write("music/noise.mp3", std::string(20000, 'Z'));
  folder.Write("music/empty.mp3", "");
  MusicStream music(0);
  ASSERT_TRUE(music.Open("music\\noise.mp3"));
  EXPECT_EQ(music.Channels, 2);
  EXPECT_EQ(music.SampleRate, 44100);
  EXPECT_EQ(music.HalfSize, 176400u);
  audio.Pump(50000);
  music.Service();  // into the second half: the first is refilled, with silence again
  const std::vector<int16_t> heard = audio.Pump(100000);
  EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](int16_t s) { return s == 0; }));

  EXPECT_FALSE(music.Open("music\\empty.mp3"));
  EXPECT_FALSE(music.Playing);
  EXPECT_EQ(music.Buffer, nullptr);
  EXPECT_FALSE(music.Open("music\\missing.mp3"));
  EXPECT_FALSE(music.Open(""));
}

TEST_F(MusicPlayer, StatesPickTheirFileAndFallBackWhenItIsMissing) {
  const std::string mono = ReadFixture("tone-mono.mp3"), stereo = ReadFixture("tone-stereo.mp3");
  folder.Write("music/login.mp3", mono);
  folder.Write("music/field01.mp3", stereo);
  MusicStream music(-300);

  music.PlayState(0);
  ASSERT_TRUE(music.Playing);
  EXPECT_EQ(music.FileData.size(), mono.size());
  EXPECT_EQ(music.AppliedVolume, -300);
  EXPECT_EQ(g_MusicState, 0);

  audio.Pump(5000);
  ASSERT_GT(PlayCursor(music), 0u);
  music.PlayState(0);  // the same state again starts the track from its beginning
  EXPECT_EQ(PlayCursor(music), 0u);

  audio.Pump(5000);
  const uint32_t cursor = PlayCursor(music);
  for (const int32_t outside : {-1, 15}) {
    music.PlayState(outside);  // only remembered
    EXPECT_EQ(g_MusicState, outside);
    EXPECT_TRUE(music.Playing);
    EXPECT_EQ(PlayCursor(music), cursor);
  }

  std::snprintf(MusicTrackNames[2], kMusicNameSize, "%s", "music\\renamed.mp3");
  music.PlayState(2);  // renamed file missing: the built-in name plays
  EXPECT_TRUE(music.Playing);
  EXPECT_EQ(music.Channels, 2);
  folder.Write("music/renamed.mp3", mono);
  music.PlayState(2);
  EXPECT_EQ(music.Channels, 1);

  music.PlayState(5);  // neither file exists: the music stops
  EXPECT_FALSE(music.Playing);
  EXPECT_EQ(music.Buffer, nullptr);
}

TEST_F(MusicPlayer, BonTracksAreUnpackedBeforeTheyPlay) {
  const std::string mp3 = ReadFixture("tone-mono.mp3");
  std::string bon = mp3;
  for (size_t i = 0; i < bon.size(); ++i) {
    bon[i] = static_cast<char>(static_cast<uint8_t>(bon[i]) +
                               static_cast<uint8_t>(kMusicKey[i % kMusicKey.size()]));
  }
  folder.Write("Music.txt", "0 login\n");
  folder.Write("Mesh/ed.dat.bon", bon);
  folder.Write("Mesh/tn.dat", "an old unpacked track");
  ASSERT_TRUE(LoadMusicNames());
  MusicStream music(0);

  music.PlayState(13);
  EXPECT_EQ(folder.Read("Mesh/ed.dat"), mp3);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Mesh/ed.dat.tmp"));
  EXPECT_TRUE(music.Playing);
  EXPECT_EQ(music.HalfSize, 44100u);

  music.PlayState(14);  // no "tn.dat.bon": the file there is left alone and played as it is
  EXPECT_EQ(folder.Read("Mesh/tn.dat"), "an old unpacked track");
  EXPECT_TRUE(music.Playing);  // it holds no audio: silence

  UnpackMusicFile("");
  UnpackMusicFile(nullptr);
}

TEST_F(MusicPlayer, StopFreesTheTrackButKeepsTheDevice) {
  folder.Write("music/login.mp3", ReadFixture("tone-mono.mp3"));
  MusicStream music(0);
  ASSERT_TRUE(music.Open("music\\login.mp3"));
  music.Stop();
  EXPECT_FALSE(music.Playing);
  EXPECT_EQ(music.Buffer, nullptr);
  EXPECT_TRUE(music.FileData.empty());
  EXPECT_EQ(music.Decoder, nullptr);
  EXPECT_NE(music.DirectSound, nullptr);
  music.Service();  // nothing to do
  uint8_t out[16];
  uint32_t written = 1;
  EXPECT_FALSE(music.Decode(out, sizeof out, &written));
  EXPECT_EQ(written, 0u);
}

TEST_F(MusicPlayer, BorrowsTheSoundManagersDeviceOrNeedsAWindow) {
  folder.Write("music/login.mp3", ReadFixture("tone-mono.mp3"));
  {
    SoundManager sounds;
    g_SoundManager = &sounds;
    ASSERT_EQ(sounds.Init(g_hWnd), S_OK);
    MusicStream music(0);
    ASSERT_TRUE(music.Open("music\\login.mp3"));
    EXPECT_EQ(music.DirectSound, sounds.DirectSound);
  }
  EXPECT_EQ(g_SoundManager, nullptr);
  g_hWnd = nullptr;
  MusicStream music(0);
  EXPECT_FALSE(music.Open("music\\login.mp3"));
  EXPECT_EQ(music.DirectSound, nullptr);
}

TEST_F(MusicPlayer, NoSoundCardLeavesTheMusicOff) {
  audio.available = false;
  folder.Write("music/login.mp3", ReadFixture("tone-mono.mp3"));
  MusicStream music(0);
  music.PlayState(0);
  EXPECT_FALSE(music.Playing);
}

}  // namespace
