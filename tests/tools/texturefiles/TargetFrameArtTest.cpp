// The target frame's pictures: every pixel of the plate, the bars' track and fills and the
// monster face's cell is opaque (the world leaves an alpha test on with a reference of 221,
// which drops see-through pixels: a frame drawn from them vanished on a later start), the
// HP fill holds no green (the bar's magenta colour would change it), and the face shows its
// glowing eyes on the stone.
#include <gtest/gtest.h>

#include "TargetFrameArt.h"

namespace {

using namespace texturefiles;

constexpr uint32_t kAlphaReference = 221;

int OpaqueIn(const Canvas& c, const TargetFrameRegion& r) {
  int opaque = 0;
  for (int32_t y = r.y; y < r.y + r.height; ++y)
    for (int32_t x = r.x; x < r.x + r.width; ++x)
      opaque += (c.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) >> 24) >= kAlphaReference ? 1 : 0;
  return opaque;
}

TEST(TargetFrameArt, EveryRegionTheFrameDrawsIsOpaque) {
  const Canvas frame = TargetFramePicture();
  ASSERT_EQ(frame.Width(), kTargetFrameWidth);
  for (const TargetFrameRegion& r : {kTargetPlate, kTargetBarTrack, kTargetHpFill, kTargetMpFill})
    EXPECT_EQ(OpaqueIn(frame, r), r.width * r.height) << r.x << "," << r.y;
  EXPECT_EQ(frame.At(100, 30), kTargetPlateFill);
  for (int32_t y = kTargetHpFill.y; y < kTargetHpFill.y + kTargetHpFill.height; ++y)
    EXPECT_EQ(frame.At(50, static_cast<uint32_t>(y)) >> 8 & 0xFF, 0u) << "no green in the HP fill, row " << y;

  const Canvas face = TargetFacePicture();
  const TargetFrameRegion cell{0, 0, static_cast<int32_t>(kTargetFaceWidth), static_cast<int32_t>(kTargetFaceHeight)};
  EXPECT_EQ(OpaqueIn(face, cell), cell.width * cell.height);
  int ember = 0;
  for (uint32_t y = 0; y < kTargetFaceHeight; ++y)
    for (uint32_t x = 0; x < kTargetFaceWidth; ++x) {
      const uint32_t c = face.At(x, y);
      ember += (c >> 16 & 0xFF) > 0xE0 && (c >> 8 & 0xFF) > 0x80 && (c & 0xFF) < 0x60 ? 1 : 0;
    }
  EXPECT_GT(ember, 10) << "the eyes";
}

}  // namespace
