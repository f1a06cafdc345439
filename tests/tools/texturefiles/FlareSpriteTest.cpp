// The flare sprite adds its colour to the frame: its rim and corners must add nothing, its
// centre the flare's colour, and nothing grows brighter away from the centre.
#include <gtest/gtest.h>

#include "TextureFileWriters.h"

namespace {

using texturefiles::FlareSprite;

int Brightness(uint32_t c) { return static_cast<int>((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)); }

TEST(FlareSprite, FadesItsColourToBlackAtTheRim) {
  constexpr uint32_t kSide = 32;
  const std::vector<uint32_t> sprite = FlareSprite(kSide, 0xFFF0C0);
  ASSERT_EQ(sprite.size(), kSide * kSide);
  const auto at = [&](uint32_t x, uint32_t y) { return sprite[static_cast<size_t>(y) * kSide + x]; };
  for (uint32_t c : {at(0, 0), at(kSide - 1, 0), at(0, kSide - 1), at(kSide - 1, kSide - 1), at(kSide / 2, 0), at(0, kSide / 2)})
    EXPECT_EQ(c & 0xFFFFFF, 0u) << std::hex << c;
  const uint32_t centre = at(kSide / 2, kSide / 2);
  EXPECT_GT(Brightness(centre), 3 * 200) << std::hex << centre;
  EXPECT_GT(centre >> 24, 200u);
  // Along the middle row, from the centre outwards, never brighter.
  for (uint32_t x = kSide / 2; x + 1 < kSide; ++x)
    EXPECT_GE(Brightness(at(x, kSide / 2)), Brightness(at(x + 1, kSide / 2))) << x;
}

}  // namespace
