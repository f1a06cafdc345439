// WAV files of sound effects: the RIFF chunks and format record read into sound buffers
// of the mixer, played once and mixed for a moment.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "SoundDevice.h"
#include "game/core/sound/CSound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteGameFile("sound\\fuzz.wav", data, size);
  fuzz::SoundDevice device;
  std::unique_ptr<CSound> sound;
  if (SUCCEEDED(device.sounds->CreateSound(sound, "sound\\fuzz.wav", 2)) && sound) {
    sound->Play(0);
    device.audio.Pump(512);
  }
  return 0;
}
