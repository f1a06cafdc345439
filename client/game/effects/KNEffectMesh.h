#pragma once
// Stand-in for a mesh effect until mesh effects are built: what its creators set (mesh,
// colour, angle, life, scales, modes), drawing nothing.
#include <cstdint>

#include "game/effects/KNEffect.h"

class KNEffectMesh : public KNEffect {
public:
  KNEffectMesh(int32_t meshNumber, uint32_t argb, int32_t parameter, float meshAngle)
      : mesh(meshNumber), colour(argb), param(parameter), yaw(meshAngle), startTime(EffectClock()) {}

  int Render() override { return 1; }

  int32_t mesh = 0;
  uint32_t colour = 0;
  int32_t param = 0;
  float yaw = 0, pitch = 0;
  uint32_t startTime = 0;
  int32_t texture = 0;
  int32_t lifeTime = 1000;  // ms
  int32_t cycleTime = 0;
  float scaleH = 1.0f, scaleV = 1.0f;
  uint8_t modeBytes[2] = {};  // 1: time-based animation and texture scrolling
  uint8_t renderFlag = 0;
};
