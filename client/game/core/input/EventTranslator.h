#pragma once
// The input translator: once a frame it reads the mouse, turns button changes into the
// mouse messages 513 (left down), 514 (left up) and 516 (right down) for the current scene
// and the wheel into list scrolling or camera zoom, then orbits and zooms the scene camera.
// It also holds the keyboard state the window procedure keeps and switches the window's
// input-method conversion mode. One instance (g_EventTranslator); window thread only.
#include <cstdint>

#include "platform/DirectInput.h"
#include "platform/Ime.h"
#include "platform/Messages.h"

class EventTranslator {
public:
  explicit EventTranslator(platform::WindowHandle window);
  virtual ~EventTranslator();
  EventTranslator(const EventTranslator&) = delete;
  EventTranslator& operator=(const EventTranslator&) = delete;

  // Creates the mouse device for the window (1), or 0 when a DirectInput step failed.
  int CreateMouse();
  // Gives the window an input context of the translator's own, keeping the previous one.
  void AttachImeContext();

  // Drops the button changes the mouse has not shown yet (the device shows one a read): the
  // presses of a time when the player could not see where they would land.
  void ForgetUnreadButtons();
  int PollMouse();
  int UpdateCamera();
  int IsImeNative();
  void SetImeNative();
  void ForceImeAlphanumeric();
  // Whether the key is held now (the platform's key state).
  virtual bool KeyHeld(int virtualKey) const;

  // Helpers of PollMouse.
  void UpdateCursorFromSystem();
  bool IsCursorInView() const;
  bool ScrollListUnderCursor(int delta);

  platform::di::IDirectInput8* DirectInput = nullptr;
  platform::di::IDirectInputDevice8* Mouse = nullptr;
  int32_t HorizontalMotion = 0;
  int32_t VerticalMotion = 0;
  int32_t ZoomMotion = 0;
  int32_t WheelMotion = 0;
  int32_t LeftButton = 0, RightButton = 0, MiddleButton = 0;  // 0x80 while held
  int32_t PrevLeftButton = 0, PrevRightButton = 0, PrevMiddleButton = 0;
  int32_t KeyDown[256] = {};  // 1 = the key is down
  int32_t Alt = 0;
  int32_t Ctrl = 0;
  int32_t RightPressUsed = 0;  // a right press already acted; cleared on release
  int32_t Shift = 0;
  platform::WindowHandle Window;
  int32_t Acquired = 0;
  uintptr_t ButtonState = 0;  // key-state word of the last mouse message
  platform::HIMC PreviousImeContext = nullptr;
  platform::HIMC ImeContext = nullptr;  // the translator's own
  char ImeBuffer[28] = {};              // the default IME window's caption

private:
  void DeliverButtons();
  void SendToScene(uint32_t message, int x, int y);
};

extern EventTranslator* g_EventTranslator;
// 1 while a fresh right press is being delivered to the scene (the left one and the UI's
// mouse latch are the scene base's, game/core/scene/KNScene.h).
extern int32_t g_RightPressStarted;
// The wheel motion not yet turned into list rows.
extern int32_t g_WheelRemainder;
