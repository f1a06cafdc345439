#pragma once
// A ribbon of a projectile that shoots out from the caster to the target, then narrows or
// fades. The beam drives a ribbon billboard it creates on its first due update.
#include <cstdint>

#include "game/effects/KNEffect.h"

class KNEffectBillBoard3;

class FxBeam : public KNEffect {
public:
  FxBeam() = default;
  FxBeam(const FxBeam&) = delete;
  FxBeam& operator=(const FxBeam&) = delete;

  int FrameMove(uint32_t now) override;

  // The ribbon is endless while the beam drives it, so it cannot end under the beam (when
  // the server clock steps back, say); once the beam ends, the ribbon is given its last
  // 200 ms and forgotten.
  KNEffectBillBoard3* ribbon = nullptr;
  float start[3] = {};
  float end[3] = {};
  uint32_t colour = 0;  // RGB, alpha bits clear
  float halfWidth = 0;
  int32_t growTime = 1, fadeTime = 1;  // ms, at least 1
  uint8_t colourFade = 0;  // 1: the colour fades; 0: the ribbon narrows
  uint32_t startTime = 0;  // server time
  uint8_t finished = 0;

private:
  void CreateRibbon();
  void Finish();
};
