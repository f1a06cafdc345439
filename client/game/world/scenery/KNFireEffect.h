#pragma once
// A short stream of fire puffs flying from a point to a target character: twenty puffs
// over the flight, alternating two textures, after which the stream removes itself.
// Without a target it stays inert until its parent goes.
#include <cstdint>

#include "game/core/scene/TreeNode.h"

class KNObject;

class KNFireEffect : public TreeNode {
public:
  KNFireEffect(float startX, float startHeight, float startZ, KNObject* target);

  int FrameMove(uint32_t time) override;
  int Render() override { return 1; }

  float startPoint[3] = {};
  float targetPoint[3] = {};
  float flightDirection[3] = {};  // unit vector from start to target
  uint32_t startTime = 0;
  uint32_t flightTime = 0;  // ms, at most 2500
  int32_t puffCount = 0;
  int32_t puffTexture = 42;
  float flightDistance = 0;
};
