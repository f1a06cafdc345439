#pragma once
// The effect fixture with what the sequences read: a device that has measured 60 frames a
// second, the sounds asked for (with the server time of each), and helpers that step the
// effect layer and sort what it holds. No sequence outlives a test.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "../EffectFixture.h"
#include "game/core/sound/SoundManager.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/billboards/KNEffectBillBoard3.h"
#include "game/effects/decals/KNShade.h"
#include "game/effects/sequences/FxSequence.h"

namespace effect_testing {

// Records the sounds asked for; has none to play.
class AskedSounds final : public SoundManager {
public:
  CSound* GetSound(int index) override {
    asked.emplace_back(index, g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0);
    return nullptr;
  }
  std::vector<std::pair<int, uint32_t>> asked;  // sound, server time
};

class FxSequenceFixture : public EffectFixture {
protected:
  void SetUp() override {
    EffectFixture::SetUp();
    device->measuredFrameRate = 60;
    g_SoundManager = &sounds;
  }
  void TearDown() override {
    g_SoundManager = nullptr;
    EffectFixture::TearDown();
    EXPECT_EQ(g_FxSequenceCount, 0) << "every sequence goes with its scene";
  }

  // One frame: the sequences and their pieces step at the clock, then the purge. The plain
  // effects they made are left unstepped, so they stay to be counted.
  void Frame() {
    for (TreeNode* n : Layer())
      if (n->Removed == 0 && !IsPlainEffect(n)) n->FrameMove(timer.GetServerTime());
    objects->PurgeRemovedNodes();
  }
  static bool IsPlainEffect(const TreeNode* n) {
    return dynamic_cast<const KNEffectBillBoard*>(n) != nullptr || dynamic_cast<const KNEffectBillBoard2*>(n) != nullptr ||
           dynamic_cast<const KNShade*>(n) != nullptr || dynamic_cast<const KNEffectBillBoard3*>(n) != nullptr;
  }
  // Frames every `ms` until `total` ms have passed.
  void RunFor(int total, int ms = 5) {
    for (int t = 0; t < total; t += ms) {
      Step(ms);
      Frame();
    }
  }
  template <class T>
  std::vector<T*> Live() const {
    std::vector<T*> found;
    for (TreeNode* n : Layer())
      if (auto* e = dynamic_cast<T*>(n); e != nullptr && e->Removed == 0) found.push_back(e);
    return found;
  }
  // The plain effects of the layer (billboards, flat billboards, decals), newest first.
  size_t PieceCount() const {
    return Live<KNEffectBillBoard>().size() + Live<KNEffectBillBoard2>().size() + Live<KNShade>().size();
  }

  AskedSounds sounds;
};

}  // namespace effect_testing
