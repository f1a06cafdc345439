// Every kind of UI draw record drawn through the render device on OpenGL (llvmpipe), from
// texture files written by the tools, checked pixel by pixel. With RYN_SCREENSHOTS set, the
// frame is also saved there as "ui-records.png" to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "BackBufferPixels.h"
#include "SceneFileWriters.h"
#include "SkipWithoutGl.h"
#include "TempFolder.h"
#include "TextureFileWriters.h"
#include "game/core/Log.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/KNFont2.h"
#include "game/render/RenderDevice.h"
#include "game/render/texture/TextureManager.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/UIScale.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace {

using texturefiles::Bytes;

// Writes small textures and set lists into a temporary game folder, hangs one hand-built record of
// each tested form in the scene's control layers, renders a single frame and compares chosen
// pixels with colours worked out from the source pictures. The fixture owns the device, the object
// tree, the records and the fonts. The layers are given the records' addresses, so the records
// must outlive the tree. The frame follows a fixed order: fixtures on disk, device, scene,
// records, BeginFrame, RenderUI, and the read-back before anything else is drawn.
constexpr uint32_t kWidth = 320, kHeight = 240;
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00,
                   kCyan = 0xFF00FFFF, kMagenta = 0xFFFF00FF, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000,
                   kClear = 0x00000000;

// The atlas, 128 x 128: red (0, 0), green (32, 0), an item picture at (64, 0) whose left half
// is clear and right half blue, and at (0, 32) a bar of yellow over cyan.
std::vector<uint32_t> Atlas() {
  // Texels that no branch below sets stay at alpha 0, so whatever is drawn behind them shows
  // through; the badge check relies on this.
  std::vector<uint32_t> texels(128 * 128, kClear);
  for (uint32_t y = 0; y < 128; ++y)
    for (uint32_t x = 0; x < 128; ++x) {
      // Texels are stored row by row, so (80, 0) is index 80 and (0, 1) is index 128.
      uint32_t& t = texels[y * 128 + x];
      if (y < 32 && x < 32) t = kRed;
      else if (y < 32 && x < 64) t = kGreen;
      else if (y < 32 && x >= 80 && x < 96) t = kBlue;
      else if (y >= 32 && y < 64 && x < 32) t = y < 48 ? kYellow : kCyan;
    }
  return texels;
}

// The badge texture, 512 x 128: the 35 x 35 cell of grade 9 at (315, 0) is magenta.
std::vector<uint32_t> Badges() {
  std::vector<uint32_t> texels(512 * 128, kClear);
  // Cells are 35 wide, so grade 9 starts at 9 * 35 = 315 and ends before 350. A badge cut from a
  // neighbouring cell would be clear and fail the magenta check.
  for (uint32_t y = 0; y < 35; ++y)
    for (uint32_t x = 315; x < 350; ++x) texels[y * 512 + x] = kMagenta;
  return texels;
}

// A 16 x 16 tile, white on the left and black on the right.
std::vector<uint32_t> Tile() {
  std::vector<uint32_t> texels(16 * 16);
  // i % 16 is the column because the tile is 16 wide: texel 23 is column 7 of row 1 and white,
  // texel 24 is column 8 and black.
  for (uint32_t i = 0; i < texels.size(); ++i) texels[i] = i % 16 < 8 ? kWhite : kBlack;
  return texels;
}

