#pragma once
// Stand-in for the judgement strike effect until the skill effects land: it keeps its
// place, kind and scale and draws nothing.
#include <cstdint>

#include "game/effects/KNEffect.h"

class KNSkillJudgement : public KNEffect {
public:
  KNSkillJudgement(const float position[3], int32_t kind, float ringScale);

  float Position[3] = {};
  int32_t Kind = 0;
  float RingScale = 0;
};
