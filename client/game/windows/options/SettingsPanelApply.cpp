// "Aplicar": the edited copy is saved and applied, and what cannot change by applying alone
// is asked of NewApp (device reset, UI relayout, display switch) or left to a restart.
#include "game/core/app/NewApp.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/D3DDevice.h"
#include "game/render/RenderDevice.h"
#include "game/render/texture/TextureManager.h"
#include "game/ui/layout/UIScale.h"
#include "game/windows/TimedNotice.h"
#include "game/windows/options/GraphicsValues.h"
#include "game/windows/options/SettingsPanel.h"

namespace {

constexpr const char* kSaveFailed = "Não foi possível salvar as opções (Config.bin).";

// The field, character selection, server selection and the scene numbers kept for rebuilding.
bool SceneAllowsDisplaySwitch() {
  if (g_ObjectManager == nullptr) return false;
  const int32_t n = g_ObjectManager->SceneNumber;
  return n == 0 || n == 5 || n == 7 || n == 8 || n == 9;
}

bool CanRequestDisplaySwitch() {
  return g_App != nullptr && g_App->CleanedUp == 0 && g_App->Render != nullptr &&
         g_App->Render->device != nullptr && SceneAllowsDisplaySwitch();
}

void RequestDisplaySwitch(const ClientSettings& target, bool askToKeep, const ClientSettings& previous) {
  DisplayChangeRequest& request = g_App->DisplayRequest;
  request.Pending = 1;
  request.ResolutionIndex = target.res_index;
  request.RequestedMode = target.display_mode;
  request.Prompt = askToKeep ? 1 : 0;
  request.IsRevert = askToKeep ? 0 : 1;
  request.Previous = previous;
}

bool DisplayChanged(const ClientSettings& a, const ClientSettings& b) {
  return a.res_index != b.res_index || a.display_mode != b.display_mode;
}

}  // namespace

void SettingsPanel::Apply() {
  const ClientSettings old = saved;
  const ClientSettings next = edited;
  if (!next.Save()) ShowTimedNotice(kSaveFailed);  // the new options still take effect
  saved = next;
  next.Apply();

  if (next.dxt_textures != old.dxt_textures) {
    g_UseDxtTextures = next.dxt_textures;
    if (g_RenderDevice != nullptr && g_RenderDevice->textureManager != nullptr)
      g_RenderDevice->textureManager->ReleaseAll();  // textures load again in the new form
  }

  const GraphicsValues before = ResolveEffectiveGraphics(old), after = ResolveEffectiveGraphics(next);
  if (before.msaa != after.msaa || before.vsync != after.vsync) {
    g_DeviceMsaa = after.msaa;
    g_DeviceVsync = after.vsync;
    if (g_App != nullptr) g_App->DeviceResetRequested = 1;
  }

  const bool displayChanged = DisplayChanged(old, next);
  if (next.ui_scale != old.ui_scale && g_App != nullptr && !displayChanged) {
    const float oldScale = g_UIScale;
    g_App->ApplyClientSize(g_App->Width, g_App->Height);
    g_App->RelayoutUi(g_App->Width, g_App->Height, g_UIOffsetX, g_UIOffsetY, oldScale);
  }

  if (!displayChanged) {
    Hide();
  } else if (CanRequestDisplaySwitch()) {
    RequestDisplaySwitch(next, true, old);  // NewApp answers through g_DisplayPromptCode
  } else {
    ShowPrompt(kRestartNeeded);
  }
}

void SettingsPanel::RestorePreviousDisplay() {
  EnsureClientSettingsLoaded();
  ClientSettings restored = g_Settings;
  restored.res_index = previousDisplay.res_index;
  restored.display_mode = previousDisplay.display_mode;
  restored.Save();
  saved = edited = restored;
}

void SettingsPanel::RevertDisplay() {
  RestorePreviousDisplay();
  Hide();
  if (CanRequestDisplaySwitch()) RequestDisplaySwitch(saved, false, saved);
}