bool SaveBytes(const std::filesystem::path& path, const Bytes& bytes) {
  // This overload of create_directories throws on failure, so a folder that cannot be made ends
  // the test with an exception, not with a false result.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The game folder of the tools (its minimap picture makes the texts' textures) with this
// test's UI and effect lists, textures and sets in place of its own.
bool WriteFixtures(const std::filesystem::path& folder) {
  // Must come first: the writes below replace files of the same name, and a later call could put
  // the tools' own lists back.
  if (!scenefiles::MakeGameFolder(folder.string(), "127.0.0.1:1")) return false;
  std::string error;
  // Each result is joined with &=, which does not short-circuit, so the remaining files are still
  // written after one fails. The shared error string is checked once at the end.
  bool ok = SaveBytes(folder / "UI/pix/atlas.rnt", texturefiles::WriteRnt(texturefiles::WriteTga(128, 128, Atlas()), error));
  ok &= SaveBytes(folder / "UI/pix/badges.rnt", texturefiles::WriteRnt(texturefiles::WriteTga(512, 128, Badges()), error));
  ok &= SaveBytes(folder / "UI/pix/tile.rnt", texturefiles::WriteRnt(texturefiles::WriteTga(16, 16, Tile()), error));
  ok &= SaveBytes(folder / "Effect/pix/glow.rnt",
                  texturefiles::WriteRnt(texturefiles::WriteTga(32, 32, std::vector<uint32_t>(32 * 32, kWhite)), error));
  ok &= SaveBytes(folder / "UI/UITextureListN.bin",
                  texturefiles::WriteTextureList({{20, "UI\\pix\\atlas.rnt", 'A'},
                                                  {22, "UI\\pix\\tile.rnt", 'A'},
                                                  {338, "UI\\pix\\badges.rnt", 'A'}},
                                                 512));
  ok &= SaveBytes(folder / "Effect/EffectTextureList.bin",
                  texturefiles::WriteTextureList({{123, "Effect\\pix\\glow.rnt", 'A'}}, 512));
  // Each row is texture index, x, y, width, height and two offsets. Set 30 has the red square as
  // entry 0, the half-clear item as entry 1 and the yellow and cyan bar as entry 2; set 31 is the
  // whole tile. The indices 20 and 22 must match the texture list above.
  const std::string sets = texturefiles::WriteUITextureSetList(
      {{30, "Pictures", {{20, 0, 0, 32, 32, 0, 0}, {20, 64, 0, 32, 32, 0, 0}, {20, 0, 32, 32, 32, 0, 0}}},
       {31, "Tile", {{22, 0, 0, 16, 16, 0, 0}}}});
  ok &= SaveBytes(folder / "UI/UITextureSetList.txt", Bytes(sets.begin(), sets.end()));
  return ok && error.empty();
}

class UIRecordPixelTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(WriteFixtures(folder.Path()));
    LogOpen();
    // At scale 1 a record's coordinates are back buffer pixels, which the positions checked in the
    // test depend on.
    g_UIScaleX = g_UIScaleY = 1.0f;
    g_TimerManager = &timer;
    device = std::make_unique<RenderDevice>(kWidth, kHeight, 32, 0);
    // A machine without a usable device is not a failure: the flag makes the test skip itself, and
    // scene and objects stay null, so nothing may touch them before that check.
    if (device->Create(nullptr) != 1) {
      created = false;
      return;
    }
    objects = std::make_unique<ObjectManager>();
    scene = new KNScene;
    objects->SetCurrentScene(scene);
    objects->Root->AddChild(scene);
  }
  void TearDown() override {
    // Fonts and the object tree go while the device still exists, and the timer pointer is cleared
    // before the member it points to is destroyed.
    fonts.clear();
    objects.reset();
    device.reset();
    g_TimerManager = nullptr;
    LogClose();
  }

  // Appends a new record to a layer and returns it so that the caller can set the fields
  // particular to its kind. Those are set after the append, and the test expects them in the
  // frame. The entry selects a row of the texture set.
  UISpriteRecord& Add(int layer, int kind, int texture, int entry, float x, float y, float w, float h,
                      uint32_t colour = 0xFFFFFFFF) {
    UISpriteRecord& record = records.emplace_back();
    record.Set(kind, texture, x, y, w, h, colour);
    record.setEntry = entry;
    AppendSpriteToLayer(scene->GetControlContainer()->layers, &record, layer);
    return record;
  }
  // Returns a pointer that the fixture keeps owning. Growth of the vector moves only the
  // unique_ptrs, so pointers already stored in records stay valid.
  KNFont2* Font(const char* text) {
    auto& font = fonts.emplace_back(std::make_unique<KNFont2>());
    font->SetText(text, kWhite, 0);
    return font.get();
  }

  std::vector<uint32_t> ReadBackBuffer() { return render_testing::ReadBackBuffer(*device, kWidth, kHeight); }
  static void SaveScreenshot(const std::vector<uint32_t>& pixels) {
    render_testing::SaveScreenshot(pixels, kWidth, kHeight, "ui-records");
  }

  testsupport::TempFolder folder;
  platform::testing::MessageBoxRecorder boxes;
  TimerManager timer;
  std::unique_ptr<RenderDevice> device;
  bool created = true;
  std::unique_ptr<ObjectManager> objects;
  KNScene* scene = nullptr;
  // A deque, because emplace_back leaves references to its elements valid; a vector could move the
  // records while the layers and the test still hold their addresses.
  std::deque<UISpriteRecord> records;
  std::vector<std::unique_ptr<KNFont2>> fonts;
};

::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 24) {
  // Compares blue, green and red and ignores alpha, which is bits 24 to 31. With the default
  // tolerance, a channel expected at 0x80 passes at 0x68, 24 away, and fails at 0x67.
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - e) > tolerance)
      return ::testing::AssertionFailure() << std::hex << "got 0x" << actual << ", expected 0x" << expected;
  }
  return ::testing::AssertionSuccess();
}

// Pixels of a box brighter than half white in every channel, and darker than a quarter.
struct Counts {
  int bright = 0, dark = 0;
};
// The right and bottom edges are exclusive, and the box must lie inside the frame because the
// index is not checked.
Counts CountIn(const std::vector<uint32_t>& pixels, int left, int top, int right, int bottom) {
  Counts counts;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (r > 128 && g > 128 && b > 128) ++counts.bright;
      if (r < 64 && g < 64 && b < 64) ++counts.dark;
    }
  return counts;
}

