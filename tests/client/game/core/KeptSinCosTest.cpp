// The kept cosine and sine answer exactly what std::cos and std::sin give, for every angle
// in turn: a new angle, the same one again, one back, and the angles that compare equal
// without being the same (+0 and -0) or that never compare equal (NaN).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "game/core/KeptSinCos.h"

namespace {

uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }

TEST(KeptSinCos, GivesTheSameBitsAsWorkingThemOut) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float angles[] = {0.0f, 0.0f, 1.25f, 1.25f, -0.0f, 0.0f, -0.0f, 3.14159265f, 1.25f, nan, nan, 0.0f, 1e30f};
  KeptSinCos kept;
  for (const float angle : angles) {
    SCOPED_TRACE(angle);
    float c = 0, s = 0;
    kept.Of(angle, &c, &s);
    EXPECT_EQ(Bits(c), Bits(std::cos(angle)));
    EXPECT_EQ(Bits(s), Bits(std::sin(angle)));
  }
}

}  // namespace
