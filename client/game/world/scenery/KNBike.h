#pragma once
// A prop that swings back and forth by up to 3 units along the axis it faces, creaking
// when it passes the followed character.
#include "game/world/KNObject.h"

class KNBike : public KNObject {
public:
  int FrameMove(uint32_t time) override;
  void SetPositionAlias(float px, float pheight, float pz) override;

  float baseX = 0, baseZ = 0;  // the rest position
};
