#pragma once
// A small flying creature: flutters along one of four looping paths around the point it was
// placed at, or around the character it accompanies (its `Target`). The constructor draws
// its random numbers in the creature's own order, so the loader's scatter sees the same
// sequence. A character keeps links to the ones that accompany it.
#include <cstdint>

#include "game/effects/EffectLink.h"
#include "game/world/scenery/SceneryModel.h"

class KNButterFly : public SkinnedScenery, public LinkTarget {
public:
  KNButterFly(int32_t flyType, int32_t kind, KNObject* owner);

  int FrameMove(uint32_t time) override;
  int Render() override;
  int InitObject() override;
  void SetPositionAlias(float px, float pheight, float pz) override;

  int32_t pathVariant = 0;  // 0..3
  int32_t flyKind = 0;      // 0..3: model size, frame time and blending
  float waveRate = 0, bobAmplitude = 0, swingRadius = 0;
  float anchorX = 0, anchorHeight = 0, anchorZ = 0;
  uint32_t startTime = 0;  // server time of the last placement

private:
  // The new position on the path at `now`; false for an unknown path.
  bool PathPoint(uint32_t now, float out[3]);

  uint32_t modelPhase_ = 0;  // the phase already added to the model's clock
};
