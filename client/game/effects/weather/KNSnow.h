#pragma once
// Snow: two hundred flakes drifting down around the camera's target (in server selection
// in front of the fixed eye), fading in with their height above the ground, and the snow
// sound looping while it is on. The scene switches it with `enabled`.
#include <cstdint>

#include "game/effects/EffectDraw.h"
#include "game/effects/KNEffect.h"

inline constexpr int kSnowFlakes = 200;

class KNSnow : public KNEffect {
public:
  explicit KNSnow(float size);

  int FrameMove(uint32_t time) override;
  int Render() override;

  float flakes[kSnowFlakes][3] = {};  // world positions
  float speeds[kSnowFlakes] = {};
  float flakeHalfSize = 0;
  EffectVertex quad[4];
  uint32_t lastTime = 0;

private:
  void FaceCamera(const D3DMATRIX& view);
};

// The grey of a flake at `above` units over the landing height: 0 below it, 170 above 7,
// else 24 per unit.
uint8_t FlakeGrey(float above);
