/*
 * Draws smoothed shapes by distance: each shape supplies a function giving a pixel centre's signed
 * distance to its edge, Smooth turns that into coverage, and Paint walks the shape's bounding box
 * and blends every covered pixel into the picture. Shapes land on top of what is already there, so
 * the order of calls decides what shows. Paste is the exception, since it replaces pixels without
 * blending.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace texturefiles {

namespace {

// Projects p onto the line through a and b, limits the foot to the segment, and measures from
// there. The limit is what gives strokes their round ends.
float SegmentDistance(Point p, Point a, Point b) {
  const float vx = b.first - a.first, vy = b.second - a.second;
  const float wx = p.first - a.first, wy = p.second - a.second;
  const float length = vx * vx + vy * vy;
  // When a and b coincide the length is 0; t = 0 avoids the division and leaves the distance to
  // that one point.
  const float t = length > 0 ? std::clamp((wx * vx + wy * vy) / length, 0.0f, 1.0f) : 0.0f;
  const float dx = wx - t * vx, dy = wy - t * vy;
  return std::sqrt(dx * dx + dy * dy);
}

// Signed distance to a polygon's edge: negative inside (even-odd rule).
float PolygonDistance(Point p, const std::vector<Point>& points) {
  float nearest = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Point a = points[j], b = points[i];
    nearest = std::min(nearest, SegmentDistance(p, a, b));
    // An edge counts when its ends lie on different sides of p's height, and each crossing to the
    // right of p flips `inside`. The two heights then differ, so the division cannot be by zero.
    if ((a.second > p.second) != (b.second > p.second) &&
        p.first < (b.first - a.first) * (p.second - a.second) / (b.second - a.second) + a.first)
      inside = !inside;
  }
  return inside ? -nearest : nearest;
}

// Coverage of a pixel whose centre lies `d` from a shape's edge (negative inside).
float Smooth(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

}  // namespace

Canvas::Canvas(uint32_t width, uint32_t height, uint32_t background)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, background) {}

Canvas::Canvas(uint32_t width, uint32_t height, std::vector<uint32_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {
  // Cuts a longer buffer and fills a shorter one with 0, so that the size always matches what At
  // and Blend index.
  pixels_.resize(static_cast<size_t>(width) * height);
}

template <typename Cover>
void Canvas::Paint(float x0, float y0, float x1, float y1, uint32_t colour, Cover cover) {
  // The extra pixel on each side leaves room for the smoothed rim, and `last` is exclusive: a box
  // from 10 to 20 visits 9 to 20. The loops clip this to the canvas, so shapes may hang over its
  // edges.
  const auto first = [](float v) { return static_cast<int64_t>(std::floor(v)) - 1; };
  const auto last = [](float v) { return static_cast<int64_t>(std::ceil(v)) + 1; };
  for (int64_t y = std::max<int64_t>(0, first(y0)); y < std::min<int64_t>(height_, last(y1)); ++y)
    for (int64_t x = std::max<int64_t>(0, first(x0)); x < std::min<int64_t>(width_, last(x1)); ++x) {
      const float c = cover(Point{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
      if (c > 0) Blend(static_cast<uint32_t>(x), static_cast<uint32_t>(y), colour, c);
    }
}

// Source-over blending with straight alpha: the channels are weighted by alpha and divided by the
// resulting alpha again. White at alpha 0x80 over opaque black gives 0xFF808080.
void Canvas::Blend(uint32_t x, uint32_t y, uint32_t colour, float coverage) {
  uint32_t& dst = pixels_[static_cast<size_t>(y) * width_ + x];
  const float a = static_cast<float>(colour >> 24) / 255 * coverage;
  const float da = static_cast<float>(dst >> 24) / 255;
  const float outA = a + da * (1 - a);
  // Both layers are fully clear here, and dividing by outA would be a division by zero.
  if (outA <= 0) return;
  const auto channel = [&](int shift) {
    const float s = static_cast<float>(colour >> shift & 0xFF), d = static_cast<float>(dst >> shift & 0xFF);
    return static_cast<uint32_t>(std::lround((s * a + d * da * (1 - a)) / outA)) << shift;
  };
  dst = static_cast<uint32_t>(std::lround(outA * 255)) << 24 | channel(16) | channel(8) | channel(0);
}

void Canvas::Polygon(const std::vector<Point>& points, uint32_t fill, uint32_t outline, float outlineWidth) {
  if (points.size() < 3) return;
  float x0 = points[0].first, x1 = x0, y0 = points[0].second, y1 = y0;
  for (const Point& p : points) {
    x0 = std::min(x0, p.first), x1 = std::max(x1, p.first);
    y0 = std::min(y0, p.second), y1 = std::max(y1, p.second);
  }
  const float grow = outlineWidth;
  Paint(x0 - grow, y0 - grow, x1 + grow, y1 + grow, fill, [&](Point p) { return Smooth(PolygonDistance(p, points)); });
  // The outline is painted after the fill and centred on the edge, so half its width covers the
  // fill and half lies outside.
  if (outlineWidth > 0)
    Paint(x0 - grow, y0 - grow, x1 + grow, y1 + grow, outline,
          [&](Point p) { return Smooth(std::abs(PolygonDistance(p, points)) - outlineWidth / 2); });
}

void Canvas::Disc(float cx, float cy, float radius, uint32_t fill, uint32_t outline, float outlineWidth) {
  const auto distance = [=](Point p) { return std::hypot(p.first - cx, p.second - cy) - radius; };
  const float r = radius + outlineWidth;
  Paint(cx - r, cy - r, cx + r, cy + r, fill, [&](Point p) { return Smooth(distance(p)); });
  if (outlineWidth > 0)
    Paint(cx - r, cy - r, cx + r, cy + r, outline, [&](Point p) { return Smooth(std::abs(distance(p)) - outlineWidth / 2); });
}

void Canvas::Ring(float cx, float cy, float radius, float width, uint32_t colour) {
  const float r = radius + width;
  Paint(cx - r, cy - r, cx + r, cy + r, colour,
        [=](Point p) { return Smooth(std::abs(std::hypot(p.first - cx, p.second - cy) - radius) - width / 2); });
}

void Canvas::Stroke(Point from, Point to, float width, uint32_t colour) {
  const float x0 = std::min(from.first, to.first) - width, x1 = std::max(from.first, to.first) + width;
  const float y0 = std::min(from.second, to.second) - width, y1 = std::max(from.second, to.second) + width;
  Paint(x0, y0, x1, y1, colour, [=](Point p) { return Smooth(SegmentDistance(p, from, to) - width / 2); });
}

void Canvas::Rectangle(float x, float y, float w, float h, uint32_t fill, uint32_t outline, float outlineWidth) {
  Polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, fill, outline, outlineWidth);
}

// The radius must not exceed half the shorter side, or the shrunken box would have a negative
// size.
void Canvas::Plate(float x, float y, float w, float h, float radius, uint32_t fill, uint32_t rim) {
  // Distance to a rounded box: the box shrunk by the radius, then grown round.
  const float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - radius, hy = h / 2 - radius;
  const auto distance = [=](Point p) {
    const float qx = std::abs(p.first - cx) - hx, qy = std::abs(p.second - cy) - hy;
    // The first term measures outside the shrunken box, corners included; the second is negative
    // only inside it.
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
  };
  Paint(x, y, x + w, y + h, fill, [&](Point p) { return Smooth(distance(p)); });
  // The + 1 centres the rim one pixel inside the edge, and 0.75 is half its width. It spans 0.25
  // to 1.75 pixels inward and stays within the painted box.
  Paint(x, y, x + w, y + h, rim, [&](Point p) { return Smooth(std::abs(distance(p) + 1) - 0.75f); });
}

void Canvas::Paste(const Canvas& other, uint32_t x, uint32_t y) {
  // The part that hangs over the right or bottom edge is dropped.
  for (uint32_t row = 0; row < other.height_ && y + row < height_; ++row)
    for (uint32_t column = 0; column < other.width_ && x + column < width_; ++column)
      pixels_[static_cast<size_t>(y + row) * width_ + x + column] = other.At(column, row);
}

}  // namespace texturefiles
