#pragma once
// Stand-in for a character's shield bubble until the skill effects are built: it keeps
// its mode, colour and flash state and draws nothing.
#include <cstdint>

#include "game/effects/KNEffect.h"

class KNSkillMagicShield : public KNEffect {
public:
  // A shield of look `shieldMode` (0..4) following `owner`, placed at the owner.
  KNSkillMagicShield(int32_t shieldMode, TreeNode* owner, float px, float pheight, float pz)
      : start(EffectClock()), mode(shieldMode) {
    Target = owner;
    x = px, height = pheight, z = pz;
  }

  int Render() override { return 1; }
  // Starts a flash; the argument is not used.
  void Trigger(int32_t) { start = EffectClock(), active = 1; }
  virtual void SetColor(uint32_t argb) {
    channels[0] = static_cast<int32_t>(argb >> 24),
    channels[1] = static_cast<int32_t>((argb >> 16) & 0xFF);
    channels[2] = static_cast<int32_t>((argb >> 8) & 0xFF),
    channels[3] = static_cast<int32_t>(argb & 0xFF);
  }

  int32_t channels[4] = {255, 255, 255, 255};  // A, R, G, B
  float shieldScale = 1.0f;
  uint32_t start = 0;
  uint32_t duration = 1000;  // ms of one flash
  int32_t active = 0;
  int32_t mode = 0;
  float heightOffset = 0;
};
