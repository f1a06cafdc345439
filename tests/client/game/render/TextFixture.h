#pragma once
// A render device over the recording system in a game folder with the texture files of
// tools/texturefiles (the text-texture template "UI\minimap.rnt" among them), standard text
// metrics and UI scale 1.
#include "RenderFixture.h"
#include "game/render/KNFont2.h"
#include "game/ui/layout/UIScale.h"

namespace render_testing {

class TextFixture : public RenderFixture {
protected:
  void SetUp() override {
    RenderFixture::SetUp();
    g_TextFontHeight = 12;
    g_TextAtlasWidth = 512;
    g_TextAtlasHeight = 64;
    g_UIScale = g_UIScaleX = g_UIScaleY = 1.0f;
  }
  void TearDown() override {
    RenderFixture::TearDown();
    FreeTextTextureTemplate();
  }

  // The device with its text renderer, as after the first restore.
  bool CreateWithText(uint32_t width = 800, uint32_t height = 600) {
    if (!Create(width, height)) {
      ADD_FAILURE() << Log();
      return false;
    }
    device->CreateTextRenderer();
    return device->textSurface != nullptr && device->textFont != nullptr;
  }
};

}  // namespace render_testing
