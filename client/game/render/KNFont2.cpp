#include "game/render/KNFont2.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "game/core/Log.h"
#include "game/core/data/SkillRules.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/texture/TextureFile.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/layout/UIScale.h"
#include "platform/Cp1252.h"
#include "platform/Files.h"
#include "platform/d3dx/D3DXTexture.h"
#include "platform/text/TextFont.h"
#include "platform/text/TextSurface.h"

int32_t g_TextFontHeight = 12;
int32_t g_TextSmallFontHeight = 10;
int32_t g_TextAtlasWidth = 512;
int32_t g_TextAtlasHeight = 64;
KNFont2* g_Font2List = nullptr;

namespace {

constexpr const char* kTextTemplateFile = "UI\\minimap.rnt";
constexpr int kBlankCells = 45;          // spaces that blacken a line's cells first
constexpr size_t kLineCharacters = 96;   // characters drawn of one line
constexpr size_t kWidthCharacters = 256; // characters measured of a whole text
constexpr int kFallbackAtlasWidth = 512, kFallbackAtlasHeight = 64, kFallbackFontHeight = 20;

// Whether the game folder holds the text-texture template "UI\minimap.rnt". Text textures
// are filled from the rasterised lines, so only its presence matters; it is checked once.
bool s_textTemplateFound = false;

bool LoadTextTemplate() {
  if (s_textTemplateFound) return true;
  std::FILE* file = platform::OpenFile(kTextTemplateFile, "rb");
  if (!file) return false;
  s_textTemplateFound = !RestoreContainer(platform::ReadWholeFile(file), false).empty();
  return s_textTemplateFound;
}

// A line's code points: UTF-8 when it is valid, else code page 1252; at most `limit`.
std::u32string LineCodePoints(std::string_view line, size_t limit) {
  std::u32string points = platform::TextToCodePoints(line);
  if (points.size() > limit) points.resize(limit);
  return points;
}

RenderDevice* TextDevice() {
  return g_RenderDevice && g_RenderDevice->textSurface ? g_RenderDevice : nullptr;
}

// Clears the line-spacing row and any almost solid row (40 percent or more of the line's
// width lit: an underline, a run of underscores) at the bottom of the glyph cell. Only rows
// below the baseline are candidates: the last rows above it are the bottom of the letters
// themselves ("L", "E", "Hello"), which would otherwise lose their feet at common heights.
void ClearUnderlineRows(platform::TextSurface& surface, int top, int width, int cellHeight) {
  const int H = g_TextFontHeight;
  const int c = std::min(width + 4, surface.Width());
  const int baseline = surface.SelectedFont() ? surface.SelectedFont()->Ascent() : 0;
  for (int r = std::max({0, cellHeight - 3, baseline}); r <= H; ++r) {
    const int row = top + r;
    if (row < 0 || row >= surface.Height()) continue;
    uint32_t* pixels = surface.Pixels() + static_cast<size_t>(row) * static_cast<size_t>(surface.Width());
    const int lit = static_cast<int>(std::count_if(pixels, pixels + c, [](uint32_t v) { return (v & 0xFF) > 4; }));
    if (r >= H || lit * 10 >= c * 4) std::fill(pixels, pixels + c, 0u);
  }
}

}  // namespace

uint32_t DimTextColour(uint32_t colour) {
  const int b = g_GammaBrightness;
  if (b < 59) return colour;
  uint32_t dimmed = 0xFF000000;
  for (int shift = 0; shift < 24; shift += 8) {
    const int channel = static_cast<int>((colour >> shift) & 0xFF);
    dimmed |= static_cast<uint32_t>(std::max(0, channel - (b - 40))) << shift;
  }
  return dimmed;
}

void FreeTextTextureTemplate() {
  s_textTemplateFound = false;
  text_texture_pool::ReleaseAll();
}

KNFont2::KNFont2() {
  next = g_Font2List;
  if (g_Font2List) g_Font2List->previous = this;
  g_Font2List = this;
}

KNFont2::~KNFont2() {
  if (previous) {
    previous->next = next;
  } else if (g_Font2List == this) {
    g_Font2List = next;
  }
  if (next) next->previous = previous;
  // Kept only while the device that made it lives (the pool goes with the device).
  if (texture && textureKey.Valid() && g_RenderDevice && g_RenderDevice->device) {
    KeptTextTexture kept{texture, textureKey, {}};
    std::copy(std::begin(lineWidths), std::end(lineWidths), kept.lineWidths);
    text_texture_pool::Give(kept);
    texture = nullptr;
  }
  ReleaseAndClear(texture);
}

