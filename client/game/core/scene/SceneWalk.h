#pragma once
// The depth-first walk every tree operation uses: pre-order from a root (the root
// itself first), following the links as they are at each step, so a node added ahead of
// the walk is visited and one added behind it is not.
#include "game/core/scene/TreeNode.h"

enum class WalkStep { Enter, Skip, Stop };  // enter the children, skip them, end the walk

template <class Visit>
void WalkTree(TreeNode* root, Visit&& visit) {
  for (TreeNode* node = root; node != nullptr;) {
    const WalkStep step = visit(node);
    if (step == WalkStep::Stop) return;
    if (step == WalkStep::Enter && node->FirstChild != nullptr)
      node = node->FirstChild;
    else
      node = NextSkippingChildren(node, root);
  }
}
