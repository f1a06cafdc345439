#pragma once
// Stand-in for the swinging prop until ambient props are built: its rest position.
#include "game/world/UndrawnObject.h"

class KNBike : public UndrawnObject {
public:
  void SetPositionAlias(float px, float pheight, float pz) override {
    baseX = px, baseZ = pz;
    SetPosition(px, pheight, pz);
  }

  float baseX = 0, baseZ = 0;
};
