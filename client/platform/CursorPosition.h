#pragma once
// Where the pointer is: in screen pixels, and in a window's client pixels.
#include <cstdint>

#include "platform/Messages.h"

namespace platform {

struct POINT {
  int32_t x = 0, y = 0;
};

// The pointer in screen pixels, as the last pointer event placed it (the desktop's own
// answer before any event arrived). False when there is no desktop.
bool GetCursorPos(POINT* point);
// Screen pixels to the window's client pixels; false for a closed window.
bool ScreenToClient(WindowHandle window, POINT* point);

}  // namespace platform
