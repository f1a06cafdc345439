#pragma once
// The flash of a bash: one spark on its first visible update, and an expanding ring of
// fire once it has ended and is purged from its own scene.
#include <cstdint>

#include "game/effects/KNEffect.h"

class KNSkillBash : public KNEffect {
public:
  // The integer is not used.
  KNSkillBash(const float position[3], int32_t);
  // Leaves the ring of fire, only when the purge of its own live scene deletes it.
  ~KNSkillBash() override;

  int FrameMove(uint32_t now) override;

  uint32_t start = 0;
  uint32_t duration = 125;  // ms
  uint32_t lastSparkTime = 0;
};
