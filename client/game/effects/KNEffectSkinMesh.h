#pragma once
// Stand-in for the skinned-model effect (a moving copy of a body) until the effects that
// carry characters land: it keeps what its creators set, draws nothing and ends after its
// travel time.
#include <cstdint>

#include "game/effects/KNEffect.h"
#include "game/effects/KNEffectLevelUp.h"

class KNEffectSkinMesh : public KNEffect {
public:
  // A body of `kind` skin moving from `from` to `to`, following `followed` (may be null).
  KNEffectSkinMesh(int32_t skin, const float from[3], const float to[3], int32_t effectKind, TreeNode* followed)
      : skinKind(skin), start(EffectClock()), kind(effectKind) {
    Target = followed;
    for (int i = 0; i < 3; ++i) startPosition[i] = from[i], targetPosition[i] = to[i];
    x = from[0], height = from[1], z = from[2];
  }

  int FrameMove(uint32_t) override { return RunLifeTimer(*this, start, travelTime); }
  int Render() override { return 1; }
  // Builds the models from the appearance (argument: the class-4-or-8 look flag).
  int CreateModels(int32_t flag) { return classFlag = flag, 1; }

  int32_t skinKind = 0;
  uint16_t appearance[16] = {};
  int32_t secondSkinKind = -1;  // -1: no second model (the rider of a mount)
  uint16_t secondAppearance[16] = {};
  float scaleFactors[3] = {1.0f, 1.0f, 1.0f};
  float bodyScale = 1.0f;
  int32_t classFlag = 0;
  uint32_t start = 0;
  uint32_t travelTime = 0;  // ms
  int32_t motion = 0, secondMotion = 0;  // animation of the body and of the rider
  float phase = 0, yaw = 0;
  float startPosition[3] = {}, targetPosition[3] = {};
  int32_t kind = 0;
};
