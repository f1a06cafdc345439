#pragma once
// Stand-in for the firework effect until the effects subsystem lands.
#include "game/effects/KNEffect.h"

class KNEffectFireWork : public KNEffect {
public:
  // The effect ignores its arguments; the stand-in keeps the place for its callers' tests.
  KNEffectFireWork(const float position[3], int kind) {
    x = position[0], height = position[1], z = position[2];
    (void)kind;
  }
};
