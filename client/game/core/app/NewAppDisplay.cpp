// NewApp's display modes: the client size with the UI scale, text metrics and cursor size
// it implies, mouse positions in back-buffer pixels, and resolution or mode changes with
// the prompts and notices that follow them.
#include "game/core/Log.h"
#include "game/core/app/GameCursor.h"
#include "game/core/app/NewApp.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/DisplayModes.h"
#include "game/render/KNFont2.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControl.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/layout/UILayout.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/windows/options/SettingsPanel.h"
#include "game/windows/TimedNotice.h"
#include "platform/Clock.h"
#include "platform/Window.h"

int32_t g_DisplayPromptCode = 0;
uint32_t g_DisplayPromptTime = 0;
ClientSettings g_DisplayPromptSettings;

namespace {

// The scenes during which the display may change: the field, character and server
// selection, and the scene numbers kept for rebuilding.
bool SceneAllowsDisplayChange(int32_t n) {
  return n == 0 || n == 5 || n == 7 || n == 8 || n == 9;
}

// The UI scale and text metrics of a client size under the UI-scale option.
UiMetrics MetricsFor(int width, int height) {
  // The UI-scale option is read just below, so the settings must be loaded by then.
  EnsureClientSettingsLoaded();
  return ComputeUiMetrics(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                          g_Settings.ui_scale, g_UIOffsetX, g_UIOffsetY);
}

// Works on a copy of the current settings, so the options other than these two are saved
// unchanged.
void SaveOptions(int resolutionIndex, int displayMode) {
  ClientSettings settings = g_Settings;
  settings.res_index = resolutionIndex;
  settings.display_mode = displayMode;
  settings.Save();
}

// New text metrics: the text renderer is made again and every text set again with them.
void RebuildText(RenderDevice& device) {
  // The order matters: the new renderer has to exist before the fonts are rebuilt with it, and the
  // notice panel is laid out last because it depends on the rebuilt text.
  device.ReleaseTextRenderer();
  device.CreateTextRenderer();
  KNFont2::RebuildAll();
  if (g_CurrentScene != nullptr && g_CurrentScene->NoticePanel != nullptr)
    g_CurrentScene->NoticePanel->Layout();
}

}  // namespace

// Works before the render device exists, as Initialize calls it ahead of the window. It changes
// only the numbers: text already built keeps its old metrics until RebuildText runs, and controls
// stay where they are until RelayoutUi.
void NewApp::ApplyClientSize(int width, int height) {
  Width = width, Height = height;
  if (Render != nullptr) {
    Render->width = static_cast<uint32_t>(width);
    Render->height = static_cast<uint32_t>(height);
  }
  const UiMetrics metrics = MetricsFor(width, height);
  g_UIScale = g_UIScaleX = g_UIScaleY = metrics.scale;
  g_TextFontHeight = metrics.fontHeight;
  g_TextAtlasWidth = metrics.atlasWidth;
  g_TextAtlasHeight = metrics.atlasHeight;
  // Must follow the assignment of g_UIScale, from which SetGameCursor picks the size. In mode 0
  // there is no system cursor to resize.
  if (g_CursorMode == 2) SetGameCursor(1);  // the cursor size follows the scale
}

void NewApp::ClientToBackBuffer(int32_t& x, int32_t& y) const {
  // Without a device or window there is nothing to scale by, and the coordinates stay as they
  // were.
  if (Render == nullptr || Window == nullptr) return;
  ::ClientToBackBuffer(x, y, Window->ClientWidth(), Window->ClientHeight(), Render->width,
                       Render->height);
}

// Only files a request, which ApplyPendingResolution carries out later. Where the scene or a
// missing device rules out a change now, the new index is just saved.
void NewApp::NextResolution() {
  EnsureClientSettingsLoaded();
  const int mode = g_Settings.display_mode;
  if (mode == kDisplayBorderless) return;  // the desktop size is the only one
  const int next = NextResolutionIndex(ValidResolutions(mode), g_Settings.res_index);
  if (next == 0) return;
  if (Render != nullptr && Render->device != nullptr && Objects != nullptr &&
      SceneAllowsDisplayChange(Objects->SceneNumber)) {
    DisplayRequest.Pending = 1;
    DisplayRequest.ResolutionIndex = next;
    DisplayRequest.RequestedMode = mode;
    DisplayRequest.Prompt = 0;
    DisplayRequest.IsRevert = 0;
    return;
  }
  SaveOptions(next, mode);  // takes effect at the next start
}

