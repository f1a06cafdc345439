#pragma once
// Stand-in for an object riding the water until floats are built.
#include <cstdint>

#include "game/world/UndrawnObject.h"

class KNFloat : public UndrawnObject {
public:
  KNFloat(int32_t floatType, int32_t floatSkinType) {
    type = floatType;
    skinType = floatSkinType;
  }
};
