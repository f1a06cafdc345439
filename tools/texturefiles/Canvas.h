#pragma once
// A small picture to paint the demo folder's art on: filled, outlined and smoothed shapes
// (polygons, discs, rings, strokes) in 0xAARRGGBB, top row first. Coordinates are pixels;
// shapes are drawn over what is there with their colour's alpha.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace texturefiles {

using Point = std::pair<float, float>;

class Canvas {
public:
  Canvas(uint32_t width, uint32_t height, uint32_t background = 0);
  // A picture made elsewhere (top row first), to paint over.
  Canvas(uint32_t width, uint32_t height, std::vector<uint32_t> pixels);

  // A polygon (any shape, even-odd rule), filled, with an outline of `outlineWidth` pixels.
  void Polygon(const std::vector<Point>& points, uint32_t fill, uint32_t outline = 0, float outlineWidth = 0);
  void Disc(float cx, float cy, float radius, uint32_t fill, uint32_t outline = 0, float outlineWidth = 0);
  void Ring(float cx, float cy, float radius, float width, uint32_t colour);
  // A straight stroke with round ends.
  void Stroke(Point from, Point to, float width, uint32_t colour);
  void Rectangle(float x, float y, float w, float h, uint32_t fill, uint32_t outline = 0, float outlineWidth = 0);
  // A round-cornered panel of `radius` with a light rim: the plate under an icon.
  void Plate(float x, float y, float w, float h, float radius, uint32_t fill, uint32_t rim);
  // Copies another picture in at (x, y).
  void Paste(const Canvas& other, uint32_t x, uint32_t y);

  uint32_t Width() const { return width_; }
  uint32_t Height() const { return height_; }
  const std::vector<uint32_t>& Pixels() const { return pixels_; }
  uint32_t At(uint32_t x, uint32_t y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

private:
  // Paints every pixel of the box (x0, y0)-(x1, y1) by the coverage `cover` gives for its
  // centre: 1 inside, 0 outside, between on the smoothed rim.
  template <typename Cover>
  void Paint(float x0, float y0, float x1, float y1, uint32_t colour, Cover cover);
  void Blend(uint32_t x, uint32_t y, uint32_t colour, float coverage);

  uint32_t width_, height_;
  std::vector<uint32_t> pixels_;
};

// Colours with their alpha replaced.
constexpr uint32_t WithAlpha(uint32_t colour, uint32_t alpha) { return (colour & 0xFFFFFF) | alpha << 24; }

}  // namespace texturefiles
