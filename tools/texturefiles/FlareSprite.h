#pragma once
// The sun's lens-flare sprites. The flare adds the sprite's colour to the frame and reads no
// alpha (source colour times itself, plus the frame), so a sprite must fade its colour, not
// only its alpha, to black at the rim: one with a constant colour adds a square of it.
#include <cstdint>
#include <vector>

namespace texturefiles {

// A square of `side` pixels (0xAARRGGBB, top row first): `rgb` at the centre, its colour and
// alpha falling with the square of the distance to black and nothing at the rim and beyond.
std::vector<uint32_t> FlareSprite(uint32_t side, uint32_t rgb);

}  // namespace texturefiles
