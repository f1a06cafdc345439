/*
 * Supplies the start-up's display sizes from a fixed table and turns the chosen client size into
 * the UI scale.
 */
#include "game/core/app/DisplayModesStandIn.h"

#include <algorithm>

#include "game/core/app/NewApp.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControl.h"

namespace {

constexpr ResolutionSize kResolutions[19] = {
    {640, 480},   {800, 600},   {1024, 768},  {1280, 720},  {1280, 800},
    {1280, 960},  {1280, 1024}, {1440, 900},  {1600, 900},  {1600, 1024},
    {1600, 1080}, {1366, 768},  {1680, 1050}, {1920, 1080}, {1920, 1200},
    {2560, 1080}, {2560, 1440}, {3440, 1440}, {3840, 2160},
};

}  // namespace

ResolutionSize ResolutionAt(int index) {
  return index >= 1 && index <= 19 ? kResolutions[index - 1] : ResolutionSize{800, 600};
}

bool IsResolutionAllowed(int, int, int) { return true; }

// Keeps the last entry that fits within 1920 by 1080, not the first, so table order matters: with
// each size allowed the result is 14, which is 1920 by 1080.
int PickDefaultResolution(int mode) {
  int chosen = 0;
  for (int i = 1; i <= 19; ++i) {
    const ResolutionSize size = ResolutionAt(i);
    if (IsResolutionAllowed(size.width, size.height, mode) && size.width <= 1920 &&
        size.height <= 1080)
      chosen = i;
  }
  return chosen != 0 ? chosen : 2;
}

void NewApp::ApplyClientSize(int width, int height) {
  Width = width, Height = height;
  if (Render != nullptr) Render->Width = width, Render->Height = height;
  if (!g_SettingsLoaded) {
    LoadClientSettings();
    g_SettingsLoaded = 1;
  }
  // Rounds the option to the nearest multiple of five before limiting it: 112 becomes 110 and 113
  // becomes 115.
  const int percent = std::clamp((g_Settings.ui_scale + 2) / 5 * 5, 75, 200);
  // With zero offsets, 1920 by 1080 gives min(1.99, 1.8), so a 200 percent option is held to 1.8.
  const float fit = std::min(std::max(1.0f, width - 2 * g_UIOffsetX) / 965.0f,
                             std::max(1.0f, height - 2 * g_UIOffsetY) / 600.0f);
  g_UIScale = g_UIScaleX = g_UIScaleY = std::min(fit, percent / 100.0f);
}

void NewApp::ApplyPendingResolution() {}
