#pragma once
// A particle emitter: its constructor puts a burst of billboards into the effect layer,
// which then live on their own; the emitter only keeps time and ends after its life.
#include <cstdint>

#include "game/effects/KNEffect.h"

class KNEffectParticle : public KNEffect {
public:
  // `kind` 0..5 picks the particles' motion; the eleventh argument is not used. Kind 4
  // shoots the particles along `axis` within a cone, for `lifeMs` each.
  KNEffectParticle(float x, float y, float z, int32_t kind, int32_t count, float sizeStep, uint32_t argb,
                   int32_t randomColours, int32_t texture, float spread, int32_t, float axisX, float axisY,
                   float axisZ, uint32_t lifeMs);

  int FrameMove(uint32_t now) override;
  // The base rule, with the scale set to 5.
  int IsVisible() override;

  uint32_t start = 0;
  uint32_t life = 0;  // ms; 0 = endless
  int32_t kind = 0;
};
