#pragma once
// A gun of the field: it recoils away from its aim and fires a flash, a scorch on the
// ground and a puff of smoke when the field scene asks it to.
#include <cstdint>

#include "game/world/items/KNItem.h"

class KNCannon : public KNItem {
public:
  KNCannon() { type = 1607; }

  int FrameMove(uint32_t time) override;
  void SetPosition(float px, float pheight, float pz) override;
  void SetAngle(float a, float yaw, float c) override;

  float baseX = 0, baseZ = 0;  // the rest position
  uint32_t lastShotTime = 0;
  float aimSin = 0, aimCos = 0;  // of (yaw - pi/2)
  float muzzleHeight = 1.9f;
  float muzzleDistance = 1.0f;
  uint8_t reserved2 = 0;
  uint8_t fireOnce = 0;  // fire at the next frame that allows it

private:
  void Fire();
};
