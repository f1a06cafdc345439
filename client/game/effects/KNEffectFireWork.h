#pragma once
// Stand-in for the firework effect until the effects subsystem lands.
#include "game/core/scene/TreeNode.h"

class KNEffectFireWork : public TreeNode {
public:
  // The effect ignores its arguments.
  KNEffectFireWork(const float position[3], int kind) : x(position[0]), y(position[1]),
                                                        z(position[2]) { (void)kind; }
  float x, y, z;
};
