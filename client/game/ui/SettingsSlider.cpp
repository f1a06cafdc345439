/*
 * Builds a stretchable frame by cutting a source and a target rectangle into three columns and
 * three rows each and pairing the spans cell by cell. Each cell becomes a panel with its own
 * texture set, handed to the slider as a child.
 */
#include "game/ui/SettingsSlider.h"

#include <algorithm>

#include "game/ui/SPanel.h"
#include "game/ui/UITextureSets.h"

namespace {

// The three spans of a run from `start` over `length` with ends of `e`: start, length.
struct Span {
  float start, length;
};

// For start 10, length 100 and e 8 the spans are 10 to 18, 18 to 102 and 102 to 110.
void Cut(float start, float length, float e, Span out[3]) {
  out[0] = {start, e};
  out[1] = {start + e, length - 2 * e};
  out[2] = {start + length - e, e};
}

}  // namespace

void SettingsSlider::BuildTrack(SControl* slider, int texture, const float srcRect[4], float x,
                                float y, float width, float height, float corner) {
  if (slider == nullptr || srcRect == nullptr) return;
  // The same e cuts source and target, so corners are not scaled; the cap keeps the target's
  // middle spans from going negative.
  const float e = std::min({corner, width / 2, height / 2});
  Span srcCols[3], srcRows[3], dstCols[3], dstRows[3];
  Cut(srcRect[0], srcRect[2], e, srcCols);
  Cut(srcRect[1], srcRect[3], e, srcRows);
  Cut(x, width, e, dstCols);
  Cut(y, height, e, dstRows);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const int set = FindOrCreateUITextureSet(
          texture, static_cast<int>(srcCols[col].start), static_cast<int>(srcRows[row].start),
          static_cast<int>(srcCols[col].length), static_cast<int>(srcRows[row].length));
      // A cell without a set still becomes a panel, but with colour 0.
      auto* cell = new SPanel(set >= 0 ? -set : -2, dstCols[col].start, dstRows[row].start,
                              dstCols[col].length, dstRows[row].length,
                              set >= 0 ? 0xFFFFFFFFu : 0u, 4);
      cell->acceptsMouse = 0;
      cell->draggable = 0;
      slider->AddChild(cell);
    }
}
