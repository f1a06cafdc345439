// One frame of the loading screen, laid out on a 1920 x 1080 canvas scaled to the height of
// the back buffer: the background covering the window, the logo, the progress bar with its
// percentage, the title and the tip.
#include <cstdio>

#include "game/core/loading/LoadingScreen.h"
#include "game/render/KNFont2.h"
#include "game/render/RenderDevice.h"
#include "game/render/texture/TextureManager.h"

namespace {

constexpr float kCanvasWidth = 1920.0f, kCanvasHeight = 1080.0f;
constexpr float kBackgroundWidth = 2048.0f, kBackgroundHeight = 1024.0f;
constexpr float kBarFillWidth = 1096.0f;
constexpr uint32_t kTitleColour = 0xFFFFE2A0;
constexpr uint32_t kTipColour = 0xFFEFE6D6;

// The null tests come first because the later tests dereference the pointers. A pending reset or
// any cooperative level other than D3D_OK refuses the frame.
bool DeviceReady(RenderDevice* device) {
  return device != nullptr && device->device != nullptr && g_TextureManager != nullptr && !device->resetPending &&
         device->device->TestCooperativeLevel() == D3D_OK;
}

// The four pictures, loaded when needed and kept alive while the screen shows.
bool UsePictures(IDirect3DTexture9* (&pictures)[kLoadingPictureCount]) {
  for (int picture = 0; picture < kLoadingPictureCount; ++picture) {
    const int index = g_LoadingScreen.textures[static_cast<size_t>(picture)];
    if (index < 0) return false;
    pictures[picture] = g_TextureManager->UseTexture(TextureList::UI, index, kLoadingScreenTextureLife);
    if (pictures[picture] == nullptr) return false;
  }
  return true;
}

void DrawPictures(RenderDevice& device, IDirect3DTexture9* const (&pictures)[kLoadingPictureCount], float w, float h) {
  // The background covers the window and is cropped evenly on the long side.
  float backgroundWidth = w, backgroundHeight = w * kCanvasHeight / kCanvasWidth;
  // Filling the width comes first, and the height takes over when that falls short. At 1024 x 768
  // the width gives a height of 576, so the picture becomes 1365.3 x 768 and starts at x = -170.7,
  // cutting both sides equally.
  if (h > backgroundHeight) backgroundHeight = h, backgroundWidth = h * kCanvasWidth / kCanvasHeight;
  device.DrawSprite(0, 0, kBackgroundWidth, kBackgroundHeight, (w - backgroundWidth) / 2, (h - backgroundHeight) / 2,
                    pictures[kLoadingBackground], backgroundWidth / kBackgroundWidth,
                    backgroundHeight / kBackgroundHeight);
  // The scale follows the height alone, and o is the left edge of the centred canvas. At 2560 x
  // 1080 s is 1 and o is 320; in a window narrower than 16:9 o is negative and the canvas sides
  // fall outside.
  const float s = h / kCanvasHeight, o = (w - kCanvasWidth * s) / 2;
  device.DrawSprite(0, 0, 620, 227, 650 * s + o, 640 * s, pictures[kLoadingLogo], s, s);
  device.DrawSprite(0, 0, 1180, 64, 370 * s + o, 930 * s, pictures[kLoadingBarFrame], s, s);
  // Integer arithmetic rounds down: 50 percent gives 548 source pixels, 1 percent gives 10. The
  // fill is cropped rather than stretched, and at 0 it is not drawn.
  const int fill = g_LoadingScreen.progress * static_cast<int>(kBarFillWidth) / 100;
  if (fill >= 1)
    device.DrawSprite(0, 0, static_cast<float>(fill), 22, 412 * s + o, 951 * s, pictures[kLoadingBarFill], s, s);
}

void DrawTexts(float w, float h) {
  const LoadingScreenState& screen = g_LoadingScreen;
  const float s = h / kCanvasHeight, o = (w - kCanvasWidth * s) / 2;
  DrawLoadingText(kLoadingTitleFont, screen.title, kTitleColour, w / 2, 905 * s, false);
  char percent[16];
  std::snprintf(percent, sizeof percent, "%d%%", screen.progress);
  // 1508 is the right end of a full bar (412 + 1096), so the number grows leftwards from there.
  DrawLoadingText(kLoadingPercentFont, percent, kTitleColour, 1508 * s + o, 905 * s, true);
  const float step = static_cast<float>(g_TextFontHeight + 2);
  const auto n = static_cast<float>(screen.tipLines.size());
  for (size_t i = 0; i < screen.tipLines.size() && i < kLoadingTipFonts; ++i) {
    // Centres the block of lines on canvas height 1028: one line sits on it, two lie half a step
    // above and below. The step is in back buffer pixels, not scaled by s.
    const float y = (static_cast<float>(i) - (n - 1) / 2) * step + 1028 * s;
    DrawLoadingText(kLoadingFirstTipFont + static_cast<int>(i), screen.tipLines[i], kTipColour, w / 2, y, false);
  }
}

}  // namespace

// Each refusal comes before the target is cleared. Opening and progress calls turn false into the
// failed state, which stops further drawing until the screen is opened anew.
bool DrawLoadingScreen() {
  RenderDevice* device = g_RenderDevice;
  if (!DeviceReady(device)) return false;
  IDirect3DTexture9* pictures[kLoadingPictureCount] = {};
  if (!UsePictures(pictures)) return false;
  const uint32_t width = device->backBufferDesc.Width, height = device->backBufferDesc.Height;
  if (width == 0 || height == 0) return false;
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  device->SetViewport(0, 0, width, height);
  if (device->BeginFrame(false) != 1) return false;
  device->ClearTargetAndDepth(0xFF000000);
  device->SetLighting(0);
  DrawPictures(*device, pictures, w, h);
  DrawTexts(w, h);
  device->DrawFPS(1);
  return true;
}

// Each slot keeps its own font object between frames. ReleaseLoadingScreen deletes the title,
// percentage and first two tip slots and nulls them, so the next opening makes new ones here.
void DrawLoadingText(int slot, const std::string& text, uint32_t colour, float x, float y, bool rightAligned) {
  if (text.empty() || slot < 0 || slot >= kLoadingFontSlots) return;
  KNFont2*& font = g_LoadingScreen.fonts[static_cast<size_t>(slot)];
  if (font == nullptr) font = new KNFont2;
  font->SetText(text.c_str(), colour, 0);
  // Measured after SetText, since the position depends on the new text's width: at x = 960 a
  // 200-pixel text starts at 860 centred, or at 760 right-aligned.
  const auto width = static_cast<float>(font->GetTextWidth());
  const auto height = static_cast<float>(font->smallFont ? g_TextSmallFontHeight : g_TextFontHeight);
  const float left = rightAligned ? x - width : x - width / 2;
  font->Render(static_cast<int>(left), static_cast<int>(y - height / 2), 0);
}
