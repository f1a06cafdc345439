#pragma once
// Stand-in for ground foliage until it is built: the kind and swaying motion it was given.
#include <cstdint>

#include "game/world/UndrawnObject.h"

class KNLeaf : public UndrawnObject {
public:
  KNLeaf(int32_t leafType, int32_t leafSkinType, int32_t kind, int32_t motionIndex)
      : leafKind(kind), motion(motionIndex) {
    type = leafType;
    skinType = leafSkinType;
  }

  int32_t leafKind = 0;
  int32_t motion = 0;
};
