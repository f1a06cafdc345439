#pragma once
// The mixing core behind the sound device: every playing buffer is resampled to the output
// rate, scaled by its volume and pan, and summed into interleaved stereo 16-bit frames.
// The output's thread calls Mix; tests call it directly to run the device without one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/DirectSound.h"

namespace dsound {

// Linear gain of a DirectSound volume (hundredths of a decibel); DSBVOLUME_MIN is silence.
float GainOfVolume(int32_t hundredthsOfDecibel);

// One buffer's audio and play state. Everything but `data`'s address is guarded by the
// mixer's lock.
struct Voice {
  std::shared_ptr<std::vector<uint8_t>> data;  // shared by duplicates
  WAVEFORMATEX format;
  uint64_t position = 0;  // in frames, 32.32 fixed point
  bool playing = false;
  bool looping = false;
  int32_t volume = 0;
  int32_t pan = 0;
  uint32_t frequency = 0;  // 0: the format's rate

  uint32_t Frames() const { return static_cast<uint32_t>(data->size() / format.nBlockAlign); }
};

class Mixer {
public:
  // Buffers one device holds at most, duplicates included: far more than the game's sound
  // list asks for, and few enough that a list asking millions of copies fails at once.
  static constexpr size_t kMaxVoices = 4096;

  // Output frames the output asks for at a time: how far ahead of the play position the
  // write position lies.
  explicit Mixer(uint32_t outputRate = 44100, uint32_t periodFrames = 0);

  uint32_t OutputRate() const { return outputRate_; }
  uint32_t PeriodFrames() const { return periodFrames_; }
  // Set by the output before it starts pulling.
  void Configure(uint32_t outputRate, uint32_t periodFrames);

  // Fills `frames` stereo frames (2 x frames samples) with the sum of the playing voices
  // and advances them; a voice played once stops at its end and rewinds to 0.
  void Mix(int16_t* out, size_t frames);

  std::mutex& Lock() { return mutex_; }
  void Add(Voice* voice);
  void Remove(Voice* voice);
  size_t VoiceCount();

private:
  void MixVoice(Voice& voice, size_t frames);

  std::mutex mutex_;
  uint32_t outputRate_;
  uint32_t periodFrames_;
  std::vector<Voice*> voices_;
  std::vector<float> sum_;
};

// Where the mixed frames go. The output pulls from the mixer on its own thread until it is
// destroyed.
class AudioOutput {
public:
  virtual ~AudioOutput() = default;
};

// Opens the output for a mixer (configuring its rate) or gives null when there is none.
using OutputOpener = std::unique_ptr<AudioOutput> (*)(Mixer& mixer);
// Replaces the SDL output (tests); null restores it. Call before creating devices.
void SetOutputOpener(OutputOpener opener);
std::unique_ptr<AudioOutput> OpenOutput(Mixer& mixer);
std::unique_ptr<AudioOutput> OpenSdlOutput(Mixer& mixer);

}  // namespace dsound
