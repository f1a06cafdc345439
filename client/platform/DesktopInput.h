#pragma once
// The window layer hands every desktop event to the input devices here before it becomes a
// window message: the DirectInput-shaped mouse sums motion from it, the pointer position
// and the foreground window are tracked from it.
#include <SDL.h>

#include "platform/Messages.h"

namespace platform {

void FeedDesktopInput(const SDL_Event& event);
// Whether the window holds the desktop's focus. Before any focus event arrived, a desktop
// that gives no window the focus (no window manager) counts the window as foreground.
bool WindowInForeground(WindowHandle window);

}  // namespace platform

namespace platform {

// A device that wants the desktop's mouse: motion, wheel and presses while it listens, and
// the loss of its window's focus.
class DesktopMouseListener {
public:
  virtual ~DesktopMouseListener() = default;
  virtual void OnMouseMotion(int dx, int dy) = 0;
  virtual void OnMouseWheel(int steps) = 0;  // 120 per notch, forward positive
  // Button n (numbered as DesktopMouseButtonHeld numbers them) went down or up.
  virtual void OnMouseButton(int button, bool down) = 0;
  // Whether button n went down since the device last showed it down.
  virtual bool PressUnread(int button) const = 0;
  virtual void OnFocusLost(WindowHandle window) = 0;
};
void AddDesktopMouseListener(DesktopMouseListener* listener);
void RemoveDesktopMouseListener(DesktopMouseListener* listener);
// Whether mouse button n (0 left, 1 right, 2 middle, 3 and 4 the side buttons) is held.
bool DesktopMouseButtonHeld(int button);
// Whether `event` releases a button whose press a mouse device has not reported yet.
bool ReleaseBeforeItsPressIsRead(const SDL_Event& event);

}  // namespace platform
