#pragma once
// A control's place on the screen: its own offset plus every parent's.
#include "game/ui/SControl.h"

inline float ScreenLeft(const SControl* control) {
  float x = 0;
  for (const TreeNode* n = control; n != nullptr; n = n->Parent)
    if (const auto* c = dynamic_cast<const SControl*>(n)) x += c->x;
  return x;
}
inline float ScreenTop(const SControl* control) {
  float y = 0;
  for (const TreeNode* n = control; n != nullptr; n = n->Parent)
    if (const auto* c = dynamic_cast<const SControl*>(n)) y += c->y;
  return y;
}
