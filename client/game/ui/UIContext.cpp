/*
 * Answers the controls' questions about the running client from its globals, each with a fallback
 * when the global is null. Client sizes fall back to the back buffer and from there to 800 x 600,
 * so layout code gets a usable size before the application exists.
 */
#include "game/ui/UIContext.h"

#include <algorithm>

#include "game/core/TimerManager.h"
#include "game/core/app/NewApp.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"
#include "game/windows/options/OptionGlobals.h"

SControlContainer* CurrentContainer() {
  return g_CurrentScene != nullptr ? g_CurrentScene->GetControlContainer() : nullptr;
}

uint32_t UINow() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

float ScreenWidth() {
  return g_RenderDevice != nullptr ? static_cast<float>(g_RenderDevice->width) : 800.0f;
}

float ScreenHeight() {
  return g_RenderDevice != nullptr ? static_cast<float>(g_RenderDevice->height) : 600.0f;
}

float ClientWidth() { return g_App != nullptr ? static_cast<float>(g_App->Width) : ScreenWidth(); }

float ClientHeight() {
  return g_App != nullptr ? static_cast<float>(g_App->Height) : ScreenHeight();
}

uint32_t ApplyBrightness(uint32_t color) {
  const int b = g_GammaBrightness;
  if (b <= 58) return color;
  uint32_t out = color & 0xFF000000u;
  for (int shift : {16, 8, 0}) {
    const int channel = static_cast<int>((color >> shift) & 0xFF);
    // At brightness 70 a channel of 200 becomes 170, and one of 20 stops at 0 instead of wrapping
    // into the neighbouring channels.
    out |= static_cast<uint32_t>(std::max(0, channel - b + 40)) << shift;
  }
  return out;
}
