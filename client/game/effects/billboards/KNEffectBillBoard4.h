#pragma once
// A quad in screen pixels that grows from its centre and may drift over its life: the
// field scene's flashes over the screen.
#include <cstdint>

#include "game/effects/EffectDraw.h"
#include "game/effects/KNEffect.h"

class KNEffectBillBoard4 : public KNEffect {
public:
  // Width and height are reference pixels scaled by the UI scale; the two trailing values
  // are not used (one frame of 80 ms).
  KNEffectBillBoard4(int32_t texture, int32_t lifeMs, float width, float height, float growth, int32_t, int32_t);

  int FrameMove(uint32_t now) override;
  int Render() override;
  virtual void SetColor(uint32_t argb);

  ScreenEffectVertex vertices[4] = {};
  float width = 0, height = 0;  // pixels
  int32_t life = 0;
  uint32_t start = 0;
  int32_t colourCurve = 1;
  float growthX = 0, growthY = 0;
  int32_t texture = 0;
  float progress = 0;
  int32_t frame = 0;
  int32_t frameCount = 1;
  int32_t frameDuration = 80;
  float driftX = 0, driftY = 0;  // pixels moved by the end of the life
  int32_t channels[4] = {255, 255, 255, 255};
  float centreX = 0, centreY = 0;  // set by the creator
};
