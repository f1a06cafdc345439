#pragma once
// A ribbon between two world points drawn as two crossed quads, one upright and one flat;
// it can fade over its life and shrink towards its first point. Sparks, projectiles and
// level-up effects use it.
#include <cstdint>

#include "game/effects/EffectDraw.h"
#include "game/effects/KNEffect.h"

class KNEffectBillBoard3 : public KNEffect {
public:
  // The size is not kept; `halfWidth` is the ribbon's half width.
  KNEffectBillBoard3(float x1, float y1, float z1, float x2, float y2, float z2, int32_t texture, uint32_t argb,
                     uint32_t lifeMs, float size, float halfWidth);

  int FrameMove(uint32_t now) override;
  int Render() override;
  virtual void SetColor(uint32_t argb);
  // Rebuilds both quads between two new points with the stored half width.
  void SetEndpoints(float x1, float y1, float z1, float x2, float y2, float z2);

  uint32_t start = 0;
  uint32_t life = 0;  // ms; 0 = endless
  EffectVertex quadA[4] = {};  // upright
  EffectVertex quadB[4] = {};  // flat
  float halfWidth = 0;
  int32_t texture = 0;
  int32_t channels[4] = {};
  int32_t fade = 0;         // 1: the colour follows sin(pi t) over the life
  uint32_t shrinkStart = 0;  // non-zero: from then on the tail closes in on the first point
};
