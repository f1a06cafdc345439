/*
 * Holds the radius and head height of each skin type and looks them up with a fallback, so callers
 * get a usable row for any number.
 */
#include "game/characters/drawing/HumanSizeTable.h"

#include "game/render/skin/SkinLogOnce.h"

// Indexed directly by skin type, so rows cannot be reordered. The table is writable because row 55
// changes at run time. Values are unscaled: type 20 at scale 1.5 has its head at 2.2 x 1.5 = 3.3.
SkinSize g_SkinSizes[kSkinSizeRows] = {
    {0.4f, 2.0f},  {0.4f, 2.0f},  {0.5f, 2.0f},  {0.4f, 2.0f},  {0.5f, 2.0f},    // 0..4
    {0.4f, 2.5f},  {0.7f, 1.0f},  {1.0f, 2.0f},  {0.7f, 2.0f},  {0.7f, 3.2f},    // 5..9
    {0.7f, 2.0f},  {1.0f, 2.5f},  {0.4f, 2.0f},  {1.0f, 1.0f},  {1.0f, 1.0f},    // 10..14
    {1.0f, 1.0f},  {1.0f, 1.0f},  {1.0f, 1.0f},  {1.0f, 1.0f},  {1.0f, 1.0f},    // 15..19
    {1.2f, 2.2f},  {0.45f, 0.9f}, {0.4f, 1.3f},  {2.5f, 1.5f},  {0.4f, 1.0f},    // 20..24
    {0.7f, 1.0f},  {0.6f, 2.5f},  {0.8f, 1.0f},  {0.7f, 1.0f},  {0.7f, 1.0f},    // 25..29
    {1.4f, 1.2f},  {1.8f, 1.5f},  {0.5f, 0.2f},  {1.0f, 2.5f},  {2.0f, 2.0f},    // 30..34
    {1.8f, 1.8f},  {2.0f, 1.8f},  {1.0f, 1.0f},  {1.0f, 1.8f},  {1.2f, 2.2f},    // 35..39
    {0.8f, 1.0f},  {2.9f, 2.5f},  {1.4f, 3.0f},  {1.4f, 3.2f},  {0.4f, 3.5f},    // 40..44
    {0.4f, 3.5f},  {0.4f, 2.1f},  {0.4f, 2.8f},  {0.4f, 2.5f},  {0.4f, 2.0f},    // 45..49
    {0.4f, 2.0f},  {0.4f, 2.0f},  {0.4f, 1.0f},  {1.0f, 1.0f},  {1.0f, 1.0f},    // 50..54
    {1.0f, 1.0f},  {1.0f, 1.0f},  {1.0f, 1.0f},  {1.0f, 1.0f},  {1.5f, 1.2f},    // 55..59
    {1.5f, 1.2f},                                                                // 60
};

// Returns a reference into the shared table, so a later change to the row shows through it. Type
// 60 is the last with its own row; 61 or -1 gets row 0.
const SkinSize& SkinSizeOf(int32_t skinType) {
  if (skinType >= 0 && skinType < kSkinSizeRows) return g_SkinSizes[skinType];
  // Item classes map to skin types up to 69; the rows beyond the table do not exist.
  LogOncePrintf("Skin type %d has no size row\r\n", skinType);
  // Row 0 stands in so that drawing can go on with a plausible size.
  return g_SkinSizes[0];
}
