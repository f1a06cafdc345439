#pragma once
// A dripping-water spot of the field-object files: ten drops fall above a point and, when
// they reach the ground, one in five makes a small splash ring. Spots far from the camera
// freeze their drops until it comes near.
#include <cstdint>

#include "game/effects/EffectDraw.h"
#include "game/effects/KNEffect.h"

class KNDrop : public KNEffect {
public:
  static constexpr int kDrops = 10;

  KNDrop(float x, float z);

  int FrameMove(uint32_t now) override;
  int Render() override;
  // Whether the spot is close enough to animate and draw: always outside the field scene
  // and for areas among the four nearest shown ones; else within min(45, view range) of
  // the camera eye (never without a render device, object manager or camera).
  static bool IsNearCamera(int32_t areaId, float pointX, float pointZ);

  float sourceX = 0, sourceZ = 0;
  uint32_t lastUpdate = 0;
  float speeds[kDrops] = {};
  float drops[kDrops][3] = {};  // x, height, z
  EffectVertex quad[4];

private:
  void Splash(const float drop[3]) const;
};
