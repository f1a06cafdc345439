#pragma once
// A render device over the recording system in a game folder that holds what the texture
// manager and the text textures need: empty texture lists, a set list of one set, and the text-texture
// template "UI\minimap.rnt" (a 1 x 1 TGA in the rnt form).
#include <string>

#include "RenderFixture.h"
#include "game/render/KNFont2.h"
#include "game/ui/UIScale.h"

namespace render_testing {

// The rnt form: four bytes the reader drops, then a TGA without its footer.
inline std::string TextTemplateRnt() {
  std::string tga(18, '\0');
  tga[2] = 2;        // true colour
  tga[12] = 1;       // width 1
  tga[14] = 1;       // height 1
  tga[16] = 32;      // bits per pixel
  tga[17] = 0x28;    // top-down, 8 alpha bits
  return std::string("RNT0") + tga + std::string("\x10\x20\x30\xFF", 4);
}

// The files the device's texture manager and texts read at creation.
inline void WriteTextFiles(testsupport::TempFolder& folder) {
  for (const char* list : {"UI/UITextureListN.bin", "Effect/EffectTextureList.bin", "Mesh/MeshTextureList.bin",
                           "Env/EnvTextureList3.bin"})
    folder.Write(list, "");
  folder.Write("UI/UITextureSetList.txt", "[frame]\nSetIndex:0\nItemCount:1\n0,0,0,8,8,0,0\n");
  folder.Write("UI/minimap.rnt", TextTemplateRnt());
}

class TextFixture : public RenderFixture {
protected:
  void SetUp() override {
    RenderFixture::SetUp();
    WriteTextFiles(folder);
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
