#pragma once
// Stand-in for the water-drop emitter until it is built: its world point, drawing nothing.
#include "game/effects/KNEffect.h"

class KNDrop : public KNEffect {
public:
  KNDrop(float dropX, float dropZ) {
    x = dropX;
    z = dropZ;
  }

  int Render() override { return 1; }
};
