#pragma once
// Rings of judgement turning on the ground (two or three, by kind), most kinds with a
// turning mesh. The effect keeps two of its rings and ends them when it goes.
#include <cstdint>

#include "game/effects/EffectLink.h"
#include "game/effects/skills/KNSkillTimer.h"

class KNEffectBillBoard2;

class KNSkillJudgement : public KNSkillTimer {
public:
  // Kinds 1..8 have their own look; any other kind looks like kind 0. `ringScale` sizes
  // kinds 7 and 8.
  KNSkillJudgement(const float position[3], int32_t kind, float ringScale);
  // Ends the kept rings that are still there.
  ~KNSkillJudgement() override;

  EffectLink<KNEffectBillBoard2> firstRing;
  EffectLink<KNEffectBillBoard2> secondRing;

private:
  void BuildFixedRings(const float p[3]);
  void BuildRings(const float p[3], float ringScale);
};
