#pragma once
// Stand-in for the effect base until the effects subsystem lands: the fields every effect
// has and its creators set. An effect lives in the scene's effect layer; its TreeNode
// Target is the node it follows, and Removed ends it.
#include <cstdint>

#include "game/core/scene/TreeNode.h"

class KNEffect : public TreeNode {
public:
  KNEffect() { Tag = -1; }

  int32_t enabled = 1;  // the owner's wish to show it
  int32_t visible = 1;  // result of the last visibility test
  float world[16] = {};
  int32_t additiveBlend = 0;  // 1 additive, 0 alpha blending
  float scale = 1.0f;
  float x = 0, height = 0, z = 0;
};
