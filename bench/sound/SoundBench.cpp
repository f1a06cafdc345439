// How far the sound layer stays ahead of real time. Mixing: output frames per second
// against the 44100 the output needs. Music: one refill decodes one second of audio and
// must take far less than that second; a service call with nothing due must cost next to
// nothing, since it runs every frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "game/core/app/NewApp.h"
#include "game/core/sound/MusicStream.h"
#include "platform/testing/ManualAudio.h"

namespace {

void MixVoices(benchmark::State& state) {
  platform::testing::ManualAudio audio;
  std::shared_ptr<IDirectSound8> device;
  DirectSoundCreate8(device);
  const WAVEFORMATEX format = dsound::PcmFormat(1, 22050, 16);
  DSBUFFERDESC desc;
  desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN;
  desc.dwBufferBytes = 44100;
  desc.lpwfxFormat = &format;
  std::vector<std::unique_ptr<IDirectSoundBuffer>> voices(static_cast<size_t>(state.range(0)));
  for (size_t i = 0; i < voices.size(); ++i) {
    device->CreateSoundBuffer(desc, voices[i]);
    voices[i]->SetVolume(-static_cast<int32_t>(i) * 100);
    voices[i]->SetPan(static_cast<int32_t>(i) * 500 - 2000);
    voices[i]->Play(0, 0, DSBPLAY_LOOPING);
  }
  std::vector<int16_t> out(2048);
  for (auto _ : state) {
    audio.mixer->Mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);  // output frames; 44100/s is real time
}
BENCHMARK(MixVoices)->Arg(1)->Arg(8)->Arg(32);

// A game folder in a fresh temporary folder with the fixture as the login music, playing.
class PlayingMusic {
public:
  PlayingMusic() {
    folder_ = std::filesystem::temp_directory_path() / ("ryn-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_ / "music");
    std::filesystem::copy_file(std::string(SOUND_FIXTURES) + "/tone-stereo.mp3",
                               folder_ / "music/login.mp3",
                               std::filesystem::copy_options::overwrite_existing);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    g_hWnd = reinterpret_cast<platform::WindowHandle>(this);
    opened = music.Open("music\\login.mp3");
  }
  ~PlayingMusic() {
    g_hWnd = nullptr;
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  platform::testing::ManualAudio audio;
  MusicStream music{0};
  bool opened = false;

private:
  std::filesystem::path folder_, previous_;
};

void MusicRefillOneSecond(benchmark::State& state) {
  PlayingMusic playing;
  MusicStream& music = playing.music;
  if (!playing.opened) {
    state.SkipWithError("the music fixture does not open");
    return;
  }
  std::vector<uint8_t> half(music.HalfSize);
  uint32_t written = 0;
  for (auto _ : state) {
    music.Decode(half.data(), music.HalfSize, &written);
    benchmark::DoNotOptimize(half.data());
  }
  state.SetLabel("one half = 1 s of 44.1 kHz stereo audio");
}
BENCHMARK(MusicRefillOneSecond)->Unit(benchmark::kMillisecond);

void MusicServiceWithNothingDue(benchmark::State& state) {
  PlayingMusic playing;
  MusicStream& music = playing.music;
  if (!playing.opened) {
    state.SkipWithError("the music fixture does not open");
    return;
  }
  for (auto _ : state) music.Service();
}
BENCHMARK(MusicServiceWithNothingDue);

}  // namespace