// Switches the size and mode, goes back to the old ones if the device refuses, and then fits the
// UI to whatever size is in force. The early returns leave the display and the members untouched.
int NewApp::ChangeResolution(int index, int mode) {
  if (Render == nullptr || Render->device == nullptr || Objects == nullptr ||
      !SceneAllowsDisplayChange(Objects->SceneNumber))
    return 1;
  const Resolution size = DisplaySize(index, mode);
  // A zero width means there is no size for this index and mode.
  if (size.width == 0) return 1;
  if (!IsResolutionAllowed(size.width, size.height, mode)) return 2;

  // These must be read before ApplyClientSize overwrites the size and scale. They serve both the
  // way back after a failure and the layout ratio.
  const float oldScale = g_UIScale;
  const int32_t sceneNumber = Objects->SceneNumber;
  const int oldWidth = Width, oldHeight = Height;
  const int oldMode = CurrentDisplayMode(*Render);

  BitsPerPixel = 32;
  // The size and text metrics are set before the device changes, so a failure has to undo them
  // with a second call.
  ApplyClientSize(static_cast<int>(size.width), static_cast<int>(size.height));
  int result = 0;
  int modeNow = mode;
  if (FAILED(Render->SetDisplayMode(size.width, size.height, mode))) {
    ApplyClientSize(oldWidth, oldHeight);
    const HRESULT back = Render->SetDisplayMode(static_cast<uint32_t>(oldWidth),
                                                static_cast<uint32_t>(oldHeight), oldMode);
    // Gives 2 when the old mode could be set again and 3 when that failed too. The bookkeeping
    // below assumes the old mode in both cases.
    result = SUCCEEDED(back) ? 2 : 3;
    modeNow = oldMode;
  }

  Fullscreen = modeNow == kDisplayFullScreen ? 1 : 0;
  if (Window != nullptr) WindowStyle = Window->Style();
  // Uses the members, not the requested size, because after a failure they hold the old size
  // again.
  Render->SetViewport(0, 0, static_cast<uint32_t>(Width), static_cast<uint32_t>(Height));

  KNScene* scene = g_CurrentScene;
  // The field scene is kept and its controls are moved and rescaled in place, which spares
  // rebuilding a running game.
  if (scene != nullptr && scene->Kind == kKindField) {
    RelayoutUi(oldWidth, oldHeight, g_UIOffsetX, g_UIOffsetY, oldScale);
    return result;
  }
  // Other scenes are built for one scale: they are built again.
  if (g_UIScale != oldScale) RebuildText(*Render);
  // The scene number was saved above because it is overwritten here before the same scene is
  // requested again. RebuildingScene is set only for the length of the call, so code reached from
  // it can tell a rebuild from an ordinary scene change.
  Objects->SceneNumber = -1;
  RebuildingScene = 1;
  Objects->ChangeScene(sceneNumber);
  RebuildingScene = 0;
  return result;
}

void NewApp::RelayoutUi(int oldWidth, int oldHeight, float oldOffsetX, float oldOffsetY,
                        float oldScale) {
  // Going from a scale of 1.0 to 1.5 gives 1.5. An unchanged scale gives exactly 1, and the text
  // is then left alone while the controls are still laid out for the new size.
  const float ratio = g_UIScale / oldScale;
  if (ratio != 1.0f && Render != nullptr) RebuildText(*Render);
  KNScene* scene = g_CurrentScene;
  SControlContainer* container = scene != nullptr ? scene->GetControlContainer() : nullptr;
  if (container != nullptr)
    RelayoutForResolution(container, oldWidth, oldHeight, oldOffsetX, oldOffsetY, Width, Height,
                          ratio);
}

void NewApp::ApplyPendingResolution() {
  if (!DisplayRequest.Pending) return;
  // The request is copied and its flag cleared before the change runs, so a request filed during
  // the change is kept for the next call.
  const DisplayChangeRequest request = DisplayRequest;
  DisplayRequest.Pending = 0;
  const int result = ChangeResolution(request.ResolutionIndex, request.RequestedMode);

  // The UI-scale option may have changed with the request.
  const float previousScale = g_UIScale;
  // Catches a changed UI-scale option when ChangeResolution returned before setting new metrics.
  // Old and new size are passed as equal, so only the scale ratio affects the layout.
  if (MetricsFor(Width, Height).scale != previousScale) {
    ApplyClientSize(Width, Height);
    RelayoutUi(Width, Height, g_UIOffsetX, g_UIOffsetY, previousScale);
  }

  // The result code and the origin of the request decide what follows: saving the index,
  // prompting, going back to the earlier settings, or showing a notice.
  const DisplayChangeOutcome outcome = DecideDisplayChange(
      result, request.Prompt != 0, request.IsRevert != 0, request.ResolutionIndex);
  if (outcome.saveIndex) SaveOptions(request.ResolutionIndex, g_Settings.display_mode);
  if (outcome.promptCode != 0) {
    // The prompt's code, settings and time are stored before the panel is opened, so they are
    // ready when it appears.
    g_DisplayPromptCode = outcome.promptCode;
    g_DisplayPromptSettings = request.Previous;
    g_DisplayPromptTime = platform::timeGetTime();
    if (g_SettingsPanel != nullptr) g_SettingsPanel->Open();
  }
  if (outcome.restorePrevious) {
    SaveOptions(request.Previous.res_index, request.Previous.display_mode);
    if (g_SettingsPanel != nullptr) {
      // Both of the panel's copies are set to the current settings, so it holds no leftover edits
      // from the abandoned change.
      g_SettingsPanel->saved = g_SettingsPanel->edited = g_Settings;
      g_SettingsPanel->Hide();
    }
  }
  if (!outcome.notice.empty()) ShowTimedNotice(outcome.notice.c_str());
}

// The flag is cleared first, so a failed reset is logged and not tried again until the options ask
// anew. Nothing is reset when the device was already built with the wanted multisampling and
// vsync, for example after an option was switched and switched back.
void NewApp::ApplyDeviceResetRequest() {
  if (!DeviceResetRequested) return;
  DeviceResetRequested = 0;
  if (Render == nullptr ||
      (Render->builtMsaa == g_DeviceMsaa && Render->builtVsync == g_DeviceVsync))
    return;
  if (FAILED(Render->ResetForGraphics())) LogPrintf("ResetForGraphics FAILED\r\n");
}
