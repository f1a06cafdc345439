#pragma once
// An audio output that never plays by itself: the test pulls mixed frames when it wants
// them, so play positions move exactly as far as the test says. It can also stand for a
// machine without a sound card.
#include <memory>
#include <vector>

#include "platform/audio/Mixer.h"

namespace platform::testing {

class ManualAudio {
public:
  ManualAudio() {
    instance_ = this;
    dsound::SetOutputOpener(&Open);
  }
  ~ManualAudio() {
    dsound::SetOutputOpener(nullptr);
    instance_ = nullptr;
  }
  ManualAudio(const ManualAudio&) = delete;
  ManualAudio& operator=(const ManualAudio&) = delete;

  // Mixes `frames` stereo frames from the last device created.
  std::vector<int16_t> Pump(size_t frames) {
    std::vector<int16_t> out(frames * 2);
    mixer->Mix(out.data(), frames);
    return out;
  }

  bool available = true;           // false: creating a device fails as without a card
  uint32_t rate = 44100;           // the output rate devices get
  dsound::Mixer* mixer = nullptr;  // of the last device created

private:
  static std::unique_ptr<dsound::AudioOutput> Open(dsound::Mixer& mixer) {
    if (!instance_->available) return nullptr;
    mixer.Configure(instance_->rate, 0);
    instance_->mixer = &mixer;
    return std::make_unique<dsound::AudioOutput>();
  }
  static inline ManualAudio* instance_ = nullptr;
};

}  // namespace platform::testing
