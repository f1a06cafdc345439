#pragma once
// Stand-in for the town portal's column until the skill effects land: it keeps its place
// and kind, draws nothing and ends after its second.
#include <cstdint>

#include "game/effects/KNEffect.h"
#include "game/effects/KNEffectLevelUp.h"

class KNSkillTownPortal : public KNEffect {
public:
  // Kind 2 is the blue column of a special arrival, 3 a monster's, others a player's.
  KNSkillTownPortal(const float position[3], int32_t portalKind) : start(EffectClock()), kind(portalKind) {
    x = position[0], height = position[1], z = position[2];
  }

  int FrameMove(uint32_t) override { return RunLifeTimer(*this, start, life); }
  int Render() override { return 1; }

  uint32_t start = 0;
  uint32_t life = 1000;  // ms
  int32_t kind = 0;
};
