#pragma once
// Stand-in for a sea until the world subsystem's water lands: what the terrain's water
// query reads of it (rectangle, level in `height`, wave clock), under the sea's names.
#include <cstdint>

#include "game/world/KNObject.h"

class KNSea : public KNObject {
public:
  int32_t waterRect[4] = {};  // left, top, right, bottom (x left to right, z top to bottom)
  uint32_t waveClock = 0;     // server time of the last frame step
};
