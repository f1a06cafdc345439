#pragma once
// How controls report to whoever listens: a control calls its listener's OnControlEvent
// with its own id and an event code. A class that listens carries this as a second base.
#include <cstdint>

class IEventListener {
public:
  virtual ~IEventListener() = default;
  // Non-zero when the event was handled.
  virtual int OnControlEvent(uint32_t controlID, int code) = 0;
};

// The event codes, by sender. Scroll bars report their new value and list boxes the
// clicked row instead of a fixed code.
enum UIEventCode : int32_t {
  kButtonClicked = 0,
  kButtonMouseMoved = 2,  // only from buttons flagged to report moves
  kCheckBoxToggled = 0,
  kEditEnter = 0,
  kEditTab = 1,
  kEditPageUp = 2,
  kEditUp = 3,
  kEditPageDown = 4,
  kEditDown = 5,
  kEditDelete = 6,
  kEditBackspaceOnEmpty = 7,
  kMessageBoxOk = 0,
  kMessageBoxCancel = 1,
};
