#pragma once
// The sound manager over a hand-driven mixer (no sound card needed), as the sound tests
// run it, inside the scratch game folder.
#include <memory>

#include "GameFolder.h"
#include "game/core/sound/SoundManager.h"
#include "platform/testing/ManualAudio.h"

namespace fuzz {

struct SoundDevice {
  SoundDevice() {
    EnterGameFolder();
    sounds = std::make_unique<SoundManager>();
    // Any window will do for the mixer's cooperative level.
    sounds->Init(reinterpret_cast<platform::WindowHandle>(this));
  }
  ~SoundDevice() { sounds.reset(); }

  platform::testing::ManualAudio audio;
  std::unique_ptr<SoundManager> sounds;
};

}  // namespace fuzz
