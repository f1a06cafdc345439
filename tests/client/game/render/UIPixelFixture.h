#pragma once
// UI drawing on OpenGL (llvmpipe) through the render device: a game folder made by the
// tools with this fixture's UI textures and sets, a current scene whose container's layers
// are drawn by the UI pass, and the back buffer read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "BackBuffer.h"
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
#include "game/ui/layout/UIScale.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace ui_pixels {

using texturefiles::Bytes;

inline constexpr uint32_t kWidth = 320, kHeight = 240;
inline constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00,
                   kCyan = 0xFF00FFFF, kMagenta = 0xFFFF00FF, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000,
                   kClear = 0x00000000;

// The atlas, 128 x 128: red (0, 0), green (32, 0), an item picture at (64, 0) whose left half
// is clear and right half blue, and at (0, 32) a bar of yellow over cyan.
inline std::vector<uint32_t> Atlas() {
  std::vector<uint32_t> texels(128 * 128, kClear);
  for (uint32_t y = 0; y < 128; ++y)
    for (uint32_t x = 0; x < 128; ++x) {
      uint32_t& t = texels[y * 128 + x];
      if (y < 32 && x < 32) t = kRed;
      else if (y < 32 && x < 64) t = kGreen;
      else if (y < 32 && x >= 80 && x < 96) t = kBlue;
      else if (y >= 32 && y < 64 && x < 32) t = y < 48 ? kYellow : kCyan;
    }
  return texels;
}

// The badge texture, 512 x 128: the 35 x 35 cell of grade 9 at (315, 0) is magenta.
inline std::vector<uint32_t> Badges() {
  std::vector<uint32_t> texels(512 * 128, kClear);
  for (uint32_t y = 0; y < 35; ++y)
    for (uint32_t x = 315; x < 350; ++x) texels[y * 512 + x] = kMagenta;
  return texels;
}

// A 16 x 16 tile, white on the left and black on the right.
inline std::vector<uint32_t> Tile() {
  std::vector<uint32_t> texels(16 * 16);
  for (uint32_t i = 0; i < texels.size(); ++i) texels[i] = i % 16 < 8 ? kWhite : kBlack;
  return texels;
}

inline bool SaveBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The game folder of the tools (its minimap picture makes the texts' textures) with this
// test's UI and effect lists, textures and sets in place of its own.
inline bool WriteFixtures(const std::filesystem::path& folder) {
  if (!scenefiles::MakeGameFolder(folder.string(), "127.0.0.1:1")) return false;
  std::string error;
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
  const std::string sets = texturefiles::WriteUITextureSetList(
      {{30, "Pictures", {{20, 0, 0, 32, 32, 0, 0}, {20, 64, 0, 32, 32, 0, 0}, {20, 0, 32, 32, 32, 0, 0}}},
       {31, "Tile", {{22, 0, 0, 16, 16, 0, 0}}},
       // Controls: the cursor (clear left half, blue right half), a button's five states
       // (red, green, yellow, cyan, blue), a gauge of red then green, list-row highlights
       // (selected green, others clear).
       {0, "Cursor", {{20, 64, 0, 32, 32, 0, 0}}},
       {32, "Button", {{20, 0, 0, 32, 32, 0, 0}, {20, 32, 0, 32, 32, 0, 0}, {20, 0, 32, 32, 16, 0, 0},
                       {20, 0, 48, 32, 16, 0, 0}, {20, 80, 0, 16, 32, 0, 0}}},
       {33, "Gauge", {{20, 0, 0, 64, 32, 0, 0}}},
       {566, "Row highlight", {{20, 32, 0, 32, 32, 0, 0}, {20, 64, 0, 16, 32, 0, 0}, {20, 64, 0, 16, 32, 0, 0}}}});
  ok &= SaveBytes(folder / "UI/UITextureSetList.txt", Bytes(sets.begin(), sets.end()));
  return ok && error.empty();
}

class UIPixelFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(WriteFixtures(folder.Path()));
    LogOpen();
    g_UIScaleX = g_UIScaleY = 1.0f;
    g_TimerManager = &timer;
    device = std::make_unique<RenderDevice>(kWidth, kHeight, 32, 0);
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
    fonts.clear();
    objects.reset();
    device.reset();
    g_TimerManager = nullptr;
    LogClose();
  }

  UISpriteRecord& Add(int layer, int kind, int texture, int entry, float x, float y, float w, float h,
                      uint32_t colour = 0xFFFFFFFF) {
    UISpriteRecord& record = records.emplace_back();
    record.Set(kind, texture, x, y, w, h, colour);
    record.setEntry = entry;
    AppendSpriteToLayer(scene->GetControlContainer()->layers, &record, layer);
    return record;
  }
  KNFont2* Font(const char* text) {
    auto& font = fonts.emplace_back(std::make_unique<KNFont2>());
    font->SetText(text, kWhite, 0);
    return font.get();
  }

  // Draws the UI layers as they stand into a fresh frame and reads it back; saved as
  // `screenshot` (see SaveScreenshot).
  std::vector<uint32_t> DrawFrame(const char* screenshot) {
    return render_testing::DrawUIFrame(*device, *objects, kWidth, kHeight, screenshot);
  }
  testsupport::TempFolder folder;
  platform::testing::MessageBoxRecorder boxes;
  TimerManager timer;
  std::unique_ptr<RenderDevice> device;
  bool created = true;
  std::unique_ptr<ObjectManager> objects;
  KNScene* scene = nullptr;
  std::deque<UISpriteRecord> records;
  std::vector<std::unique_ptr<KNFont2>> fonts;
};

using render_testing::Near;

// Pixels of a box brighter than half white in every channel, and darker than a quarter.
struct Counts {
  int bright = 0, dark = 0;
};
inline Counts CountIn(const std::vector<uint32_t>& pixels, int left, int top, int right, int bottom) {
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

}  // namespace ui_pixels
