// Rendered texts over the recording device: line cuts and limits, colour dimming, the
// texture's alpha cells, widths, drawing with and without shadow, the list of all texts, the
// atlas fallback and the frame-rate line.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TextFixture.h"
#include "game/render/FontSettings.h"
#include "platform/Cp1252.h"
#include "platform/testing/ScriptedClock.h"
#include "platform/text/TextFont.h"
#include "platform/text/TextSurface.h"

namespace render_testing {
namespace {

using TextTest = TextFixture;

struct QuadCorner {
  float x, y;
  uint32_t colour;
  float u, v;
};

// The first corner of a recorded quad (28-byte transformed vertices), as the pixel it
// starts on: a text quad's edge lies half a pixel before that pixel's centre.
QuadCorner Corner(const d3d9::RecordedDraw& draw, int corner = 0) {
  QuadCorner c{};
  const uint8_t* v = draw.vertices.data() + static_cast<size_t>(corner) * draw.stride;
  std::memcpy(&c.x, v, 4);
  std::memcpy(&c.y, v + 4, 4);
  c.x += 0.5f;
  c.y += 0.5f;
  std::memcpy(&c.colour, v + 16, 4);
  std::memcpy(&c.u, v + 20, 4);
  std::memcpy(&c.v, v + 24, 4);
  return c;
}

// The texture's texels, row by row.
std::vector<uint16_t> Texels(IDirect3DTexture9* texture) {
  D3DSURFACE_DESC desc{};
  texture->GetLevelDesc(0, &desc);
  std::vector<uint16_t> texels(static_cast<size_t>(desc.Width) * desc.Height);
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  for (uint32_t y = 0; y < desc.Height; ++y)
    std::memcpy(&texels[y * desc.Width], static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, desc.Width * 2);
  texture->UnlockRect(0);
  return texels;
}

int LitRows(const std::vector<uint16_t>& texels, int from, int to) {
  int lit = 0;
  for (int y = from; y < to; ++y)
    for (int x = 0; x < g_TextAtlasWidth; ++x) lit += texels[static_cast<size_t>(y) * g_TextAtlasWidth + x] != 0;
  return lit;
}

TEST_F(TextTest, LongTextsAreCutIntoTwoLinesWithoutSplittingAPair) {
  ASSERT_TRUE(CreateWithText());
  const std::string a42(42, 'a');
  struct Case {
    std::string text;
    int result;
    std::vector<std::string> lines;
  };
  const std::string pairAt41 = std::string(41, 'a') + "\xC3\xA1" + "b";  // UTF-8 á at 41
  const std::string e9At41 = std::string(41, 'a') + "\xE9" + "bc";       // 1252 é at 41
  const std::string digits100 = [] {
    std::string s;
    for (int i = 0; i < 100; ++i) s += static_cast<char>('0' + i % 10);
    return s;
  }();
  for (const Case& c : {
           Case{"", 1, {""}},
           Case{a42, 1, {a42}},
           Case{a42 + "b", 1, {a42, "b"}},
           Case{e9At41, 1, {std::string(41, 'a'), "\xE9" "bc"}},
           Case{pairAt41, 1, {std::string(41, 'a'), "\xC3\xA1" "b"}},
           Case{digits100, 1, {digits100.substr(0, 42), digits100.substr(42, 40)}},
           Case{std::string(119, 'x'), 1, {std::string(42, 'x'), std::string(40, 'x')}},
       }) {
    KNFont2 font;
    EXPECT_EQ(font.SetText(c.text.c_str(), 0xFFFFFFFF, 0), c.result) << c.text;
    ASSERT_EQ(font.lineCount, static_cast<int>(c.lines.size())) << c.text;
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(std::string(font.lines[i]), c.lines[i]) << c.text;
    EXPECT_LE(std::strlen(font.text), 82u);
  }

  // 120 bytes are refused: the old text and texture stay, with no lines.
  KNFont2 font;
  ASSERT_EQ(font.SetText("kept", 0xFF00FF00, 0), 1);
  IDirect3DTexture9* texture = font.texture;
  EXPECT_EQ(font.SetText(std::string(120, 'y').c_str(), 0xFFFF0000, 0), 0);
  EXPECT_STREQ(font.text, "kept");
  EXPECT_EQ(font.texture, texture);
  EXPECT_EQ(font.lineCount, 0);
  EXPECT_EQ(font.requestedColour, 0xFF00FF00u);
}

TEST_F(TextTest, BrightBrightnessDimsTheTextColour) {
  struct Case {
    int brightness;
    uint32_t colour, drawn;
  };
  for (const Case& c : {Case{70, 0xFF204060, 0xFF022242}, Case{70, 0xFF102030, 0xFF000212},
                        Case{58, 0x80FFFFFF, 0x80FFFFFF}, Case{59, 0x80FFFFFF, 0xFFECECEC},
                        Case{50, 0x12345678, 0x12345678}}) {
    g_GammaBrightness = c.brightness;
    EXPECT_EQ(DimTextColour(c.colour), c.drawn) << c.brightness;
  }
  ASSERT_TRUE(CreateWithText());
  g_GammaBrightness = 70;
  KNFont2 font;
  font.SetText("x", 0xFF204060, 0);
  EXPECT_EQ(font.textColour, 0xFF022242u);
  EXPECT_EQ(font.requestedColour, 0xFF204060u);
  g_GammaBrightness = 50;
}

TEST_F(TextTest, TheTextureHoldsWhiteTexelsWhoseAlphaIsTheIntensity) {
  ASSERT_TRUE(CreateWithText());
  KNFont2 font;
  ASSERT_EQ(font.SetText((std::string(42, 'M') + "W").c_str(), 0xFFFFFFFF, 0), 1);
  ASSERT_NE(font.texture, nullptr);
  D3DSURFACE_DESC desc{};
  font.texture->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 512u);
  EXPECT_EQ(desc.Height, 64u);
  EXPECT_EQ(desc.Format, D3DFMT_A4R4G4B4);
  const std::vector<uint16_t> texels = Texels(font.texture);
  // The rows of the two lines are written; the rest keeps the template's picture.
  for (size_t i = 0; i < 26u * 512; ++i) EXPECT_TRUE(texels[i] == 0 || (texels[i] & 0x0FFF) == 0x0FFF) << std::hex << texels[i];
  // Line 0 in rows 0..12, line 1 from row 13 (H + 1); its single W is narrow.
  EXPECT_GT(LitRows(texels, 0, 12), 100);
  EXPECT_GT(LitRows(texels, 13, 25), 10);
  EXPECT_EQ(LitRows(texels, 25, 26), 0);
  int rightmost = 0;
  for (int y = 13; y < 25; ++y)
    for (int x = 0; x < 512; ++x)
      if (texels[static_cast<size_t>(y) * 512 + x] != 0) rightmost = std::max(rightmost, x);
  EXPECT_LE(rightmost, font.lineWidths[1]);
  EXPECT_GT(font.lineWidths[0], 20 * font.lineWidths[1]);
}

TEST_F(TextTest, UnderlinesAndTheSpacingRowAreClearedButSlashesDrawOverZeros) {
  ASSERT_TRUE(CreateWithText());
  KNFont2 underscores;
  ASSERT_EQ(underscores.SetText("________", 0xFFFFFFFF, 0), 1);
  // The underscores are an almost solid row at the bottom of the cell: cleared.
  EXPECT_EQ(LitRows(Texels(underscores.texture), 0, 13), 0);
  EXPECT_GT(underscores.lineWidths[0], 20);

  KNFont2 plain, slashed;
  ASSERT_EQ(plain.SetText("100", 0xFFFFFFFF, 0), 1);
  ASSERT_EQ(slashed.SetText("100", 0xFFFFFFFF, 1), 1);
  EXPECT_EQ(plain.lineWidths[0], slashed.lineWidths[0]);
  EXPECT_GT(LitRows(Texels(slashed.texture), 0, 13), LitRows(Texels(plain.texture), 0, 13));
  // A text without zeros draws no slash.
  KNFont2 ones, onesSlashed;
  ones.SetText("11", 0xFFFFFFFF, 0);
  onesSlashed.SetText("11", 0xFFFFFFFF, 1);
  EXPECT_EQ(Texels(ones.texture), Texels(onesSlashed.texture));
}

// Letters whose feet are solid rows just above the baseline keep every row of their glyphs:
// the texture's cell above the baseline equals the line drawn alone, converted to alpha.
TEST_F(TextTest, LettersKeepTheirBottomRowsAboveTheBaseline) {
  ASSERT_TRUE(CreateWithText());
  const platform::TextFont& font = *device->textFont;
  for (const char* text : {"Hello", "LLLLLL", "EEEE ZZZZ", "mmmmnnnn", "Hello_world"}) {
    KNFont2 rendered;
    ASSERT_EQ(rendered.SetText(text, 0xFFFFFFFF, 0), 1);
    const std::vector<uint16_t> texels = Texels(rendered.texture);

    platform::TextSurface alone(g_TextAtlasWidth, g_TextFontHeight + 1);
    alone.SelectFont(&font);
    alone.TextOut(0, 0, platform::TextToCodePoints(std::string(text) + " "));
    int bottomRowLit = 0;
    for (int y = 0; y < font.Ascent(); ++y)
      for (int x = 0; x < g_TextAtlasWidth; ++x) {
        const uint32_t a = (alone.Pixels()[y * g_TextAtlasWidth + x] >> 4) & 0xF;
        const uint16_t expected = a ? static_cast<uint16_t>(a << 12 | 0x0FFF) : 0;
        ASSERT_EQ(texels[static_cast<size_t>(y) * g_TextAtlasWidth + x], expected) << text << " row " << y << " column " << x;
        if (y == font.Ascent() - 1) bottomRowLit += expected != 0;
      }
    EXPECT_GT(bottomRowLit, 3) << text << ": the row on the baseline holds the letters' feet";
  }
}

TEST_F(TextTest, WidthsAddSideBySideOrTakeTheWidestStacked) {
  ASSERT_TRUE(CreateWithText());
  KNFont2 font;
  font.SetText("ab", 0xFFFFFFFF, 0);
  struct Case {
    int layout;
    float scale;
    int16_t first, second;
    int width;
  };
  for (const Case& c : {Case{1, 1.0f, 120, 80, 120}, Case{0, 1.5f, 120, 80, 300}, Case{2, 1.0f, 120, 80, 200},
                        Case{1, 3.0f, 0, 0, -1}}) {
    font.layout = c.layout;
    font.scale = c.scale;
    font.lineCount = 2;
    font.lineWidths[0] = c.first;
    font.lineWidths[1] = c.second;
    if (c.width >= 0) {
      EXPECT_EQ(font.GetTextWidth(), c.width) << c.layout;
    } else {
      // No widths: the whole text is measured with the renderer.
      EXPECT_EQ(font.GetTextWidth(), device->textSurface->MeasureWidth(U"ab"));
    }
  }
}

TEST_F(TextTest, RenderDrawsEachLineOverItsShadow) {
  ASSERT_TRUE(CreateWithText());
  g_UIScaleY = 1.6f;  // shadow offset floor(1.6 + 0.5) = 2
  KNFont2 font;
  font.shadowColour = 0xFF101010;
  font.SetText((std::string(42, 'a') + "bb").c_str(), 0xFFFFFF00, 0);
  font.layout = 0;
  font.scale = 2.0f;
  ASSERT_EQ(device->BeginFrame(true), 1);
  system.ClearDraws();
  EXPECT_EQ(font.Render(100, 50, 1), 1);
  const auto& draws = system.Draws();
  ASSERT_EQ(draws.size(), 4u);
  const float w0 = font.lineWidths[0];
  struct Expected {
    float x, y;
    uint32_t colour;
    float v;
  };
  const Expected expected[] = {{102, 53, 0xFF101010, 0}, {100, 51, 0xFFFFFF00, 0},
                               {102 + 2 * w0, 53, 0xFF101010, 13.0f / 64}, {100 + 2 * w0, 51, 0xFFFFFF00, 13.0f / 64}};
  for (size_t i = 0; i < 4; ++i) {
    const QuadCorner c = Corner(draws[i]);
    EXPECT_FLOAT_EQ(c.x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(c.y, expected[i].y) << i;
    EXPECT_EQ(c.colour, expected[i].colour) << i;
    EXPECT_FLOAT_EQ(c.v, expected[i].v) << i;
    EXPECT_EQ(draws[i].texture0, font.texture);
  }
  // Scaled by 2 in both directions: the quad is 2 H high.
  EXPECT_FLOAT_EQ(Corner(draws[1], 2).y - Corner(draws[1], 0).y, 24.0f);

  // Stacked, without shadow, at a fixed position: lines H apart at scale 1.
  font.layout = 1;
  font.fixedX = 7;
  font.fixedY = 9;
  system.ClearDraws();
  EXPECT_EQ(font.Render(100, 50, 0), 1);
  ASSERT_EQ(system.Draws().size(), 2u);
  EXPECT_FLOAT_EQ(Corner(system.Draws()[0]).x, 7);
  EXPECT_FLOAT_EQ(Corner(system.Draws()[0]).y, 10);
  EXPECT_FLOAT_EQ(Corner(system.Draws()[1]).y, 22);

  KNFont2 empty;
  EXPECT_EQ(empty.Render(0, 0, 1), 0);
}

TEST_F(TextTest, WithoutTheTemplateThereIsNoTextureUntilItAppears) {
  const std::string templateFile = folder.Read("UI/minimap.rnt");
  std::filesystem::remove(folder.Path() / "UI/minimap.rnt");
  ASSERT_TRUE(CreateWithText());
  KNFont2 font;
  EXPECT_EQ(font.SetText("later", 0xFFFFFFFF, 0), 0);
  EXPECT_EQ(font.texture, nullptr);
  EXPECT_EQ(font.lineCount, 1);
  ASSERT_EQ(device->BeginFrame(true), 1);
  system.ClearDraws();
  EXPECT_EQ(font.Render(0, 0, 1), 0);  // no solid boxes in place of the glyphs
  EXPECT_TRUE(system.Draws().empty());
  folder.Write("UI/minimap.rnt", templateFile);
  font.Render(0, 0, 0);  // the missing texture is made again by the draw
  EXPECT_NE(font.texture, nullptr);
}

TEST_F(TextTest, ABigAtlasThatCannotBeMadeFallsBackAndRebuildsEveryText) {
  g_TextFontHeight = 24;
  g_TextAtlasWidth = 1024;
  g_TextAtlasHeight = 128;
  ASSERT_TRUE(CreateWithText());
  KNFont2 older;
  ASSERT_EQ(older.SetText("older", 0xFFFFFFFF, 0), 1);
  const int16_t bigWidth = older.lineWidths[0];

  system.FailCall("CreateTexture", E_OUTOFMEMORY);
  KNFont2 font;
  EXPECT_EQ(font.SetText("fallback", 0xFFFFFFFF, 0), 1);
  EXPECT_NE(Log().find("Font atlas 1024x128 failed, falling back to 512x64\r\n"), std::string::npos);
  EXPECT_EQ(g_TextAtlasWidth, 512);
  EXPECT_EQ(g_TextAtlasHeight, 64);
  EXPECT_EQ(g_TextFontHeight, 20);
  EXPECT_EQ(device->textSurface->Width(), 512);
  ASSERT_NE(font.texture, nullptr);
  D3DSURFACE_DESC desc{};
  font.texture->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 512u);
  EXPECT_LT(older.lineWidths[0], bigWidth);  // set again with the smaller font

  // At 512 x 64 a failure only fails that text.
  system.FailCall("CreateTexture", E_OUTOFMEMORY);
  KNFont2 last;
  EXPECT_EQ(last.SetText("none", 0xFFFFFFFF, 0), 0);
  EXPECT_EQ(last.texture, nullptr);
}

TEST_F(TextTest, TheListLinksEveryTextAndRebuildAllSetsThemAgain) {
  ASSERT_TRUE(CreateWithText());
  auto* a = new KNFont2;
  auto* b = new KNFont2;
  auto* c = new KNFont2;
  EXPECT_EQ(g_Font2List, c);
  EXPECT_EQ(c->next, b);
  EXPECT_EQ(b->previous, c);
  delete b;  // from the middle
  EXPECT_EQ(c->next, a);
  EXPECT_EQ(a->previous, c);
  delete c;  // the head
  EXPECT_EQ(g_Font2List, a);
  EXPECT_EQ(a->previous, nullptr);

  a->SetText("again", 0xFF00FF00, 1);
  KNFont2 empty;
  a->lineWidths[0] = -1;
  KNFont2::RebuildAll();
  EXPECT_GT(a->lineWidths[0], 0);
  EXPECT_NE(a->texture, nullptr);
  EXPECT_EQ(a->requestedColour, 0xFF00FF00u);
  EXPECT_EQ(a->slashedZeroes, 1);
  EXPECT_EQ(empty.texture, nullptr);  // an empty text gets no texture
  delete a;
  EXPECT_EQ(g_Font2List, &empty);
}

TEST_F(TextTest, TheSmallFontIsFourFifthsOfTheHeight) {
  struct Case {
    int height, small;
  };
  ASSERT_TRUE(CreateWithText());
  for (const Case& c : {Case{12, 10}, Case{10, 8}, Case{24, 19}, Case{5, 8}}) {
    g_TextFontHeight = c.height;
    device->ReleaseTextRenderer();
    device->CreateTextRenderer();
    EXPECT_EQ(g_TextSmallFontHeight, c.small) << c.height;
    EXPECT_EQ(device->smallTextFont->Height(), c.small);
  }
  g_TextFontHeight = 24;  // with 19 for the small font, big enough to tell them apart
  g_TextAtlasWidth = 1024;
  g_TextAtlasHeight = 128;
  device->ReleaseTextRenderer();
  device->CreateTextRenderer();
  KNFont2 font;
  font.SetText("HHHH", 0xFFFFFFFF, 0);
  // The glyphs of the small font are shorter: fewer rows of the cell are lit.
  auto litRowCount = [&] {
    const std::vector<uint16_t> texels = Texels(font.texture);
    int rows = 0;
    for (int y = 0; y < 25; ++y) rows += LitRows(texels, y, y + 1) > 0;
    return rows;
  };
  const int normal = litRowCount();
  font.SetSmallFont();
  EXPECT_TRUE(font.smallFont);
  EXPECT_LT(litRowCount(), normal);
  EXPECT_EQ(device->textSurface->SelectedFont(), device->textFont.get());
}

TEST_F(TextTest, FontTxtChoosesTheFaceAndWeight) {
  folder.Write("font.txt", "DejaVu Sans\r\n700\r\n");
  ASSERT_TRUE(CreateWithText());
  EXPECT_EQ(device->textFont->File().filename(), "DejaVuSans-Bold.ttf");
  // Without the file the face is the default and the weight stays.
  std::filesystem::remove(folder.Path() / "font.txt");
  device->ReleaseTextRenderer();
  device->CreateTextRenderer();
  EXPECT_EQ(device->textFont->File().filename(), "DejaVuSans-Bold.ttf");
  folder.Write("font.txt", "DejaVu Sans\n0\n");
  device->ReleaseTextRenderer();
  device->CreateTextRenderer();
  EXPECT_EQ(device->textFont->File().filename(), "DejaVuSans.ttf");
}

TEST(FontSettings, TheFirstLineIsTheFaceAndTheSecondTheWeight) {
  struct Case {
    std::string text;
    int32_t weight;  // the weight before
    std::string face;
    int32_t read;
  };
  for (const Case& c : {Case{"Liberation Sans\n700\n", 400, "Liberation Sans", 700},
                        Case{"Liberation Sans", 400, "Liberation Sans", 400},       // no second line
                        Case{"Liberation Sans\n", 400, "Liberation Sans", 400},
                        Case{"\n650", 400, "DejaVu Sans", 650},                    // empty face: default
                        Case{"Face\rjunk\n300", 400, "Face", 300},                // the face ends at a CR
                        Case{"Face\n0\n", 400, "Face", 500},                      // 0 or less: 500
                        Case{"Face\n-7", 400, "Face", 500},
                        Case{"Face\nbold", 400, "Face", 500},                      // no number
                        Case{"Face\n  +900 heavy", 400, "Face", 900},
                        Case{"Face\n99999999999", 400, "Face", 2147483647},        // saturates
                        Case{std::string("Fa\0ce\n200", 10), 400, "Fa", 200}}) {
    const FontSettings settings = ParseFontSettings(c.text, c.weight);
    EXPECT_EQ(settings.face, c.face) << c.text;
    EXPECT_EQ(settings.weight, c.read) << c.text;
  }
}

TEST_F(TextTest, TextsSurviveAResetAndTheRendererFollowsIt) {
  ASSERT_TRUE(CreateWithText());
  KNFont2 font;
  font.SetText("kept", 0xFFFFFFFF, 0);
  IDirect3DTexture9* texture = font.texture;
  device->InvalidateDeviceObjects();
  EXPECT_EQ(device->textSurface, nullptr);
  EXPECT_EQ(device->textFont, nullptr);
  // Between the two, a text is made but not filled.
  KNFont2 meanwhile;
  EXPECT_EQ(meanwhile.SetText("meanwhile", 0xFFFFFFFF, 0), 1);
  // Not filled: it keeps the template's picture, the same as any text made then.
  KNFont2 other;
  other.SetText("other", 0xFFFFFFFF, 0);
  EXPECT_EQ(Texels(meanwhile.texture), Texels(other.texture));
  device->RestoreDeviceObjects();
  EXPECT_NE(device->textSurface, nullptr);
  EXPECT_EQ(font.texture, texture);
}

TEST_F(TextTest, TheFrameRateLineIsSetOnlyWhenItChanges) {
  platform::testing::ScriptedClock clock;
  clock.ms = 10'000;
  ASSERT_TRUE(CreateWithText(800, 600));
  ASSERT_NE(device->frameRateFont, nullptr);
  auto frame = [&](uint32_t ms) {
    clock.Advance(ms);
    device->BeginFrame(true);
    system.ClearDraws();
    device->DrawFPS(1);
  };
  frame(1500);  // the first second has passed: the rate text appears
  EXPECT_EQ(std::string(device->frameRateFont->text).rfind("FPS: ", 0), 0u);
  ASSERT_EQ(system.Draws().size(), 1u);
  const QuadCorner at = Corner(system.Draws()[0]);
  EXPECT_FLOAT_EQ(at.x, 10);
  EXPECT_FLOAT_EQ(at.y, 600 - 15 + 1);
  EXPECT_EQ(at.colour, 0xFFFFFFFFu);

  // Frames within the second draw the same texture without setting it again.
  const size_t created = system.Count("CreateTexture");
  device->frameRateFont->lineWidths[0] = 33;  // a new SetText would measure again
  for (int i = 0; i < 5; ++i) frame(100);
  EXPECT_EQ(device->frameRateFont->lineWidths[0], 33);
  EXPECT_EQ(system.Count("CreateTexture"), created);
  frame(600);  // a new second, a new rate
  EXPECT_NE(device->frameRateFont->lineWidths[0], 33);

  // Switched off: nothing is drawn.
  device->showFrameRate = 0;
  frame(100);
  EXPECT_TRUE(system.Draws().empty());
}

}  // namespace
}  // namespace render_testing