// The key of the lines just set, as the current text renderer would draw them; no key
// without a text renderer (nothing is rasterised then).
TextTextureKey KNFont2::CurrentKey() const {
  const RenderDevice* device = TextDevice();
  if (!device) return {};
  TextTextureKey key;
  for (int i = 0; i < lineCount; ++i) (key.lines += lines[i]) += '\n';
  key.fontHeight = g_TextFontHeight;
  key.atlasWidth = g_TextAtlasWidth;
  key.atlasHeight = g_TextAtlasHeight;
  key.generation = text_texture_pool::Generation();
  key.slashedZeroes = slashedZeroes != 0;
  key.smallFont = smallFont && device->smallTextFont;
  return key;
}

// A texture a gone text left, best one holding these lines; true when it does.
bool KNFont2::TakeKeptTexture(const TextTextureKey& key) {
  const KeptTextTexture kept = text_texture_pool::Take(key);
  if (!kept.texture) return false;
  texture = kept.texture;
  textureKey = kept.key;
  if (!(kept.key == key)) return false;
  std::copy(std::begin(kept.lineWidths), std::end(kept.lineWidths), lineWidths);
  return true;
}

int KNFont2::SetText(const char* newText, uint32_t colour, int slashed) {
  lineCount = 0;
  const std::string copy = newText ? newText : "";
  if (copy.size() >= kRefusedTextBytes) return 0;
  requestedColour = colour;
  slashedZeroes = slashed;
  textColour = DimTextColour(colour);
  std::memset(text, 0, sizeof text);
  std::memcpy(text, copy.data(), std::min<size_t>(copy.size(), kMaxTextBytes));

  const int n = static_cast<int>(std::strlen(text));
  std::memset(lines, 0, sizeof lines);
  if (n <= kLineBytes) {
    std::memcpy(lines[0], text, static_cast<size_t>(n));
    lineCount = 1;
  } else {
    // A pair's first byte never ends the first line.
    const int first = IsDbcsBoundary(text, kLineBytes - 1) ? kLineBytes : kLineBytes - 1;
    std::memcpy(lines[0], text, static_cast<size_t>(first));
    std::memcpy(lines[1], text + first, static_cast<size_t>(n - first));
    lineCount = 2;
  }
  const TextTextureKey key = CurrentKey();
  if (key.Valid()) {
    if (texture && key == textureKey) return 1;  // it holds these lines already
    if (!texture && TakeKeptTexture(key)) return 1;
  }
  if (RenderDevice* device = TextDevice()) RasteriseLines(*device);

  if (!texture) {
    if (const int made = MakeTexture(); made >= 0) return made;
  }
  if (!texture) return 0;
  FillTexture();
  textureKey = key;
  return 1;
}

void KNFont2::RasteriseLines(RenderDevice& device) {
  platform::TextSurface& surface = *device.textSurface;
  const int H = g_TextFontHeight;
  const int clearRows = std::min(lineCount * H, surface.Height());
  std::fill(surface.Pixels(), surface.Pixels() + static_cast<size_t>(std::max(clearRows, 0)) * surface.Width(), 0u);

  const bool small = smallFont && device.smallTextFont;
  const int cellHeight = small ? g_TextSmallFontHeight : H;
  if (small) surface.SelectFont(device.smallTextFont.get());
  for (int i = 0; i < lineCount; ++i) {
    const int top = (H + 1) * i;
    surface.TextOut(0, top, std::u32string(kBlankCells, U' '));
    const std::string line = lines[i];
    surface.TextOut(0, top, LineCodePoints(line + " ", kLineCharacters));
    if (slashedZeroes) {
      std::string slashes(line.size(), ' ');
      for (size_t k = 0; k < line.size(); ++k)
        if (line[k] == '0') slashes[k] = '/';
      if (slashes.find('/') != std::string::npos) {
        surface.SetOpaqueBackground(false);
        surface.TextOut(0, top, LineCodePoints(slashes, kLineCharacters));
        surface.SetOpaqueBackground(true);
      }
    }
    const int width = surface.MeasureWidth(LineCodePoints(line, kLineCharacters));
    lineWidths[i] = static_cast<int16_t>(width);
    if (width > 2) ClearUnderlineRows(surface, top, width, cellHeight);
  }
  if (small) surface.SelectFont(device.textFont.get());
}

