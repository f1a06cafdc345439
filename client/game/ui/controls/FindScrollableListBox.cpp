/*
 * Searches a control tree for list boxes that can scroll, adding up child positions on the way
 * down so that each rectangle is tested in the same coordinates as the point. The caller must set
 * both slots of out beforehand, since they are written only on a find.
 */
#include "game/ui/controls/FindScrollableListBox.h"

#include "game/ui/controls/SListBox.h"

namespace {

bool Scrollable(const SListBox& list) {
  return list.scrollBar != nullptr && list.scrollBar->visible != 0 &&
         list.rowCount > list.visibleRows;
}

}  // namespace

void FindScrollableListBoxAt(SControl* top, float px, float originX, float originY, float py,
                             int inFlagged, int flagHits, SListBox* out[2]) {
  if (top == nullptr) return;
  for (TreeNode* node = top->FirstChild; node != nullptr; node = node->NextSibling) {
    auto* child = dynamic_cast<SControl*>(node);
    // Skipping a child skips its whole subtree.
    if (child == nullptr || child->Removed || child->visible == 0) continue;
    const float left = originX + child->x, topEdge = originY + child->y;
    const bool hit = px >= left && py >= topEdge && px < left + child->width &&
                     py < topEdge + child->height;
    if (auto* list = dynamic_cast<SListBox*>(child); list != nullptr && Scrollable(*list)) {
      if (hit)
        out[0] = list;
      else if (inFlagged)
        out[1] = list;
    }
    // Since 0 is passed for flagHits, only direct children of the first top can raise the flag;
    // everything below them inherits it.
    FindScrollableListBoxAt(child, px, left, topEdge, py, inFlagged || (flagHits && hit), 0, out);
  }
}