namespace render_testing {
namespace {

// What a text shows: its texels and line widths.
struct Shown {
  std::vector<uint16_t> texels;
  std::vector<int16_t> widths;
  bool operator==(const Shown&) const = default;
};
Shown ShownBy(const KNFont2& font) {
  return {Texels(font.texture), std::vector<int16_t>(font.lineWidths, font.lineWidths + font.lineCount)};
}

// Each case: a text set, then gone; then a new text takes its texture and must show what a
// text of its own, made while nothing was kept, shows.
TEST_F(TextTest, ANewTextTakesTheTextureOfOneGoneAndShowsItsOwnLines) {
  ASSERT_TRUE(CreateWithText());
  struct Case {
    std::string gone, next;
    int goneSlashed, nextSlashed;
    bool nextSmall;
  };
  for (const Case& c : {Case{"123", "123", 0, 0, false}, Case{"Bia17", "Golem", 0, 0, false},
                        Case{"100", "100", 0, 1, false}, Case{"HHHH", "HHHH", 0, 0, true},
                        Case{std::string(50, 'M'), "W", 0, 0, false}}) {
    text_texture_pool::ReleaseAll();
    KNFont2 own;
    if (c.nextSmall) own.SetSmallFont();
    ASSERT_EQ(own.SetText(c.next.c_str(), 0xFFFFFFFF, c.nextSlashed), 1);
    IDirect3DTexture9* goneTexture = nullptr;
    {
      KNFont2 gone;
      ASSERT_EQ(gone.SetText(c.gone.c_str(), 0xFFFF0000, c.goneSlashed), 1);
      goneTexture = gone.texture;
    }
    EXPECT_EQ(text_texture_pool::Count(), 1u);
    KNFont2 next;
    if (c.nextSmall) next.SetSmallFont();
    ASSERT_EQ(next.SetText(c.next.c_str(), 0xFF00FF00, c.nextSlashed), 1);
    EXPECT_EQ(next.texture, goneTexture) << c.gone << " -> " << c.next;
    EXPECT_EQ(text_texture_pool::Count(), 0u);
    EXPECT_TRUE(ShownBy(next) == ShownBy(own)) << c.gone << " -> " << c.next;
    EXPECT_EQ(next.textColour, 0xFF00FF00u);
  }
}

TEST_F(TextTest, ATextSetAgainIsDrawnAgainOnlyWhenItsLinesOrTheFontChanged) {
  ASSERT_TRUE(CreateWithText());
  KNFont2 font;
  ASSERT_EQ(font.SetText("Bia7", 0xFFFFFFFF, 0), 1);
  const Shown first = ShownBy(font);
  IDirect3DTexture9* texture = font.texture;
  ASSERT_EQ(font.SetText("Bia7", 0xFF00FF00, 0), 1);
  EXPECT_EQ(font.texture, texture);
  EXPECT_TRUE(ShownBy(font) == first);
  EXPECT_EQ(font.textColour, 0xFF00FF00u);

  // A bigger font: the same lines are drawn again, as a new text would show them.
  g_TextFontHeight = 16;
  device->ReleaseTextRenderer();
  device->CreateTextRenderer();
  ASSERT_EQ(font.SetText("Bia7", 0xFFFFFFFF, 0), 1);
  KNFont2 fresh;
  ASSERT_EQ(fresh.SetText("Bia7", 0xFFFFFFFF, 0), 1);
  EXPECT_FALSE(ShownBy(font) == first);
  EXPECT_TRUE(ShownBy(font) == ShownBy(fresh));
}

TEST_F(TextTest, KeptTexturesAreBoundedAndGoWithTheDevice) {
  ASSERT_TRUE(CreateWithText());
  {
    std::vector<std::unique_ptr<KNFont2>> crowd;
    for (int i = 0; i < 40; ++i) {
      crowd.push_back(std::make_unique<KNFont2>());
      crowd.back()->SetText(std::to_string(i).c_str(), 0xFFFFFFFF, 0);
    }
  }
  EXPECT_EQ(text_texture_pool::Count(), text_texture_pool::kKept);
  KNFont2::RebuildAll();  // new metrics: no kept texture fits
  EXPECT_EQ(text_texture_pool::Count(), 0u);
  { KNFont2().SetText("last", 0xFFFFFFFF, 0); }
  EXPECT_EQ(text_texture_pool::Count(), 1u);
  device.reset();
  EXPECT_EQ(text_texture_pool::Count(), 0u);
  { KNFont2().SetText("after", 0xFFFFFFFF, 0); }  // no device: nothing made, nothing kept
  EXPECT_EQ(text_texture_pool::Count(), 0u);
}

}  // namespace
}  // namespace render_testing
