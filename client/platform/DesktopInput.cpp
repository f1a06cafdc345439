/*
 * Keeps the desktop's mouse and focus state from SDL events and passes mouse events on to
 * registered listeners. FeedDesktopInput is the way in: it updates the shared state first and then
 * tells the listeners, so a listener that queries the pointer or a button sees the new value. The
 * query functions read that state and, for focus and pointer, ask SDL directly until a first event
 * has filled it. There is no locking, so all calls belong on one thread.
 */
#include "platform/DesktopInput.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/CursorPosition.h"
#include "platform/Window.h"

namespace platform {
namespace {

// Everything here runs on the window thread, which pumps the desktop's events.
struct DesktopInputState {
  // Not owned: a listener must remove itself before it is destroyed.
  std::vector<DesktopMouseListener*> listeners;
  std::array<bool, 8> buttons{};
  // Set by the first focus gain or loss and never cleared; from then on focusedWindowId alone
  // decides the foreground.
  bool focusKnown = false;
  uint32_t focusedWindowId = 0;  // 0: no window of ours has the focus
  bool pointerKnown = false;
  POINT pointer;                 // screen pixels
};

DesktopInputState& State() {
  static DesktopInputState state;
  return state;
}

// SDL numbers the buttons left, middle, right, side 1, side 2; the device reports left,
// right, middle, side 1, side 2.
int DeviceButton(uint8_t sdlButton) {
  // The result indexes the button array, so unknown buttons give -1 and callers must check for it
  // before indexing.
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
  }
}

// Event coordinates are relative to the window, so its position is added: (10, 20) in a window at
// (100, 50) is stored as (110, 70). Events for a window that is not ours leave the pointer as it
// was.
void NotePointer(uint32_t windowId, int x, int y) {
  WindowHandle window = Window::FromSdlId(windowId);
  if (window == nullptr) return;
  int left = 0, top = 0;
  SDL_GetWindowPosition(window->Native(), &left, &top);
  State().pointer = {left + x, top + y};
  State().pointerKnown = true;
}

template <typename F>
void ForEachListener(F&& f) {
  // A listener may remove itself while it is told; walk a copy.
  const std::vector<DesktopMouseListener*> listeners = State().listeners;
  for (DesktopMouseListener* listener : listeners) f(*listener);
}

void OnFocusChange(const SDL_WindowEvent& event) {
  DesktopInputState& state = State();
  if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
    state.focusKnown = true;
    state.focusedWindowId = event.windowID;
    return;
  }
  state.focusKnown = true;
  // When focus passes between two of our windows, the gain may be handled before the loss.
  // Clearing only on a matching id keeps the window that has just gained it.
  if (state.focusedWindowId == event.windowID) state.focusedWindowId = 0;
  // Releases that happen while another window has the focus never reach us.
  state.buttons.fill(false);
  WindowHandle window = Window::FromSdlId(event.windowID);
  ForEachListener([&](DesktopMouseListener& l) { l.OnFocusLost(window); });
}

}  // namespace

void FeedDesktopInput(const SDL_Event& event) {
  DesktopInputState& state = State();
  switch (event.type) {
    case SDL_MOUSEMOTION:
      NotePointer(event.motion.windowID, event.motion.x, event.motion.y);
      ForEachListener([&](DesktopMouseListener& l) { l.OnMouseMotion(event.motion.xrel, event.motion.yrel); });
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      NotePointer(event.button.windowID, event.button.x, event.button.y);
      const int button = DeviceButton(event.button.button);
      // An unknown button still moved the pointer above, but it is neither stored nor passed on.
      if (button < 0) break;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      state.buttons[static_cast<size_t>(button)] = down;
      ForEachListener([&](DesktopMouseListener& l) { l.OnMouseButton(button, down); });
      break;
    }
    case SDL_MOUSEWHEEL: {
      int steps = event.wheel.y * WHEEL_DELTA;
      // SDL marks a reversed scroll direction instead of correcting it. Negating keeps forward
      // positive: at 120 a notch, a flipped y of -2 becomes 240.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      if (steps != 0) ForEachListener([&](DesktopMouseListener& l) { l.OnMouseWheel(steps); });
      break;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
          event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        OnFocusChange(event.window);
      break;
    default: break;
  }
}

bool WindowInForeground(WindowHandle window) {
  if (!IsWindow(window)) return false;
  const DesktopInputState& state = State();
  // Id 0 stands for no focus, so after a loss this is false for every open window until another
  // gain arrives.
  if (state.focusKnown) return state.focusedWindowId == window->SdlId();
  SDL_Window* focused = SDL_GetKeyboardFocus();
  return focused == nullptr || focused == window->Native();
}

void AddDesktopMouseListener(DesktopMouseListener* listener) {
  State().listeners.push_back(listener);
}

void RemoveDesktopMouseListener(DesktopMouseListener* listener) {
  auto& listeners = State().listeners;
  listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

bool DesktopMouseButtonHeld(int button) {
  // The array has eight places, but DeviceButton yields at most 4, so 5 to 7 always read as not
  // held.
  return button >= 0 && button < 8 && State().buttons[static_cast<size_t>(button)];
}

bool ReleaseBeforeItsPressIsRead(const SDL_Event& event) {
  if (event.type != SDL_MOUSEBUTTONUP) return false;
  const int button = DeviceButton(event.button.button);
  if (button < 0) return false;
  bool unread = false;
  // One listener with an unread press is enough; once found, the rest are not asked.
  ForEachListener([&](DesktopMouseListener& l) { unread = unread || l.PressUnread(button); });
  return unread;
}

bool GetCursorPos(POINT* point) {
  if (point == nullptr) return false;
  if (State().pointerKnown) {
    *point = State().pointer;
    return true;
  }
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  SDL_GetGlobalMouseState(&point->x, &point->y);
  return true;
}

bool ScreenToClient(WindowHandle window, POINT* point) {
  if (point == nullptr || !IsWindow(window)) return false;
  int left = 0, top = 0;
  SDL_GetWindowPosition(window->Native(), &left, &top);
  // Uses the window's position now, so a stored screen point gives different client pixels after
  // the window moves.
  point->x -= left;
  point->y -= top;
  return true;
}

}  // namespace platform
