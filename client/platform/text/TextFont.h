#pragma once
// Fonts for the text surface, in place of GDI fonts: a face name and weight at a pixel
// height, rasterised by FreeType. Font files can be registered for this process only (as a
// private font resource); a face not found among them is looked up with fontconfig.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace platform {

// Registers a font file for this process; false when it is no readable font.
bool AddPrivateFontFile(const std::filesystem::path& file);
// Forgets a registered file; false when it was not registered.
bool RemovePrivateFontFile(const std::filesystem::path& file);

// One rasterised glyph: an 8-bit coverage bitmap placed relative to the pen position on the
// baseline, and the pen advance.
struct GlyphImage {
  int left = 0;   // pixels right of the pen
  int top = 0;    // pixels above the baseline
  int width = 0, rows = 0;
  int advance = 0;
  const uint8_t* coverage = nullptr;  // rows x width, row by row
};

class TextFont {
public:
  // A font whose character cell (ascent + descent) is `height` pixels, like a GDI font of
  // positive height; weights of 600 and more embolden a face that is not bold itself.
  // Null when no face can be found at all.
  static std::unique_ptr<TextFont> Create(int height, int weight, std::string_view faceUtf8);
  ~TextFont();
  TextFont(const TextFont&) = delete;
  TextFont& operator=(const TextFont&) = delete;

  int Height() const { return height_; }
  int Ascent() const { return ascent_; }
  const std::filesystem::path& File() const { return file_; }
  // The glyph of a code point (the face's missing-glyph picture when it has none); valid
  // until the font is destroyed.
  const GlyphImage& Glyph(char32_t codePoint) const;

private:
  struct Impl;
  TextFont(std::unique_ptr<Impl> impl, int height, int ascent, std::filesystem::path file);

  std::unique_ptr<Impl> impl_;
  int height_;
  int ascent_;
  std::filesystem::path file_;
};

}  // namespace platform
