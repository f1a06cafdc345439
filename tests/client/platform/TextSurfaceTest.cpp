// Text into the 32-bit pixel buffer: the font cell, opaque and transparent backgrounds,
// measuring, private font files and faces found by fontconfig.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Cp1252.h"
#include "platform/text/TextFont.h"
#include "platform/text/TextSurface.h"

namespace {

using namespace platform;

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The lit pixels (intensity above 4) of a rectangle.
int LitIn(const TextSurface& surface, int left, int top, int right, int bottom) {
  int lit = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) lit += (surface.Pixels()[y * surface.Width() + x] & 0xFF) > 4;
  return lit;
}

TEST(TextSurface, GlyphsStayInTheirCellAndLeaveIntensityInEveryColourByte) {
  auto font = TextFont::Create(12, 500, "DejaVu Sans");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Height(), 12);
  EXPECT_GT(font->Ascent(), 6);
  EXPECT_LT(font->Ascent(), 12);

  TextSurface surface(64, 64);
  std::fill(surface.Pixels(), surface.Pixels() + 64 * 64, 0x00808080u);  // what a former text left
  surface.SelectFont(font.get());
  const std::u32string text = U"Hg";
  const int width = surface.MeasureWidth(text);
  EXPECT_GT(width, 10);
  surface.TextOut(0, 13, text);
  // The cell (width x 12 from row 13) is blackened and lit inside; around it nothing changes.
  EXPECT_GT(LitIn(surface, 0, 13, width, 25), 10);
  EXPECT_EQ(surface.Pixels()[12 * 64 + 2], 0x00808080u);
  EXPECT_EQ(surface.Pixels()[25 * 64 + 2], 0x00808080u);
  EXPECT_EQ(surface.Pixels()[14 * 64 + width + 1], 0x00808080u);
  int blackInCell = 0;
  for (int y = 13; y < 25; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t v = surface.Pixels()[y * 64 + x];
      EXPECT_EQ(v & 0xFF, (v >> 8) & 0xFF);
      EXPECT_EQ(v & 0xFF, (v >> 16) & 0xFF);
      EXPECT_EQ(v >> 24, 0u);
      blackInCell += v == 0;
    }
  EXPECT_GT(blackInCell, 20);
  // The descender of g reaches below the baseline, the H stem is solid white.
  EXPECT_GT(LitIn(surface, 0, 13 + font->Ascent(), width, 25), 0);
  EXPECT_GT(surface.Pixels()[(13 + font->Ascent() - 2) * 64 + 1] & 0xFF, 0xC0u);
}

TEST(TextSurface, ATransparentBackgroundDrawsOverWhatIsThere) {
  auto font = TextFont::Create(14, 500, "DejaVu Sans");
  ASSERT_NE(font, nullptr);
  TextSurface surface(32, 32);
  std::fill(surface.Pixels(), surface.Pixels() + 32 * 32, 0x00404040u);
  surface.SelectFont(font.get());
  surface.SetOpaqueBackground(false);
  surface.TextOut(0, 0, U"/");
  for (int i = 0; i < 32 * 32; ++i) EXPECT_GE(surface.Pixels()[i] & 0xFF, 0x40u);
  EXPECT_GT(LitIn(surface, 0, 0, 8, 14), 0);
  // Clipped at every edge without a fault.
  surface.TextOut(-5, -7, U"WWWW");
  surface.TextOut(28, 30, U"WWWW");
}

// The opaque cell of a text that lies wholly outside the buffer, or of an empty text left of
// it, blackens nothing and writes nowhere.
TEST(TextSurface, CellsOutsideTheBufferFillNothing) {
  auto font = TextFont::Create(12, 500, "DejaVu Sans");
  ASSERT_NE(font, nullptr);
  TextSurface surface(32, 32);
  surface.SelectFont(font.get());
  struct Case {
    int x, y;
    std::u32string text;
  };
  for (const Case& c : {Case{-3, 12, U""}, Case{-100, 0, U"ab"}, Case{40, 0, U"ab"}, Case{0, -20, U"ab"},
                        Case{0, 40, U"ab"}, Case{32, 0, U""}}) {
    std::fill(surface.Pixels(), surface.Pixels() + 32 * 32, 0x00404040u);
    surface.TextOut(c.x, c.y, c.text);
    EXPECT_EQ(std::count(surface.Pixels(), surface.Pixels() + 32 * 32, 0x00404040u), 32 * 32) << c.x << "," << c.y;
  }
}

TEST(TextSurface, FacesComeFromPrivateFilesThenFromFontconfig) {
  // A registered file is found by its family name, whatever the case.
  ASSERT_TRUE(AddPrivateFontFile(kDejaVu));
  auto registered = TextFont::Create(12, 500, "dejavu sans");
  ASSERT_NE(registered, nullptr);
  EXPECT_EQ(registered->File(), kDejaVu);
  EXPECT_TRUE(RemovePrivateFontFile(kDejaVu));
  EXPECT_FALSE(RemovePrivateFontFile(kDejaVu));
  EXPECT_FALSE(AddPrivateFontFile("/nonexistent/font.ttf"));

  // A bold weight picks the bold face of the family.
  auto bold = TextFont::Create(12, 700, "DejaVu Sans");
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(bold->File().filename(), "DejaVuSans-Bold.ttf");
  // An unknown face still gives a font (the system's substitute), as GDI does.
  EXPECT_NE(TextFont::Create(12, 500, "No Such Face 1234"), nullptr);
  EXPECT_EQ(TextFont::Create(0, 500, "DejaVu Sans"), nullptr);

  // A weight of 600 or more on a face without bold emboldens it: the text gets wider.
  ASSERT_TRUE(AddPrivateFontFile(kDejaVu));
  auto normal = TextFont::Create(20, 500, "DejaVu Sans");
  auto emboldened = TextFont::Create(20, 600, "DejaVu Sans");
  ASSERT_TRUE(normal && emboldened);
  EXPECT_EQ(emboldened->File(), kDejaVu);
  TextSurface surface(128, 32);
  surface.SelectFont(normal.get());
  surface.TextOut(0, 0, U"llll");
  const int thin = LitIn(surface, 0, 0, 128, 20);
  surface.SelectFont(emboldened.get());
  surface.TextOut(0, 0, U"llll");
  EXPECT_GT(LitIn(surface, 0, 0, 128, 20), thin);
  RemovePrivateFontFile(kDejaVu);
}

TEST(TextCodePoints, Utf8WhenWellFormedElseCodePage1252) {
  struct Case {
    std::string bytes;
    std::u32string points;
  };
  for (const Case& c : {Case{"Ol\xC3\xA1", U"Ol\u00E1"},           // UTF-8
                        Case{"Ol\xE1", U"Ol\u00E1"},               // 1252
                        Case{"\x80 x\xC3", U"\u20AC x\u00C3"},     // one bad byte: all 1252
                        Case{"\xC0\xAF", U"\u00C0\u00AF"},         // an overlong form is no UTF-8
                        Case{"\xED\xA0\x80", U"\u00ED\u00A0\u20AC"},  // nor is a surrogate
                        Case{"", U""}})
    EXPECT_EQ(TextToCodePoints(c.bytes), c.points) << c.bytes;
}

}  // namespace
