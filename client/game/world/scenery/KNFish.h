#pragma once
// A fish: swims one of three closed paths around the point it was placed at, turned along
// its way. The constructor draws its random numbers in the fish's own order, so the
// loader's scatter sees the same sequence.
#include <cstdint>

#include "game/world/scenery/SceneryModel.h"

class KNFish : public SkinnedScenery {
public:
  KNFish(int32_t fishType, int32_t kind);

  int FrameMove(uint32_t time) override;
  int Render() override;
  int InitObject() override;
  void SetPositionAlias(float px, float pheight, float pz) override;

  // The phase offset (ms) that keeps fish of one school out of step.
  int32_t PhaseOffset() const;

  int32_t fishKind = 0;
  int32_t pathVariant = 0;  // 0..2
  float waveRate = 0, swingRadius = 0;
  float anchorX = 0, anchorHeight = 0, anchorZ = 0;
  uint32_t startTime = 0;
  uint32_t serial = 0;  // 0..99, fixed for the fish's life
};
