#pragma once
// A column of light with sparkles spiralling down around it, in one of five colours.
#include "game/effects/skills/KNSkillTimer.h"

class KNSkillHaste : public KNSkillTimer {
public:
  // Kinds 0..4 pick the colour; any other kind looks like kind 0.
  KNSkillHaste(const float position[3], int32_t kind);
};
