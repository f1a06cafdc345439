#pragma once
// A recording render device with its text renderer in a game folder holding the loading
// screen's files as the game-folder writer makes them; the screen starts closed with no
// tips read, and each frame it presents is kept with its draws.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "../../render/TextFixture.h"
#include "LoadingScreenFiles.h"
#include "game/core/loading/LoadingScreen.h"
#include "game/render/texture/TextureManager.h"
#include "platform/Random.h"
#include "platform/testing/ScriptedClock.h"

namespace loading_testing {

// A drawn quad in back-buffer pixels.
struct Quad {
  float left = 0, top = 0, width = 0, height = 0;
};

class LoadingFixture : public render_testing::TextFixture {
protected:
  void SetUp() override {
    TextFixture::SetUp();
    ASSERT_TRUE(scenefiles::SaveLoadingScreenFiles(folder.Path()));
    g_LoadingScreen = LoadingScreenState{};
    platform::srand(1);
  }
  void TearDown() override {
    while (g_LoadingScreen.openCount > 0) ReleaseLoadingScreen();
    for (KNFont2*& font : g_LoadingScreen.fonts) delete font, font = nullptr;
    g_LoadingScreen = LoadingScreenState{};
    TextFixture::TearDown();
  }

  bool Open(uint32_t width = 800, uint32_t height = 600) {
    if (!CreateWithText(width, height)) return false;
    system.recordDraws = true;
    system.ClearDraws();
    presents = system.PresentCount();
    return true;
  }

  // The frames presented since the last call: for each, the quad of each picture drawn.
  std::vector<std::map<LoadingPicture, Quad>> NewFrames() {
    std::vector<std::map<LoadingPicture, Quad>> frames(system.PresentCount() - presents);
    presents = system.PresentCount();
    if (!frames.empty()) {
      // Every frame draws the background first: that starts the next frame's pictures.
      int frame = -1;
      for (const d3d9::RecordedDraw& draw : system.Draws()) {
        const int picture = PictureOf(draw.texture0);
        if (picture < 0) continue;
        if (picture == kLoadingBackground) ++frame;
        if (frame >= 0 && frame < static_cast<int>(frames.size()))
          frames[static_cast<size_t>(frame)][static_cast<LoadingPicture>(picture)] = QuadOf(draw);
      }
    }
    system.ClearDraws();
    return frames;
  }

  // The text quads drawn with one font of the screen, from the draws not yet taken.
  std::vector<Quad> TextQuads(int slot) {
    std::vector<Quad> quads;
    const KNFont2* font = g_LoadingScreen.fonts[static_cast<size_t>(slot)];
    for (const d3d9::RecordedDraw& draw : system.Draws())
      if (font != nullptr && draw.texture0 == font->texture) quads.push_back(QuadOf(draw));
    return quads;
  }

  int PictureOf(IDirect3DTexture9* texture) const {
    if (texture == nullptr || g_TextureManager == nullptr) return -1;
    for (int picture = 0; picture < kLoadingPictureCount; ++picture) {
      const int index = g_LoadingScreen.textures[static_cast<size_t>(picture)];
      if (index >= 0 && g_TextureManager->Handle(TextureList::UI, index) == texture) return picture;
    }
    return -1;
  }

  static Quad QuadOf(const d3d9::RecordedDraw& draw) {
    d3dx::SpriteVertex v[4] = {};
    if (draw.vertices.size() >= sizeof v) std::memcpy(v, draw.vertices.data(), sizeof v);
    return {v[0].x + 0.5f, v[0].y + 0.5f, v[2].x - v[0].x, v[2].y - v[0].y};
  }

  platform::testing::ScriptedClock clock;
  uint32_t presents = 0;
};

}  // namespace loading_testing
