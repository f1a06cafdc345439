// Texts drawn by the OpenGL device (llvmpipe): a shadowed text and a damage number, read
// back from the back buffer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SkipWithoutGl.h"
#include "TextFixture.h"
#include "TextureFileWriters.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/D3DDevice.h"
#include "game/render/KNFont3.h"
#include "game/render/texture/TextureManager.h"

namespace render_testing {
namespace {

constexpr uint32_t kWidth = 160, kHeight = 96;
constexpr uint32_t kGrey = 0xFF808080;

class HandClock : public TimerManager {
public:
  uint32_t GetServerTime() override { return now; }
  uint32_t now = 50'000;
};

// Ten 10 x 12 glyph cells in a row, each a white 6 x 10 block at (2, 1) on transparent black.
std::string DigitGlyphsRnt() {
  constexpr uint32_t w = 100, h = 12;
  std::vector<uint32_t> argb(w * h, 0);
  for (uint32_t y = 1; y < 11; ++y)
    for (uint32_t x = 0; x < w; ++x)
      if (x % 10 >= 2 && x % 10 < 8) argb[y * w + x] = 0xFFFFFFFF;
  std::string error;
  const auto bytes = texturefiles::WriteRnt(texturefiles::WriteTga(w, h, argb), error);
  return std::string(bytes.begin(), bytes.end());
}

int Brightness(uint32_t pixel) { return static_cast<int>(pixel & 0xFF); }

class TextPixelTest : public ::testing::Test {
protected:
  void SetUp() override {
    WriteDeviceFiles(folder);
    folder.Write("UI/blocks.rnt", DigitGlyphsRnt());
    LogOpen();
    g_TextFontHeight = 12;
    g_TextAtlasWidth = 512;
    g_TextAtlasHeight = 64;
    g_UIScale = g_UIScaleX = g_UIScaleY = 1.0f;
    g_GammaBrightness = 50;
    device = std::make_unique<RenderDevice>(kWidth, kHeight, 32, 0);
    ready = device->Create(nullptr) == 1 && device->textSurface;
  }
  void TearDown() override {
    device.reset();
    FreeTextTextureTemplate();
    LogClose();
  }

  // Clears to grey (or `clear`), runs the draws, ends the scene and reads the back buffer.
  template <class Draws>
  std::vector<uint32_t> Frame(Draws draws, uint32_t clear = kGrey) {
    device->clearColour = clear;
    EXPECT_EQ(device->BeginFrame(true), 1);
    draws();
    device->DrawFPS(0);
    IDirect3DDevice9* d = device->device;
    IDirect3DSurface9* target = nullptr;
    d->GetRenderTarget(0, &target);
    if (target->Desc().MultiSampleType != D3DMULTISAMPLE_NONE) {
      // A multisampled back buffer is read through a resolve into a plain target.
      IDirect3DSurface9* resolved = nullptr;
      d->CreateRenderTarget(kWidth, kHeight, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, false, &resolved, nullptr);
      EXPECT_EQ(d->StretchRect(target, nullptr, resolved, nullptr, D3DTEXF_NONE), D3D_OK);
      target->Release();
      target = resolved;
    }
    IDirect3DSurface9* copy = nullptr;
    d->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr);
    EXPECT_EQ(d->GetRenderTargetData(target, copy), D3D_OK);
    std::vector<uint32_t> pixels(kWidth * kHeight);
    D3DLOCKED_RECT locked{};
    copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    for (uint32_t y = 0; y < kHeight; ++y)
      for (uint32_t x = 0; x < kWidth; ++x)
        pixels[y * kWidth + x] = *reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4);
    copy->UnlockRect();
    copy->Release();
    target->Release();
    return pixels;
  }

  testsupport::TempFolder folder;
  std::unique_ptr<RenderDevice> device;
  bool ready = false;
};

