#pragma once
// The screen's display mode: the desktop's, the list of modes, and changing the mode the
// game's full-screen window shows. The real one is SDL's; tests install a scripted one.
#include <cstdint>
#include <vector>

#include "platform/Messages.h"

namespace d3d9 {

struct ScreenMode {
  uint32_t width = 0, height = 0, bitsPerPixel = 32, refreshRate = 0;
};

class DisplaySettings {
public:
  virtual ~DisplaySettings() = default;
  virtual ScreenMode Desktop() = 0;
  // The mode the screen shows now: the desktop's until a full-screen game changes it.
  virtual ScreenMode Current() = 0;
  virtual std::vector<ScreenMode> Modes() = 0;
  // The desktop's work area (the screen without task bars), as a width and a height.
  virtual void WorkArea(uint32_t& width, uint32_t& height) = 0;
  // Switches the screen (through the window, when it is full screen) to the mode; false
  // when the mode cannot be set.
  virtual bool Change(platform::WindowHandle window, const ScreenMode& mode) = 0;
};

DisplaySettings& Display();
// Installs another implementation; null restores the real one.
void SetDisplaySettings(DisplaySettings* settings);

}  // namespace d3d9
