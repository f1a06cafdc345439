// The characters' ground shadow is laid on a grid that, on its near sides, reaches only half
// the picture's radius (a 2-cell grid): the shadow must be clear from there out, or it is
// cut square; black, at most half opaque, and round.
#include <gtest/gtest.h>

#include <cmath>

#include "TextureFileWriters.h"

namespace {

using texturefiles::BlobShadow;

TEST(BlobShadow, IsASoftBlackDiscClearFromHalfTheRadius) {
  constexpr uint32_t kSide = 64;
  const std::vector<uint32_t> shadow = BlobShadow(kSide);
  ASSERT_EQ(shadow.size(), kSide * kSide);
  const auto at = [&](uint32_t x, uint32_t y) { return shadow[static_cast<size_t>(y) * kSide + x]; };
  const float half = kSide / 2.0f;
  for (uint32_t y = 0; y < kSide; ++y)
    for (uint32_t x = 0; x < kSide; ++x) {
      const uint32_t c = at(x, y);
      EXPECT_EQ(c & 0xFFFFFF, 0u) << x << "," << y << ": black";
      EXPECT_LE(c >> 24, 128u) << x << "," << y << ": at most half opaque";
      const float r = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
      if (r >= 0.5f) {
        EXPECT_EQ(c >> 24, 0u) << x << "," << y << ": clear from half the radius";
      }
      EXPECT_EQ(c, at(y, x)) << x << "," << y << ": round";
    }
  EXPECT_GE(at(kSide / 2, kSide / 2) >> 24, 120u) << "darkest at the centre";
}

}  // namespace
