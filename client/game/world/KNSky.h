#pragma once
// Stand-ins for the sky and the sun objects that scenes hold: the sky keeps the state the
// render device reads for its clear colour until the sky dome is built.
#include <cstdint>

#include "game/core/scene/TreeNode.h"

class KNSky : public TreeNode {
public:
  // 0..3 a steady sky, 10..13 a change toward the state mod 10; the state is taken as given.
  void SetSkyState(int32_t state, uint32_t startTime, int32_t fromState);

  int32_t skyState = 0;
  uint8_t stateWasSet = 0;
  int32_t targetTexture = 67;  // effect texture of the state a change moves toward
};

class KNSun : public TreeNode {};
