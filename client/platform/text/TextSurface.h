#pragma once
// A 32-bit top-down pixel buffer with a selected font, in place of a memory device context
// holding a DIB section: white text, drawn over a black cell (opaque background) or over
// what is there (transparent). Antialiased glyphs leave their intensity in every colour
// byte (0x00vvvvvv), as GDI's greyscale antialiasing does.
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

class TextFont;

class TextSurface {
public:
  TextSurface(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  uint32_t* Pixels() { return pixels_.data(); }
  const uint32_t* Pixels() const { return pixels_.data(); }

  // Returns the font selected before.
  const TextFont* SelectFont(const TextFont* font);
  const TextFont* SelectedFont() const { return font_; }
  void SetOpaqueBackground(bool opaque) { opaque_ = opaque; }

  // Draws the text with its cell's top-left corner at (x, y); clipped to the buffer.
  void TextOut(int x, int y, std::u32string_view text);
  // The width of the text's cell: the sum of the glyph advances.
  int MeasureWidth(std::u32string_view text) const;

private:
  void Fill(int x, int y, int width, int height, uint32_t value);
  void Blend(int x, int y, uint8_t coverage);

  int width_, height_;
  std::vector<uint32_t> pixels_;
  const TextFont* font_ = nullptr;
  bool opaque_ = true;
};

}  // namespace platform