// Makes the texture. -1 when it was made; else the result SetText answers (the atlas
// fallback sets every text again, this one included). The texels are written straight from
// the rasterised lines, so the texture is made empty: the template is not decoded, though a
// game folder without it still shows no text.
int KNFont2::MakeTexture() {
  if (!g_RenderDevice || !g_RenderDevice->device) return 0;
  RenderDevice& device = *g_RenderDevice;
  if (!device.savageFlag && !LoadTextTemplate()) return 0;
  const auto W = static_cast<uint32_t>(g_TextAtlasWidth), A = static_cast<uint32_t>(g_TextAtlasHeight);
  if (SUCCEEDED(D3DXCreateTexture(device.device, W, A, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED, &texture))) return -1;
  texture = nullptr;
  if (g_TextAtlasWidth <= kFallbackAtlasWidth && g_TextAtlasHeight <= kFallbackAtlasHeight) return 0;
  LogPrintf("Font atlas %dx%d failed, falling back to 512x64\r\n", g_TextAtlasWidth, g_TextAtlasHeight);
  g_TextAtlasWidth = kFallbackAtlasWidth;
  g_TextAtlasHeight = kFallbackAtlasHeight;
  g_TextFontHeight = std::min(g_TextFontHeight, kFallbackFontHeight);
  device.ReleaseTextRenderer();
  device.CreateTextRenderer();
  RebuildAll();
  if (g_CurrentScene && g_CurrentScene->NoticePanel) g_CurrentScene->NoticePanel->Layout();
  return texture ? 1 : 0;
}

// White texels whose alpha is the upper four bits of the rendered intensity; every texel
// outside the text's lines is clear, so nothing of an earlier text stays behind.
void KNFont2::FillTexture() {
  D3DLOCKED_RECT locked{};
  if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) return;
  const RenderDevice* device = TextDevice();
  if (device) {
    const platform::TextSurface& surface = *device->textSurface;
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    const int rows = std::min({(g_TextFontHeight + 1) * lineCount, static_cast<int>(desc.Height), surface.Height()});
    const int columns = std::min({g_TextAtlasWidth, static_cast<int>(desc.Width), surface.Width()});
    for (int y = 0; y < static_cast<int>(desc.Height); ++y) {
      auto* texels = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch);
      std::fill(texels, texels + desc.Width, uint16_t{0});
      if (y >= rows) continue;
      const uint32_t* pixels = surface.Pixels() + static_cast<size_t>(y) * static_cast<size_t>(surface.Width());
      for (int x = 0; x < columns; ++x) {
        const uint32_t a = (pixels[x] >> 4) & 0xF;
        if (a != 0) texels[x] = static_cast<uint16_t>((a << 12) | 0x0FFF);
      }
    }
  }
  texture->UnlockRect(0);
}

int KNFont2::GetTextWidth() {
  int width = 0;
  for (int i = 0; i < std::min(lineCount, 3); ++i)
    width = layout == 1 ? std::max(width, static_cast<int>(lineWidths[i])) : width + lineWidths[i];
  if (width <= 0 && text[0] != '\0') {
    if (RenderDevice* device = TextDevice()) width = device->textSurface->MeasureWidth(LineCodePoints(text, kWidthCharacters));
  }
  return layout == 1 ? width : static_cast<int>(static_cast<float>(width) * scale);
}

void KNFont2::Tint(uint32_t colour, uint32_t shown) {
  requestedColour = colour;
  textColour = shown;
}

void KNFont2::SetTextAgain() {
  const std::string copy = text;
  SetText(copy.c_str(), requestedColour, slashedZeroes);
}

int KNFont2::Render(int x, int y, int shadow) {
  const float X = static_cast<float>(fixedX != -1 ? fixedX : x);
  const float Y = static_cast<float>((fixedY != -1 ? fixedY : y) + 1);
  if (!texture) SetTextAgain();
  const size_t length = strnlen(text, sizeof text);
  // Without a texture the quads would show solid boxes in the text colour.
  if (length == 0 || length >= 256 || !texture || !g_RenderDevice) return 0;
  RenderDevice& device = *g_RenderDevice;
  device.SetLighting(2);
  const float o = std::max(std::floor(g_UIScaleY + 0.5f), 1.0f);
  const float H = static_cast<float>(g_TextFontHeight);
  float d = 0.0f;
  for (int i = 0; i < lineCount; ++i) {
    const float w = lineWidths[i];
    const float top = static_cast<float>((g_TextFontHeight + 1) * i);
    if (layout == 1) {
      if (shadow) device.DrawTextRegion(0, top, w, H, X + o, Y + o + H * static_cast<float>(i), texture, shadowColour, 1, 1);
      device.DrawTextRegion(0, top, w, H, X, Y + H * static_cast<float>(i), texture, textColour, 1, 1);
    } else {
      if (shadow) device.DrawTextRegion(0, top, w, H, X + d + o, Y + o, texture, shadowColour, scale, scale);
      device.DrawTextRegion(0, top, w, H, X + d, Y, texture, textColour, scale, scale);
      d += w * scale;
    }
  }
  return 1;
}

void KNFont2::SetSmallFont() {
  if (smallFont) return;
  smallFont = true;
  if (text[0] != '\0') SetTextAgain();
}

void KNFont2::RebuildAll() {
  text_texture_pool::ReleaseAll();
  for (KNFont2* font = g_Font2List; font; font = font->next) {
    ReleaseAndClear(font->texture);
    if (font->text[0] != '\0') font->SetTextAgain();
  }
}
