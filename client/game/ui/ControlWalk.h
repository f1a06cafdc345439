#pragma once
// The order every container walk uses: a control, then its subtree depth-first with the
// children in list order; removed and hidden controls are skipped with their subtrees.
#include "game/ui/SControl.h"

inline bool IsShownControl(const TreeNode* node) {
  const auto* control = dynamic_cast<const SControl*>(node);
  return control != nullptr && node->Removed == 0 && control->visible != 0;
}

// Calls visit(control) for `top` and every shown control below it until visit returns
// true; returns that control, or null.
template <class Visit>
SControl* FindInShownTree(SControl* top, Visit&& visit) {
  if (!IsShownControl(top)) return nullptr;
  if (visit(top)) return top;
  for (TreeNode* child = top->FirstChild; child != nullptr; child = child->NextSibling) {
    if (!IsShownControl(child)) continue;
    if (SControl* found = FindInShownTree(static_cast<SControl*>(child), visit)) return found;
  }
  return nullptr;
}