TEST_F(UIRecordPixelTest, EveryRecordKindLandsWhereItShould) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  // Row 1: sprite, tiled, item picture with its grade badge, fill bar, rotated picture.
  Add(0, 2, 30, 0, 10, 10, 32, 32);
  Add(0, 3, 31, 0, 50, 10, 64, 32);
  // Entry 1 is clear from x 130 to 146 and blue from 146 to 162, so one item shows both the badge
  // behind it and its own picture.
  Add(0, 4, 30, 1, 130, 10, 32, 32).badgeCode = 9;
  UISpriteRecord& bar = Add(0, 4, 30, 2, 180, 10, 32, 32);
  // The crop keeps rows 16 to 32 of the bar, its cyan half, and they stay in place: the slice
  // covers y 26 to 42 and nothing is drawn from 10 to 26.
  bar.cropMode = 1, bar.cropTop = 16, bar.cropBottom = 32;
  // The set number is negated for the rotated form, and the angle is an eighth of a turn in
  // radians.
  Add(0, 2, -30, 0, 230, 10, 32, 32).rotation = 0.785398f;
  // Row 2: a guild mark in its gold frame, plain quads, a model's glow.
  IDirect3DTexture9* mark = nullptr;
  ASSERT_EQ(D3D_OK, device->device->CreateTexture(16, 12, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &mark, nullptr));
  D3DLOCKED_RECT locked;
  mark->LockRect(0, &locked, nullptr, 0);
  // Pitch is in bytes and may exceed the 64 bytes of a row, so it is divided by 4 to step in
  // 32-bit texels.
  for (uint32_t y = 0; y < 12; ++y)
    for (uint32_t x = 0; x < 16; ++x) static_cast<uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x] = kGreen;
  mark->UnlockRect(0);
  device->textureManager->dynamicSlots[3].texture = mark;
  UISpriteRecord& guild = Add(1, 2, -1, 0, 20, 70, 16, 12);
  // Slot 3 is where the mark texture was stored above; the two numbers must agree.
  guild.dynamicSlot = 3, guild.frameStyle = 1;
  Add(1, 2, -1, 0, 60, 60, 20, 20, 0xFF808080);
  Add(1, 2, -2, 0, 90, 60, 20, 20, 0x80FFFFFF);
  UISpriteRecord& model = Add(1, 5, 0, 0, 140, 80, 10, 10, 0xFFFFFFFF);
  model.meshIndex = 500, model.highlightColor = 0xFF00FF00, model.highlightWidth = model.highlightHeight = 20;
  // Row 3: a text, a shadowed text over grey, a caption over a sprite and one without.
  Add(2, 0, -1, 0, 20, 120, 0, 0).font = Font("Hello");
  Add(2, 2, -1, 0, 100, 115, 70, 30, 0xFF808080);
  // One layer above the grey quad, so the text and its shadow land on top of it.
  Add(3, 1, -1, 0, 105, 120, 0, 0).font = Font("Hello");
  UISpriteRecord& captioned = Add(2, 2, 30, 0, 200, 110, 32, 32);
  std::snprintf(captioned.caption, sizeof captioned.caption, "12");
  captioned.font = Font("12");
  UISpriteRecord& bare = Add(2, 6, 30, 0, 250, 110, 40, 32);
  std::snprintf(bare.caption, sizeof bare.caption, "34");
  bare.font = Font("34");

  ASSERT_EQ(1, device->BeginFrame(true));
  objects->RenderUI();
  // Read before DrawFPS, so nothing that call does can reach the pixels under test.
  const std::vector<uint32_t> pixels = ReadBackBuffer();
  device->DrawFPS(0);
  SaveScreenshot(pixels);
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
  // The point is 13 left of and 14 above the centre (246, 26). A 32-pixel square turned by 45
  // degrees reaches only where the two distances add up to about 22.6, and 13 + 14 = 27 lies
  // outside.
  EXPECT_TRUE(Near(at(233, 12), kBlack)) << "rotated picture's corner turned away";
  EXPECT_TRUE(Near(at(28, 76), kGreen)) << "guild mark";
  // The mark fills y 70 to 81, so row 82 is the first one below it.
  EXPECT_TRUE(Near(at(28, 82), 0xFFFFD700)) << "gold frame below the mark";
  EXPECT_TRUE(Near(at(70, 70), 0xFF808080)) << "opaque quad";
  // Alpha 0x80 of white over black gives about 128 in each channel. The tighter tolerance of 8
  // would expose a wrong blend.
  EXPECT_TRUE(Near(at(100, 70), 0xFF808080, 8)) << "half-white quad over black";
  const uint32_t glow = at(140, 80);
  // Only the hue and a minimum strength are checked, since the glow's exact brightness at this
  // point is not fixed here.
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
