#pragma once
// Stand-in for a ship until ships are built: its hull and the two scales the loader sets.
#include <cstdint>

#include "game/world/UndrawnObject.h"

class KNShip : public UndrawnObject {
public:
  KNShip(int32_t shipType, int32_t shipSkinType, int32_t hullNumber) : hull(hullNumber) {
    type = shipType;
    skinType = shipSkinType;
  }

  int32_t hull = 0;
  float sizeScales[2] = {1.0f, 1.0f};
};
