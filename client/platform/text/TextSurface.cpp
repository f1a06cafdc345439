/*
 * Text is drawn into a row-major 32-bit buffer. TextOut clears the text's cell to zero when the
 * background is opaque, then walks the code points, blending each glyph at the pen and moving on
 * by its advance. The font is borrowed, not owned, so it must stay alive while selected.
 */
#include "platform/text/TextSurface.h"

#include <algorithm>

#include "platform/text/TextFont.h"

namespace platform {

TextSurface::TextSurface(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0) {}

const TextFont* TextSurface::SelectFont(const TextFont* font) {
  const TextFont* previous = font_;
  font_ = font;
  return previous;
}

int TextSurface::MeasureWidth(std::u32string_view text) const {
  if (!font_) return 0;
  int width = 0;
  for (char32_t c : text) width += font_->Glyph(c).advance;
  return width;
}

void TextSurface::TextOut(int x, int y, std::u32string_view text) {
  if (!font_) return;
  if (opaque_) Fill(x, y, MeasureWidth(text), font_->Height(), 0);
  const int baseline = y + font_->Ascent();
  int pen = x;
  for (char32_t c : text) {
    const GlyphImage& glyph = font_->Glyph(c);
    for (int row = 0; row < glyph.rows; ++row)
      for (int column = 0; column < glyph.width; ++column)
        Blend(pen + glyph.left + column, baseline - glyph.top + row, glyph.coverage[row * glyph.width + column]);
    pen += glyph.advance;
  }
}

void TextSurface::Fill(int x, int y, int width, int height, uint32_t value) {
  const int left = std::max(x, 0), right = std::min(x + width, width_);
  // An empty row range just skips the loop below, but a reversed column range must not reach
  // std::fill.
  const int top = std::max(y, 0), bottom = std::min(y + height, height_);
  // A cell wholly outside the buffer (or an empty text left of it) fills nothing.
  if (left >= right) return;
  for (int row = top; row < bottom; ++row)
    std::fill(pixels_.begin() + row * width_ + left, pixels_.begin() + row * width_ + right, value);
}

// White over the pixel with the glyph's coverage, channel by channel.
void TextSurface::Blend(int x, int y, uint8_t coverage) {
  if (coverage == 0 || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint32_t& pixel = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t d = (pixel >> shift) & 0xFF;
    // Adding 127 rounds to nearest: d = 100 with coverage 128 gives 100 + 19967 / 255 = 178. The
    // result cannot pass 255, so no channel spills into the next.
    out |= (d + ((255 - d) * coverage + 127) / 255) << shift;
  }
  pixel = out;
}

}  // namespace platform
