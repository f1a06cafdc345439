#pragma once
// An expanding ring of fire: every ring interval, eight flames a little further out, only
// where the player can see them.
#include <cstdint>

#include "game/effects/KNEffect.h"

class KNSkillExplosion2 : public KNEffect {
public:
  // Kinds 0..2 pick the flames (any other kind makes none). At a fraction t of its life a
  // ring stands t x `radiusScale` out along the axes, the diagonals further.
  KNSkillExplosion2(const float position[3], int32_t kind, int32_t ringIntervalMs, uint32_t argb,
                    float radiusScale);

  int FrameMove(uint32_t now) override;

  uint32_t start = 0;
  uint32_t life = 800;  // ms
  uint32_t lastRingTime = 0;
  uint32_t ringInterval = 0;  // ms
  uint32_t colour = 0;
  int32_t kind = 0;
  float radiusScale = 0;

private:
  void SpawnRing(float t);
};
