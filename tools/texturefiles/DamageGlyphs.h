#pragma once
// The pictures of the floating numbers over the fighters (glyph sets 137..144): digits, the
// signs and the three word pictures ("miss", "Exp", "Cp"), drawn from a 5 x 7 dot font at
// three times its size, with a dark rim so that they read over bright ground and sky. One
// row of glyphs for each colour: white for the blows (the kinds tint their own), green for
// heals, gold for experience and CP.
#include <array>
#include <cstdint>
#include <vector>

namespace texturefiles {

inline constexpr uint32_t kDamageGlyphsWidth = 512, kDamageGlyphsHeight = 128;

// The picture, top row first, pixels 0xAARRGGBB.
std::vector<uint32_t> DamageGlyphsPicture();

// The 16 entries of glyph set `number` on UI texture `texture`: 0..9 the digits, 10 '+',
// 11 the set's word ("Exp" in 137, "miss" in 140, else '?'), 12 '-' ('?' in 140), 13 ':',
// 14 '?', 15 "Cp" in 137 (else '?'). Each: texture, x, y, width, height, offset x, y.
std::vector<std::array<int32_t, 7>> DamageGlyphEntries(int32_t number, int32_t texture);

}  // namespace texturefiles
