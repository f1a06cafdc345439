#include "TargetFrameArt.h"

#include <algorithm>

namespace texturefiles {

namespace {

// A colour between `top` and `bottom`, `t` of the way down (0..1), opaque.
uint32_t Between(uint32_t top, uint32_t bottom, float t) {
  uint32_t colour = 0xFF000000;
  for (const int shift : {16, 8, 0}) {
    const auto a = static_cast<float>(top >> shift & 0xFF), b = static_cast<float>(bottom >> shift & 0xFF);
    colour |= static_cast<uint32_t>(a + (b - a) * t + 0.5f) << shift;
  }
  return colour;
}

// A bar's fill: light at the top, darker below, so it reads as a rounded gauge. Its colours
// run two pixels past the region on every side, so that filtering at the edges of the
// stretched region samples the fill and not its neighbours.
void PaintFill(Canvas& canvas, const TargetFrameRegion& r, uint32_t top, uint32_t bottom) {
  for (int32_t row = -2; row < r.height + 2; ++row) {
    const float t = static_cast<float>(std::clamp(row, 0, r.height - 1)) / static_cast<float>(r.height - 1);
    canvas.Rectangle(static_cast<float>(r.x - 2), static_cast<float>(r.y + row), static_cast<float>(r.width + 4), 1,
                     Between(top, bottom, t));
  }
}

}  // namespace

// Every pixel the frame shows is opaque: the world leaves an alpha test on that drops the
// see-through ones.
Canvas TargetFramePicture() {
  Canvas canvas(kTargetFrameWidth, kTargetFrameHeight);
  const TargetFrameRegion& p = kTargetPlate;
  canvas.Rectangle(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.width),
                   static_cast<float>(p.height), kTargetPlateFill, kTargetPlateRim, 3);
  // The face's socket, where the frame places the face (7.5, 11.25; 51 x 43.5 units).
  canvas.Rectangle(7, 11, 52, 44, kTargetFaceSocket, 0xFF3A3224, 1);
  const TargetFrameRegion& t = kTargetBarTrack;
  canvas.Rectangle(static_cast<float>(t.x - 2), static_cast<float>(t.y - 2), static_cast<float>(t.width + 4),
                   static_cast<float>(t.height + 4), 0xFF0A0B0E);
  canvas.Rectangle(static_cast<float>(t.x), static_cast<float>(t.y), static_cast<float>(t.width), static_cast<float>(t.height),
                   0xFF0A0B0E, 0xFF4A4236, 1);
  // The HP fill stays darker than the struck characters' bright red bar, so the two never
  // read as one; without green, the bar's magenta colour leaves it as it is.
  PaintFill(canvas, kTargetHpFill, 0xFFD80028, 0xFF780008);
  PaintFill(canvas, kTargetMpFill, 0xFF4C86E8, 0xFF1C3C92);
  return canvas;
}

Canvas TargetFacePicture() {
  Canvas canvas(kTargetFaceSide, kTargetFaceSide);
  constexpr auto w = static_cast<float>(kTargetFaceWidth), h = static_cast<float>(kTargetFaceHeight);
  canvas.Rectangle(0, 0, w, h, kTargetFaceSocket);
  // The head: a block of grey stone, broader at the jaw, with a darker brow.
  canvas.Polygon({{w * 0.24f, h * 0.16f}, {w * 0.76f, h * 0.16f}, {w * 0.84f, h * 0.62f}, {w * 0.72f, h * 0.9f},
                  {w * 0.28f, h * 0.9f}, {w * 0.16f, h * 0.62f}},
                 0xFF8A8C90, 0xFF3A3C40, 1.5f);
  canvas.Rectangle(w * 0.26f, h * 0.32f, w * 0.48f, h * 0.08f, 0xFF55585E);
  // Its eyes glow like embers; its mouth is a dark crack.
  for (const float x : {0.38f, 0.62f}) canvas.Disc(w * x, h * 0.48f, w * 0.06f, 0xFFFFA030, 0xFF803010, 1);
  canvas.Stroke({w * 0.36f, h * 0.72f}, {w * 0.64f, h * 0.72f}, 2, 0xFF2A2C30);
  return canvas;
}

}  // namespace texturefiles
