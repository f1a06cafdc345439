// Every kind of UI draw record drawn through the render device on OpenGL (llvmpipe), from
// texture files written by the tools, checked pixel by pixel. With RYN_SCREENSHOTS set, the
// frame is also saved there as "ui-records.png" to look at.
#include "UIPixelFixture.h"

namespace {

using namespace ui_pixels;

class UIRecordPixelTest : public UIPixelFixture {};

TEST_F(UIRecordPixelTest, EveryRecordKindLandsWhereItShould) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  // Row 1: sprite, tiled, item picture with its grade badge, fill bar, rotated picture.
  Add(0, 2, 30, 0, 10, 10, 32, 32);
  Add(0, 3, 31, 0, 50, 10, 64, 32);
  Add(0, 4, 30, 1, 130, 10, 32, 32).badgeCode = 9;
  UISpriteRecord& bar = Add(0, 4, 30, 2, 180, 10, 32, 32);
  bar.cropMode = 1, bar.cropTop = 16, bar.cropBottom = 32;
  Add(0, 2, -30, 0, 230, 10, 32, 32).rotation = 0.785398f;
  // Row 2: a guild mark in its gold frame, plain quads, a model's glow.
  IDirect3DTexture9* mark = nullptr;
  ASSERT_EQ(D3D_OK, device->device->CreateTexture(16, 12, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &mark, nullptr));
  D3DLOCKED_RECT locked;
  mark->LockRect(0, &locked, nullptr, 0);
  for (uint32_t y = 0; y < 12; ++y)
    for (uint32_t x = 0; x < 16; ++x) static_cast<uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x] = kGreen;
  mark->UnlockRect(0);
  device->textureManager->dynamicSlots[3].texture = mark;
  UISpriteRecord& guild = Add(1, 2, -1, 0, 20, 70, 16, 12);
  guild.dynamicSlot = 3, guild.frameStyle = 1;
  Add(1, 2, -1, 0, 60, 60, 20, 20, 0xFF808080);
  Add(1, 2, -2, 0, 90, 60, 20, 20, 0x80FFFFFF);
  UISpriteRecord& model = Add(1, 5, 0, 0, 140, 80, 10, 10, 0xFFFFFFFF);
  model.meshIndex = 500, model.highlightColor = 0xFF00FF00, model.highlightWidth = model.highlightHeight = 20;
  // Row 3: a text, a shadowed text over grey, a caption over a sprite and one without.
  Add(2, 0, -1, 0, 20, 120, 0, 0).font = Font("Hello");
  Add(2, 2, -1, 0, 100, 115, 70, 30, 0xFF808080);
  Add(3, 1, -1, 0, 105, 120, 0, 0).font = Font("Hello");
  UISpriteRecord& captioned = Add(2, 2, 30, 0, 200, 110, 32, 32);
  std::snprintf(captioned.caption, sizeof captioned.caption, "12");
  captioned.font = Font("12");
  UISpriteRecord& bare = Add(2, 6, 30, 0, 250, 110, 40, 32);
  std::snprintf(bare.caption, sizeof bare.caption, "34");
  bare.font = Font("34");

  const std::vector<uint32_t> pixels = DrawFrame("ui-records.png");
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)]; };

  EXPECT_TRUE(Near(at(26, 26), kRed)) << "sprite";
  EXPECT_TRUE(Near(at(9, 26), kBlack)) << "sprite's left edge";
  EXPECT_TRUE(Near(at(53, 26), kWhite)) << "tile 1, white half";
  EXPECT_TRUE(Near(at(62, 26), kBlack)) << "tile 1, black half";
  EXPECT_TRUE(Near(at(101, 26), kWhite)) << "tile 4, white half";
  EXPECT_TRUE(Near(at(136, 26), kMagenta)) << "badge behind the clear half of the item";
  EXPECT_TRUE(Near(at(154, 26), kBlue)) << "item picture";
  EXPECT_TRUE(Near(at(196, 18), kBlack)) << "fill bar above its slice";
  EXPECT_TRUE(Near(at(196, 34), kCyan)) << "fill bar slice";
  EXPECT_TRUE(Near(at(246, 26), kRed)) << "rotated picture's centre";
  EXPECT_TRUE(Near(at(233, 12), kBlack)) << "rotated picture's corner turned away";
  EXPECT_TRUE(Near(at(28, 76), kGreen)) << "guild mark";
  EXPECT_TRUE(Near(at(28, 82), 0xFFFFD700)) << "gold frame below the mark";
  EXPECT_TRUE(Near(at(70, 70), 0xFF808080)) << "opaque quad";
  EXPECT_TRUE(Near(at(100, 70), 0xFF808080, 8)) << "half-white quad over black";
  const uint32_t glow = at(140, 80);
  EXPECT_EQ(0u, (glow >> 16) & 0xFF) << "glow keeps the green";
  EXPECT_GT((glow >> 8) & 0xFF, 60u) << "additive green glow";
  const Counts text = CountIn(pixels, 20, 118, 70, 140);
  EXPECT_GT(text.bright, 20) << "white text";
  const Counts shadowed = CountIn(pixels, 100, 115, 170, 145);
  EXPECT_GT(shadowed.bright, 20) << "shadowed text";
  EXPECT_GT(shadowed.dark, 10) << "its shadow on the grey";
  EXPECT_GT(CountIn(pixels, 200, 110, 232, 142).bright, 5) << "caption over the sprite";
  EXPECT_GT(CountIn(pixels, 250, 110, 290, 142).bright, 5) << "caption of a kind-6 record";
}

}  // namespace
