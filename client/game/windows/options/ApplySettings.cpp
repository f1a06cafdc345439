/*
 * Carries the stored options into the globals, the app object and the render device. Both
 * functions pass graphics options through ResolveEffectiveGraphics, so the globals hold resolved
 * levels, which can differ from the player's choice. Brightness, cursor, MSAA and vertical sync
 * are compared with the current values first, so that unchanged ones cost no device or cursor
 * call.
 */
#include "game/windows/options/ApplySettings.h"

#include "game/core/Log.h"
#include "game/core/app/GameCursor.h"
#include "game/core/app/NewApp.h"
#include "game/render/RenderDevice.h"
#include "game/windows/options/ClientSettings.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

float ViewDistanceScale(int32_t viewDistance) {
  switch (viewDistance) {
    case 0: return 0.75f;
    case 2: return 1.3f;
    case 3: return 1.6f;
    // Level 1 and unknown values both give the normal scale.
    default: return 1.0f;
  }
}

// Reduces a nonzero byte to 1, which the doubled cursor comparison relies on.
int32_t Bit(uint8_t flag) { return flag != 0 ? 1 : 0; }

}  // namespace

// Without an app nothing is applied, not even the chat channels, and the result is 0.
int ClientSettings::Apply() const {
  if (g_App == nullptr) return 0;
  SyncChatChannels();

  g_App->SoundVolume = sfx_volume;
  g_App->MusicVolume = music_volume;
  g_App->InitializeSound();

  if (g_RenderDevice != nullptr && brightness != g_GammaBrightness) {
    g_GammaBrightness = brightness;
    g_RenderDevice->ApplyGamma(true);
  }
  // The mode is compared with twice the flag, 0 or 2, while SetGameCursor takes 0 or 1.
  if (Bit(hardware_cursor) * 2 != g_CursorMode) SetGameCursor(Bit(hardware_cursor));

  g_InvertCamera = Bit(invert_camera);
  g_CameraLock = Bit(camera_lock);
  g_ViewDistanceScale = ViewDistanceScale(view_distance);
  g_FocusEditOnly = key_type;
  g_HideScenery = Bit(hide_scenery);
  g_HideEffects = Bit(hide_effects);
  g_HideSkillEffects = g_HideSkillEffects2 = Bit(hide_skill_effects);
  if (g_RenderDevice != nullptr) g_RenderDevice->showFrameRate = Bit(show_fps);

  // A shadow map off for the session reports itself unsupported through ReadGpuCaps, so
  // the resolved shadows level is 1 at most then.
  const GraphicsValues graphics = ResolveEffectiveGraphics(*this);
  g_Anisotropy = graphics.anisotropy;
  g_App->FrameRateCap = graphics.fps_cap;
  g_ShadowLevel = graphics.shadows;
  g_GrassLevel = graphics.grass;
  g_FxaaOn = graphics.fxaa;
  g_SharpenLevel = graphics.sharpen;
  g_BloomLevel = graphics.bloom;
  return 1;
}

void ApplyBootGraphicsSettings() {
  if (g_RenderDevice == nullptr) return;
  EnsureClientSettingsLoaded();
  const GraphicsValues graphics = ResolveEffectiveGraphics(g_Settings);
  if (graphics.msaa == g_DeviceMsaa && graphics.vsync == g_DeviceVsync) return;
  // The new values are stored before the reset and stay if it fails.
  g_DeviceMsaa = graphics.msaa;
  g_DeviceVsync = graphics.vsync;
  if (FAILED(g_RenderDevice->ResetForGraphics())) LogPrintf("ResetForGraphics (boot) FAILED\r\n");
}
