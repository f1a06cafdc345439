#pragma once
// Rain: fifty drops falling in a box around the camera's target, each landing with a small
// splash where the ground is open to the sky, and the rain sound looping while it is on.
// The scene switches it with `enabled`.
#include <cstdint>

#include "game/effects/EffectDraw.h"
#include "game/effects/KNEffect.h"

inline constexpr int kRainDrops = 50;

class KNRain : public KNEffect {
public:
  KNRain();

  int FrameMove(uint32_t time) override;
  int Render() override;

  float drops[kRainDrops][3] = {};  // x and z are offsets from the centre, y a height
  float speeds[kRainDrops] = {};
  EffectVertex quad[4];
  uint32_t lastTime = 0;

private:
  void Splash(float atX, float atZ) const;
  void FaceCamera(const D3DMATRIX& view);
};