TEST_F(TextPixelTest, TextIsWhiteOverABlackShadowOnePixelDownAndRight) {
  if (!ready) SKIP_WITHOUT_GL() << "no OpenGL device";
  KNFont2 font;
  ASSERT_EQ(font.SetText("HIH", 0xFFFFFFFF, 0), 1);
  const auto pixels = Frame([&] { font.Render(20, 30, 1); });
  // The right-most white and the right-most black column, the lowest of each.
  int whiteRight = -1, blackRight = -1, whiteBottom = -1, blackBottom = -1, white = 0, black = 0;
  for (uint32_t y = 0; y < kHeight; ++y)
    for (uint32_t x = 0; x < kWidth; ++x) {
      const int b = Brightness(pixels[y * kWidth + x]);
      if (b > 0xE0) {
        ++white;
        whiteRight = std::max(whiteRight, static_cast<int>(x));
        whiteBottom = std::max(whiteBottom, static_cast<int>(y));
      } else if (b < 0x30) {
        ++black;
        blackRight = std::max(blackRight, static_cast<int>(x));
        blackBottom = std::max(blackBottom, static_cast<int>(y));
      }
    }
  EXPECT_GT(white, 20);
  EXPECT_GT(black, 10);
  EXPECT_EQ(blackRight, whiteRight + 1);
  EXPECT_EQ(blackBottom, whiteBottom + 1);
  // The text starts at its position (the row below y: Render draws one row lower).
  EXPECT_GE(whiteRight, 20 + font.lineWidths[0] - 4);
  EXPECT_LE(whiteRight, 20 + font.lineWidths[0]);
  // Elsewhere the frame keeps the clear colour.
  EXPECT_EQ(pixels[5 * kWidth + 5] & 0xFFFFFF, kGrey & 0xFFFFFF);
  EXPECT_EQ(pixels[80 * kWidth + 150] & 0xFFFFFF, kGrey & 0xFFFFFF);
}

// The 4-bit alpha of every texel of a text texture, row by row.
std::vector<int> AlphaTexels(IDirect3DTexture9* texture, uint32_t& width) {
  D3DSURFACE_DESC desc{};
  texture->GetLevelDesc(0, &desc);
  width = desc.Width;
  std::vector<int> alpha(static_cast<size_t>(desc.Width) * desc.Height);
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  for (uint32_t y = 0; y < desc.Height; ++y)
    for (uint32_t x = 0; x < desc.Width; ++x)
      alpha[y * desc.Width + x] = reinterpret_cast<const uint16_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] >> 12;
  texture->UnlockRect(0);
  return alpha;
}

