/*
 * Mixes the registered voices into 16-bit stereo. Each Mix call holds the mutex throughout, clears
 * a float accumulator, lets every playing voice add its resampled and scaled samples, then clips
 * the total. Voices are borrowed pointers whose positions advance here, so their owners must
 * change them under the same mutex and remove them before freeing them. A replaceable opener
 * decides which output drives the mixer.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace dsound {

namespace {

constexpr uint64_t kOne = uint64_t{1} << 32;

// Sample `frame` of `channel` as a float in -1..1.
float SampleAt(const Voice& voice, uint32_t frame, int channel) {
  const uint8_t* block = voice.data->data() + size_t{frame} * voice.format.nBlockAlign;
  // Maps 0 to -1, 128 to 0 and 255 to about 0.992.
  if (voice.format.wBitsPerSample == 8) return (block[channel] - 128) / 128.0f;
  const uint8_t* p = block + channel * 2;
  return static_cast<int16_t>(p[0] | (p[1] << 8)) / 32768.0f;
}

}  // namespace

float GainOfVolume(int32_t hundredthsOfDecibel) {
  if (hundredthsOfDecibel <= DSBVOLUME_MIN) return 0.0f;
  // 2000 hundredths are 20 dB, a factor of ten in amplitude: -2000 gives 0.1 and -600 about 0.5.
  // Positive values are held at unity gain.
  return static_cast<float>(std::pow(10.0, std::min(hundredthsOfDecibel, 0) / 2000.0));
}

Mixer::Mixer(uint32_t outputRate, uint32_t periodFrames)
    : outputRate_(outputRate), periodFrames_(periodFrames) {}

void Mixer::Configure(uint32_t outputRate, uint32_t periodFrames) {
  std::lock_guard lock(mutex_);
  outputRate_ = outputRate;
  periodFrames_ = periodFrames;
}

void Mixer::Add(Voice* voice) {
  std::lock_guard lock(mutex_);
  voices_.push_back(voice);
}

void Mixer::Remove(Voice* voice) {
  std::lock_guard lock(mutex_);
  voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

size_t Mixer::VoiceCount() {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

void Mixer::Mix(int16_t* out, size_t frames) {
  std::lock_guard lock(mutex_);
  sum_.assign(frames * 2, 0.0f);
  for (Voice* voice : voices_) {
    if (voice->playing) MixVoice(*voice, frames);
  }
  // Clipping waits until all voices are summed. The upper bound is just under 1 because 1.0 would
  // scale to 32768, which does not fit in int16_t.
  for (size_t i = 0; i < frames * 2; ++i) {
    out[i] = static_cast<int16_t>(
        std::lround(std::clamp(sum_[i], -1.0f, 32767.0f / 32768.0f) * 32768.0f));
  }
}

void Mixer::MixVoice(Voice& voice, size_t frames) {
  const uint32_t count = voice.Frames();
  if (count == 0) {
    voice.playing = false;
    return;
  }
  const uint32_t rate = voice.frequency != 0 ? voice.frequency : voice.format.nSamplesPerSec;
  // Source frames per output frame in 32.32 fixed point: 22050 Hz into 44100 Hz advances half a
  // frame.
  const uint64_t step = (uint64_t{rate} << 32) / outputRate_;
  const float gain = GainOfVolume(voice.volume);
  // Pan only attenuates the opposite side: 2000 leaves the right at full gain and cuts the left to
  // a tenth.
  const float left = gain * (voice.pan > 0 ? GainOfVolume(-voice.pan) : 1.0f);
  const float right = gain * (voice.pan < 0 ? GainOfVolume(voice.pan) : 1.0f);
  const bool stereo = voice.format.nChannels == 2;
  const uint64_t end = uint64_t{count} << 32;
  for (size_t i = 0; i < frames; ++i) {
    // Linear interpolation towards the next frame (the first again when looping).
    const uint32_t frame = static_cast<uint32_t>(voice.position >> 32);
    const uint32_t next = frame + 1 < count ? frame + 1 : (voice.looping ? 0 : frame);
    const float t = static_cast<float>(voice.position & (kOne - 1)) / static_cast<float>(kOne);
    const auto at = [&](int channel) {
      const float a = SampleAt(voice, frame, channel);
      return a + (SampleAt(voice, next, channel) - a) * t;
    };
    const float l = at(0);
    const float r = stereo ? at(1) : l;
    sum_[2 * i] += l * left;
    sum_[2 * i + 1] += r * right;
    voice.position += step;
    if (voice.position >= end) {
      if (!voice.looping) {
        voice.playing = false;
        voice.position = 0;
        return;
      }
      // Keeps the overshoot so the loop stays in step, and the modulo copes with a step longer
      // than the whole buffer.
      voice.position %= end;
    }
  }
}

namespace {
OutputOpener g_opener = nullptr;
}

void SetOutputOpener(OutputOpener opener) {
  g_opener = opener;
}

std::unique_ptr<AudioOutput> OpenOutput(Mixer& mixer) {
  return g_opener != nullptr ? g_opener(mixer) : OpenSdlOutput(mixer);
}

}  // namespace dsound
