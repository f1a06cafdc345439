// The real output: an SDL audio device whose callback thread pulls from the mixer.
#include <SDL.h>
#include <dlfcn.h>

#include <string>

#include "platform/MessageBox.h"
#include "platform/audio/Mixer.h"

namespace dsound {

namespace {

constexpr int kRate = 44100;
constexpr int kPeriodFrames = 1024;  // about 23 ms a pull

class SdlAudioOutput final : public AudioOutput {
public:
  explicit SdlAudioOutput(SDL_AudioDeviceID device) : device_(device) {}
  ~SdlAudioOutput() override {
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

private:
  SDL_AudioDeviceID device_;
};

// ALSA's library prints its own errors to stderr: a dozen lines for every attempt to open
// a device on a machine without a sound card, where the game runs silent by design. SDL
// loads the library by name when it tries its ALSA driver; the handler set here on the
// same library drops those lines, and SDL still reports the failure through its error.
void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsaErrors() {
  static const bool quiet = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);  // kept: it holds the handler
    if (alsa == nullptr) return false;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    const auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    return set != nullptr && set(&DropAlsaError) == 0;
  }();
  static_cast<void>(quiet);
}

void Pull(void* mixer, Uint8* stream, int bytes) {
  static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<int16_t*>(stream),
                                  static_cast<size_t>(bytes) / 4);
}

}  // namespace

std::unique_ptr<AudioOutput> OpenSdlOutput(Mixer& mixer) {
  QuietAlsaErrors();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    platform::Diagnostic(std::string("Audio unavailable: ") + SDL_GetError());
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kPeriodFrames;
  want.callback = Pull;
  want.userdata = &mixer;
  SDL_AudioSpec have{};
  mixer.Configure(kRate, kPeriodFrames);
  // No changes allowed: SDL converts our format to whatever the hardware wants.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    platform::Diagnostic(std::string("Audio device unavailable: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(device, 0);
  return std::make_unique<SdlAudioOutput>(device);
}

}  // namespace dsound
