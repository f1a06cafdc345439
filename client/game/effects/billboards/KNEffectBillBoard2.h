#pragma once
// A quad lying in the ground plane, spinning about the vertical axis, with its own colour
// curves: rings and marks on the ground. Endless additive rings shimmer out of step.
#include <cstdint>

#include "game/effects/EffectDraw.h"
#include "game/effects/KNEffect.h"

class KNEffectBillBoard2 : public KNEffect {
public:
  KNEffectBillBoard2(int32_t texture, int32_t lifeMs, float sizeX, float sizeY, float sizeZ, float growthPerMs,
                     int32_t spinPeriodMs);

  int FrameMove(uint32_t now) override;
  int Render() override;
  virtual void SetColor(uint32_t argb);
  virtual void SetLifeTime(int32_t ms) { life = ms; }

  EffectVertex vertices[4];
  float size[3] = {};
  float growth = 0;  // size added per ms of age, on every axis
  int32_t life = 0;  // ms; 0 = endless
  uint32_t start = 0;
  int32_t spinPeriod = 0;  // ms per turn; negative turns the other way; 0 = no spin
  int32_t texture = 0;
  float spinAngle = 0;
  int32_t colourCurve = 1;
  float heightOffset = 0;  // above the followed node
  float progress = 0;
  int32_t channels[4] = {255, 255, 255, 255};
  int32_t drawWhenFaint = 0;
};
