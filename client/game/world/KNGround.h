#pragma once
// Stand-in for a terrain field until the world subsystem lands: what the scene's edge
// check reads and calls.
#include <cstdint>

#include "game/core/scene/TreeNode.h"

class KNGround : public TreeNode {
public:
  // Neighbour slots: toward x - 1, x + 1, y - 1, y + 1.
  enum { kWest = 0, kEast = 1, kSouth = 2, kNorth = 3 };

  void BuildMinimap() { ++minimapBuilds; }

  int32_t fieldX = 0, fieldY = 0;
  float originX = 0, originZ = 0;
  KNGround* neighbours[4] = {};
  int32_t minimapBuilds = 0;
};
