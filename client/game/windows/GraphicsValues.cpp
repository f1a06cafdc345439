/*
 * Resolves the options to MSAA and vertical sync and resets the device when either differs. An
 * unset vsync of -1 resolves to 1. The wanted values go into the globals before ResetForGraphics,
 * which takes no arguments.
 */
#include "game/windows/GraphicsValues.h"

#include "game/core/Log.h"
#include "game/render/RenderDevice.h"

GraphicsValues ResolveEffectiveGraphics(const ClientSettings& settings) {
  GraphicsValues values;
  values.vsync = settings.vsync == 0 ? 0 : 1;
  return values;
}

void ApplyBootGraphicsSettings() {
  if (g_RenderDevice == nullptr) return;
  EnsureClientSettingsLoaded();
  const GraphicsValues values = ResolveEffectiveGraphics(g_Settings);
  if (values.msaa == g_DeviceMsaa && values.vsync == g_DeviceVsync) return;
  g_DeviceMsaa = values.msaa;
  g_DeviceVsync = values.vsync;
  if (FAILED(g_RenderDevice->ResetForGraphics())) LogPrintf("ResetForGraphics (boot) FAILED\r\n");
}
