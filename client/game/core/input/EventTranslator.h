#pragma once
// Stand-in for the input translator until input translation lands: the key-state table,
// the modifier flags and the mouse-button state that the window procedure keeps, and the
// per-frame hooks the main loop calls.
#include <cstdint>

#include "platform/Messages.h"

class EventTranslator {
public:
  explicit EventTranslator(platform::WindowHandle window) : Window(window) {}
  virtual ~EventTranslator() = default;

  virtual void PollMouse() {}
  virtual void UpdateCamera() {}
  // Whether the key is held now (the platform's key state).
  virtual bool KeyHeld(int virtualKey) const;
  // Switches the input method to alphanumeric input.
  virtual void ForceImeAlphanumeric() { ++ImeForcedOff; }

  platform::WindowHandle Window;
  int32_t KeyDown[256] = {};  // 1 = the key is down
  int32_t Ctrl = 0, Shift = 0, Alt = 0;
  uintptr_t ButtonState = 0;
  int32_t ImeForcedOff = 0;
};

extern EventTranslator* g_EventTranslator;
