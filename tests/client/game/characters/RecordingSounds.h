#pragma once
#include <memory>
#include <set>
#include <vector>

#include "game/core/sound/CSound.h"
#include "game/core/sound/SoundManager.h"

namespace character_testing {

// Hands out one sound per number, notes each start, and lets a test mark numbers playing.
class Sounds final : public SoundManager {
public:
  class Sound final : public CSound {
  public:
    Sound(Sounds& owner, int number) : owner_(owner), number_(number) {}
    HRESULT Play(uint32_t) override {
      owner_.started.push_back(number_);
      return 0;
    }
    int IsPlaying() override { return owner_.playing.count(number_) != 0 ? 1 : 0; }

  private:
    Sounds& owner_;
    int number_;
  };
  CSound* GetSound(int index) override {
    if (index <= 0 || index >= 512) return nullptr;
    sounds_.emplace_back(std::make_unique<Sound>(*this, index));
    return sounds_.back().get();
  }
  std::vector<int> started;
  std::set<int> playing;

private:
  std::vector<std::unique_ptr<Sound>> sounds_;
};

}  // namespace character_testing
