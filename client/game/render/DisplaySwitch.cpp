// Switching between full screen, a captioned window and a borderless window.
#include "game/render/RenderDevice.h"
#include "platform/Window.h"
#include "platform/d3d9/DisplaySettings.h"

namespace {

// The desktop mode as it was before the game first changed it.
d3d9::ScreenMode s_desktop;

}  // namespace

bool ChangeScreenResolution(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                            uint32_t refreshRate) {
  d3d9::DisplaySettings& display = d3d9::Display();
  // Starting from the current desktop mode fills in whatever the caller does not pass, including
  // the refresh rate when that argument is 0.
  const d3d9::ScreenMode desktop = display.Desktop();
  d3d9::ScreenMode mode = desktop;
  mode.width = width;
  mode.height = height;
  mode.bitsPerPixel = bitsPerPixel;
  if (refreshRate != 0) mode.refreshRate = refreshRate;
  platform::WindowHandle window = g_RenderDevice ? g_RenderDevice->mainWindow : nullptr;
  return display.Change(window, mode);
}

void RenderDevice::ApplyDisplayMode() {
  // Recorded once only; a later full-screen switch could otherwise store the game's own mode as
  // the desktop to return to.
  if (!desktopModeRecorded) {
    s_desktop = d3d9::Display().Desktop();
    desktopModeRecorded = true;
  }
  // If the recorded desktop rate is refused at this size, the second try uses the rate the display
  // reports now.
  if (!ChangeScreenResolution(width, height, bitsPerPixel, s_desktop.refreshRate))
    ChangeScreenResolution(width, height, bitsPerPixel, 0);
}

HRESULT RenderDevice::SetDisplayMode(uint32_t newWidth, uint32_t newHeight, int mode) {
  switching = true;
  borderless = mode == 2;
  width = newWidth;
  height = newHeight;
  // Leaving full screen puts the recorded desktop mode back before the window is restyled and
  // sized. The other branch covers entering full screen and changes between window modes, where
  // the desktop needs no restoring.
  if (!windowed && mode != 0 && desktopModeRecorded) {
    ChangeScreenResolution(s_desktop.width, s_desktop.height, s_desktop.bitsPerPixel,
                           s_desktop.refreshRate);
    windowed = true;
    startFullScreen = 0;
    settingsWindowed = true;
  } else {
    windowed = mode != 0;
    startFullScreen = mode == 0 ? 1 : 0;
    if (mode == 0) {
      ApplyDisplayMode();
      // This early return must clear the switching flag itself, as the end of the function is not
      // reached.
      if (!ChooseFullscreenSettings()) {
        switching = false;
        return E_FAIL;
      }
    }
    settingsWindowed = windowed;
  }
  uint32_t style = 0;
  if (mode == 2) style = platform::WS_POPUP | platform::WS_VISIBLE;
  if (mode == 1)
    style = platform::WS_VISIBLE | platform::WS_CAPTION | platform::WS_SYSMENU |
            platform::WS_MINIMIZEBOX;
  // Full screen leaves savedStyle alone, so it keeps the last windowed style.
  if (mode != 0) savedStyle = style;
  ApplyWindowStyle();
  if (mainWindow) {
    mainWindow->SetClientSize(static_cast<int>(newWidth), static_cast<int>(newHeight));
    mainWindow->Show(1);
  }
  clientRect = {0, 0, static_cast<int32_t>(newWidth), static_cast<int32_t>(newHeight)};
  windowBounds = clientRect;
  const HRESULT hr = ResetForGraphics();
  if (SUCCEEDED(hr)) {
    if (mode != 0) RestoreWindowBounds();
    ApplyGamma(false);
  }
  switching = false;
  return hr;
}
