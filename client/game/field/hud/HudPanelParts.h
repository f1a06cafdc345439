#pragma once
// Small builders of the HUD panels that set-up makes in code: a control moved to the end of
// a panel's children (drawn over its siblings), one-picture panels, a framed field in three
// slices and a text placed in such a field.
#include <cstdint>

class SControl;
class SPanel;
class SText;

namespace hudparts {

// A rectangle in reference pixels (x, y, width, height).
struct Rect {
  float x, y, w, h;
};
// One-entry texture sets of the three slices of a framed field: left cap, middle, right cap.
struct Slices {
  int left, middle, right;
};

// Links `control` as the last child of `panel`. A control linked elsewhere is taken out of
// that list first, so it is never in two lists.
void AppendChildLast(SControl* panel, SControl* control);
// A 1 x 1 white panel showing texture set `set` (nothing when negative), not draggable and
// not taking the mouse, appended to `panel`.
SPanel* NewSpritePanel(SControl* panel, int set);
// A framed field in `panel`: the two 4-pixel caps and the middle between them, scaled by k.
void NewThreeSlicePanels(SControl* panel, const Rect& rect, float k, const Slices& slices);
// Places a text inside a framed field: 22 pixels in from the left, 2 from the right, a little
// below the field's top.
void PlaceTextInRect(float k, SText* text, const Rect& rect);

}  // namespace hudparts
