#include "game/core/app/DisplayModesStandIn.h"

#include <algorithm>

#include "game/core/app/NewApp.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControl.h"

void NewApp::ApplyClientSize(int width, int height) {
  Width = width, Height = height;
  if (Render != nullptr) {
    Render->width = static_cast<uint32_t>(width);
    Render->height = static_cast<uint32_t>(height);
  }
  if (!g_SettingsLoaded) {
    LoadClientSettings();
    g_SettingsLoaded = 1;
  }
  const UiMetrics metrics = ComputeUiMetrics(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                             g_Settings.ui_scale, g_UIOffsetX, g_UIOffsetY);
  g_UIScale = g_UIScaleX = g_UIScaleY = metrics.scale;
}

void NewApp::ApplyPendingResolution() {}
