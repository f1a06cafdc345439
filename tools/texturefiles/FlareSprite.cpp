/*
 * Builds a round glow pixel by pixel, scaling alpha and all three colour channels by the same
 * falloff so that they reach zero together.
 */
#include "FlareSprite.h"

#include <algorithm>
#include <cmath>

namespace texturefiles {

std::vector<uint32_t> FlareSprite(uint32_t side, uint32_t rgb) {
  std::vector<uint32_t> pixels(static_cast<size_t>(side) * side);
  const float half = static_cast<float>(side) / 2;
  const auto scaled = [](uint32_t channel, float f) { return static_cast<uint32_t>(static_cast<float>(channel) * f); };
  for (uint32_t y = 0; y < side; ++y)
    for (uint32_t x = 0; x < side; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - half) / half, dy = (static_cast<float>(y) + 0.5f - half) / half;
      // `near` is 1 at the centre and 0 from the rim outwards, where the clamp also blacks out the
      // corners. Halfway to the rim it is 0.5, so f = 0.25 and the alpha is 63.
      const float near = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
      const float f = near * near;
      pixels[static_cast<size_t>(y) * side + x] = scaled(255, f) << 24 | scaled(rgb >> 16 & 0xFF, f) << 16 |
                                                  scaled(rgb >> 8 & 0xFF, f) << 8 | scaled(rgb & 0xFF, f);
    }
  return pixels;
}

}  // namespace texturefiles
