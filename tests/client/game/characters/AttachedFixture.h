#pragma once
// A caster standing in the field scene as its local player (with a body model), sounds
// noted, the option switches off, and the attached-effect pass run on the server clock.
#include <cstdlib>
#include <vector>

#include "CharacterFixture.h"
#include "RecordingSounds.h"
#include "game/core/sound/SoundManager.h"
#include "game/effects/KNEffect.h"
#include "game/effects/sequences/FxSequence.h"
#include "game/effects/sequences/FxSequenceDef.h"
#include "game/windows/options/OptionGlobals.h"

namespace character_testing {

// Makes an effect in the fixture's effect layer; a fixture without one is broken.
template <class T, class... Args>
T* MakeEffect(Args&&... args) {
  T* effect = CreateEffect<T>(static_cast<Args&&>(args)...);
  if (effect == nullptr) std::abort();
  return effect;
}

class AttachedFixture : public CharacterFixture {
protected:
  void SetUp() override {
    CharacterFixture::SetUp();
    g_SoundManager = &sounds;
    g_HideEffects = g_HideSkillEffects = g_HideSkillEffects2 = 0;
    caster = StandingHuman(7, 10.5f, 10.5f);
    scene->Player = caster;
  }
  void TearDown() override {
    g_HideEffects = g_HideSkillEffects = g_HideSkillEffects2 = 0;
    g_SoundManager = nullptr;
    CharacterFixture::TearDown();
  }
  uint32_t Now() const { return g_TimerManager->GetServerTime(); }
  void Pass(KNHuman* h = nullptr) { (h != nullptr ? h : caster)->UpdateAttachedEffects(Now()); }
  // Ends what was marked removed, as the object manager does after a frame.
  void Purge() { objects->PurgeRemovedNodes(); }
  size_t LayerSize() const {
    size_t n = 0;
    for (TreeNode* node = scene->EffectGroup->FirstChild; node != nullptr; node = node->NextSibling) ++n;
    return n;
  }
  // The ids of the live sequences, newest first.
  std::vector<int> SequenceIds() const {
    std::vector<int> ids;
    for (TreeNode* n = scene->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling) {
      const auto* sequence = dynamic_cast<const FxSequence*>(n);
      if (sequence == nullptr || n->Removed != 0) continue;
      for (int id = 0; id < kFxSequenceDefCount; ++id)
        if (g_FxSequenceDefs[id].steps == sequence->definition.steps) {
          ids.push_back(id);
          break;
        }
    }
    return ids;
  }

  Sounds sounds;
  KNHuman* caster = nullptr;
};

}  // namespace character_testing
