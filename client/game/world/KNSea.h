#pragma once
// Stand-in for a sea until the world subsystem's water lands: what the terrain's water
// query reads of it (rectangle, level in `height`, wave clock) and what the field-object
// loader sets, under the sea's names.
#include <cstdint>

#include "game/world/UndrawnObject.h"

class KNSea : public UndrawnObject {
public:
  int32_t waterRect[4] = {};  // left, top, right, bottom (x left to right, z top to bottom)
  uint32_t waveClock = 0;     // server time of the last frame step
  int32_t seaIndex[2] = {-1, -1};
  int32_t blendFlag = 1;  // 1: the waves move the surface
};
