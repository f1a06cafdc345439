#pragma once
// The look of a ground item's glow and the label colour that goes with it, by grade and
// item number: the first matching row of one table decides.
#include <cstdint>

struct ItemGlowLook {
  bool shown = false;          // false: the glow is deleted
  uint32_t colour = 0;
  float size = 0;              // 0 keeps the glow's own size
  float heightOffset = 0.1f;   // above the item
  bool wide = false;           // the wide quad of items 5110..5133
  bool marked = false;         // the item's marked flag
  bool setsLabel = false;
  uint32_t labelColour = 0;
};

// `ability4` is the item's ability 4; `nameColour` the colour of its name.
ItemGlowLook ItemGlowFor(int32_t itemNumber, int32_t grade, int32_t ability4, bool special, uint32_t nameColour);
