#pragma once
// A node that holds the place of a firework burst in the scene: it never moves, never
// draws and never ends itself; it goes with the tree that holds it. A character makes one
// above itself for motion code 100, the scene a grid of them in the festival field.
#include "game/core/scene/TreeNode.h"

class KNEffectFireWork : public TreeNode {
public:
  // Both arguments are ignored.
  KNEffectFireWork(const float position[3], int kind);

  int FrameMove(uint32_t now) override;
  int Render() override;
};
