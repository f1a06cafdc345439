#pragma once
// The mouse wheel's search for a list box to scroll.
class SControl;
class SListBox;

// Walks the children of `top` depth-first in list order, skipping removed and hidden ones.
// A child's rectangle is (originX + x, originY + y, width, height), left and top inclusive.
// A list box that shows its scroll bar and holds more rows than it shows is stored
// in out[0] when (px, py) lies inside it, else in out[1] when inFlagged is set; later finds
// replace earlier ones. The search descends with inFlagged = inFlagged or (flagHits and the
// point inside the child), flagHits = 0 and the child's position as the origin.
void FindScrollableListBoxAt(SControl* top, float px, float originX, float originY, float py,
                             int inFlagged, int flagHits, SListBox* out[2]);
