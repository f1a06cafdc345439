#pragma once
// Stand-in for a house until houses are built: the kind the field-object loader gives it.
#include <cstdint>

#include "game/world/UndrawnObject.h"

class KNHouse : public UndrawnObject {
public:
  KNHouse() { areaCulled = 0; }

  int32_t houseKind = 0;  // 0..11: which roofs, doors and smoke the house has
};
