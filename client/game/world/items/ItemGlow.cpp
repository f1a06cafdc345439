/*
 * Chooses a ground item's glow and label colour from its grade, number and name colour.
 * ItemGlowFor tries the grade rows, then the number rows, then the special items, and finally
 * falls back to a label colour without a glow. The small helpers build a look by value, each
 * adding its part to the defaults, so the row functions write their output only when a row
 * matches.
 */
#include "game/world/items/ItemGlow.h"

namespace {

constexpr uint32_t kYellow = 0xFFFFFFAA;

bool In(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

ItemGlowLook Glow(uint32_t colour) {
  ItemGlowLook look;
  look.shown = true;
  look.colour = colour;
  return look;
}

ItemGlowLook WithLabel(ItemGlowLook look, uint32_t label) {
  look.setsLabel = true;
  look.labelColour = label;
  return look;
}

ItemGlowLook Sized(uint32_t colour, float size) {
  ItemGlowLook look = Glow(colour);
  look.size = size;
  return look;
}

// Rows that only look at the grade; false when none matches.
bool ByGrade(int32_t n, int32_t grade, int32_t ability4, ItemGlowLook* out) {
  // A positive ability 4 must be tested before the plain grade-1 row, which would otherwise take
  // these items and leave them unmarked.
  if (grade == 1 && ability4 > 0) {
    *out = Glow(n == 1739 ? 0xFFAA8888 : 0xFF660000);
    out->marked = true;
  } else if (grade == 1) {
    *out = Glow(0xFF000066);
  } else if (grade == 2 || grade == 3) {
    *out = Glow(0xFF666600);
  } else if (grade == 4 || grade == 5) {
    *out = WithLabel(Glow(grade == 4 ? 0xFF774400 : 0xFF440077), kYellow);
  } else if (grade == 10) {
    *out = Glow(0xFF006600);
  } else {
    return false;
  }
  return true;
}

// Rows of single item numbers and ranges; false when none matches.
bool ByNumber(int32_t n, ItemGlowLook* out) {
  // Some rows assign a default look on purpose: they report a match, so the item gets no glow and
  // no label colour, and the later special rows are not tried.
  if (n == 747) *out = WithLabel(Glow(0xFF884400), 0xFFFFAA00);
  else if (In(n, 777, 784) || In(n, 3170, 3199)) *out = WithLabel(Glow(0xFF660000), kYellow);
  else if (n == 3914 || n == 3915) *out = ItemGlowLook{};
  else if (In(n, 3310, 3550) || n == 5135) *out = WithLabel(Glow(0xFF664466), kYellow);
  else if (In(n, 4012, 4050)) *out = WithLabel(Glow(0xFF666644), kYellow);
  else if (n == 5316 || (In(n, 4101, 4149) && n != 4143) || In(n, 4300, 4419))
    *out = WithLabel(Glow(0xFF444488), kYellow);
  else if (n == 4010 || n == 4011 || In(n, 4026, 4029)) *out = WithLabel(Glow(0xFF666666), kYellow);
  else if (n == 785 || In(n, 788, 794)) *out = Glow(0xFF555533);
  else if (In(n, 661, 663)) *out = Glow(n == 661 ? 0xFF660000 : n == 662 ? 0xFF000066 : 0xFF006600);
  else if (n == 667 || In(n, 436, 438)) *out = Sized(0xFF000066, 1.4f);
  else if (In(n, 439, 441)) *out = Sized(0xFF660000, 1.4f);
  else if (In(n, 1744, 1751)) *out = ItemGlowLook{};
  else if (In(n, 5110, 5133)) {
    *out = Sized(0xFF774400, 1.0f);
    out->wide = true;
    out->heightOffset = -0.03f;
  } else {
    return false;
  }
  return true;
}

}  // namespace

ItemGlowLook ItemGlowFor(int32_t n, int32_t grade, int32_t ability4, bool special, uint32_t nameColour) {
  ItemGlowLook look;
  // Grade wins over number: item 747 with grade 10 gets 0xFF006600, not the 0xFF884400 of its own
  // row.
  if (ByGrade(n, grade, ability4, &look) || ByNumber(n, &look)) return look;
  if (special && (n == 419 || n == 420 || n == 753))
    return WithLabel(Glow(n == 419 ? 0xFF774400 : n == 420 ? 0xFF440077 : 0xFF660000), nameColour);
  if (special) {
    look = WithLabel(Glow(nameColour == kYellow ? 0xFF555533 : nameColour == 0xFFFFAA00 ? 0xFF884400 : 0xFF003300),
                     nameColour);
    // Half the default offset of 0.1, so this glow lies closer to the item.
    look.heightOffset = 0.05f;
    return look;
  }
  return WithLabel(ItemGlowLook{}, nameColour);
}
