#pragma once
// Stand-in for the ground item until it lands: the item it shows, which the player's
// pick-up request names.
#include "game/core/data/ItemData.h"
#include "game/world/KNObject.h"

class KNItem : public KNObject {
public:
  ItemData itemData;  // item number 1..6499 (0 none) and its effect pairs
};