// Unscaled text is a copy of its texture's lines: each texel on its own pixel, nothing
// above, below or beside the line, at every font height the UI scales give.
// With and without multisampling (the graphics options' default uses it).
TEST_F(TextPixelTest, EveryTexelOfALineLandsOnItsOwnPixelAndNothingElseIsDrawn) {
  if (!ready) SKIP_WITHOUT_GL() << "no OpenGL device";
  for (const int msaa : {0, 4})
  for (const int height : {10, 12, 14, 15}) {
    SCOPED_TRACE("multisampling " + std::to_string(msaa));
    if (msaa != device->builtMsaa) {
      device.reset();
      g_DeviceMsaa = msaa;
      device = std::make_unique<RenderDevice>(kWidth, kHeight, 32, 0);
      ASSERT_EQ(device->Create(nullptr), 1);
      g_DeviceMsaa = 0;
      IDirect3DSurface9* target = nullptr;
      device->device->GetRenderTarget(0, &target);
      EXPECT_EQ(target->Desc().MultiSampleType != D3DMULTISAMPLE_NONE, msaa != 0);
      target->Release();
    }
    g_TextFontHeight = height;
    device->ReleaseTextRenderer();
    device->CreateTextRenderer();
    KNFont2 font;
    // The W fills the cell's first column and the bar and accents reach high and low: the
    // quad's edges are where wrong sampling shows.
    ASSERT_EQ(font.SetText("W|\xC3\x8A\xC3\x87 Entrar Conta", 0xFFFFFFFF, 0), 1);
    uint32_t atlasWidth = 0;
    const std::vector<int> alpha = AlphaTexels(font.texture, atlasWidth);
    bool leftLit = false;
    for (int y = 0; y < height; ++y) leftLit |= alpha[static_cast<size_t>(y) * atlasWidth] != 0;
    EXPECT_TRUE(leftLit) << "height " << height;
    const int x0 = 7, y0 = 20 + 1;  // Render draws one row below its position
    const auto pixels = Frame([&] { font.Render(x0, y0 - 1, 0); }, 0xFF000000);
    int differing = 0;
    for (int y = 0; y < static_cast<int>(kHeight); ++y)
      for (int x = 0; x < static_cast<int>(kWidth); ++x) {
        const int tx = x - x0, ty = y - y0;
        const bool inside = tx >= 0 && tx < font.lineWidths[0] && ty >= 0 && ty < height;
        const int expected = inside ? alpha[static_cast<size_t>(ty) * atlasWidth + static_cast<size_t>(tx)] * 17 : 0;
        const int seen = Brightness(pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)]);
        if (std::abs(seen - expected) > 2 && differing++ < 5)
          ADD_FAILURE() << "height " << height << ": pixel (" << x << ", " << y << ") is " << seen << ", texel "
                        << expected;
      }
    EXPECT_EQ(differing, 0) << "height " << height;
  }
}

TEST_F(TextPixelTest, ADamageNumberShowsItsDigitsAroundItsPosition) {
  if (!ready) SKIP_WITHOUT_GL() << "no OpenGL device";
  HandClock clock;
  g_TimerManager = &clock;
  ObjectManager manager;
  const int digits = g_TextureManager->FindOrAddUITexture("UI\\blocks.rnt", 'A');
  UITextureSetSlot& slot = g_TextureManager->textureSets[138];
  slot.count = 16;
  slot.entries = std::make_unique<UITextureSetEntry[]>(16);
  for (int i = 0; i < 16; ++i) slot.entries[static_cast<size_t>(i)] = {digits, (i % 10) * 10, 0, 10, 12, 0, 0};

  // Kind 2 at (80, 60): it starts 80 pixels higher and settles at scale 0.6 after 210 ms.
  KNFont3 number("123", 80, 140, 0xFFFFFFFF, 1.0f, 0, 0, 1000, 0, 2);
  g_UIScaleY = 1.5f;  // k = 1 for the animation step
  clock.now = number.startTime + 300;
  number.FrameMove(0);
  g_UIScaleY = 1.0f;
  const auto pixels = Frame([&] { number.Render(); });
  g_TimerManager = nullptr;

  // Glyph centres: (record x - centre) x 0.6 / 0.7 + x, the '1' 3 pixels further left.
  const float ratio = 0.6f / 0.7f;
  const int y = number.y;
  const int centres[] = {static_cast<int>(number.x - 7 * ratio - 3), number.x, static_cast<int>(number.x + 7 * ratio)};
  for (int cx : centres) EXPECT_GT(Brightness(pixels[y * kWidth + cx]), 0xE0) << cx;
  // Between the glyphs and around the row the background shows.
  EXPECT_EQ(pixels[y * kWidth + (centres[1] + centres[2]) / 2 + 1] & 0xFFFFFF, kGrey & 0xFFFFFF);
  EXPECT_EQ(pixels[y * kWidth + centres[0] - 6] & 0xFFFFFF, kGrey & 0xFFFFFF);
  EXPECT_EQ(pixels[(y - 8) * kWidth + number.x] & 0xFFFFFF, kGrey & 0xFFFFFF);
  EXPECT_EQ(pixels[(y + 8) * kWidth + number.x] & 0xFFFFFF, kGrey & 0xFFFFFF);
}

}  // namespace
}  // namespace render_testing
