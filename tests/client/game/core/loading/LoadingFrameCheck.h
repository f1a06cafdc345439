#pragma once
// What the last frame of a loading screen in Velmora shows, drawn from the tools' game
// folder at 16:9: the background, the bar full inside its frame, and the title.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../../render/BackBuffer.h"

inline void ExpectFullLoadingFrame(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height) {
  const auto At = [&](float x, float y) {
    return pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
  };
  const float s = height / 1080.0f;  // 640 x 360 is 16:9: no side offset
  // The sky's top band, the hills below it.
  EXPECT_TRUE(render_testing::Near(At(20, 2), 0xFF1A2448, 12));
  EXPECT_TRUE(render_testing::Near(At(20, 340), 0xFF182414, 12));
  // The bar filled to its right end (gold), inside its frame (dark).
  for (float x : {420.0f, 900.0f, 1500.0f})
    EXPECT_TRUE(render_testing::Near(At(x * s, 962 * s), 0xFFE8C050, 48)) << x;
  EXPECT_TRUE(render_testing::Near(At(1530 * s, 962 * s), 0xFF101010, 40)) << "frame beyond the fill";
  // The title's warm letters around the middle of its line.
  int titlePixels = 0;
  for (uint32_t y = static_cast<uint32_t>(890 * s); y < static_cast<uint32_t>(920 * s); ++y)
    for (uint32_t x = width / 2 - 80; x < width / 2 + 80; ++x) {
      const uint32_t p = pixels[y * width + x];
      if (((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) > 150 && (p & 0xFF) < 200) ++titlePixels;
    }
  EXPECT_GT(titlePixels, 40);
}
