#include "platform/DirectInput.h"

#include <cstring>

#include "platform/DesktopInput.h"
#include "platform/Window.h"

namespace platform::di {
namespace {

InputBackend* g_backend = nullptr;

// The system mouse: motion and wheel are summed from the desktop's events while the device
// is acquired; a button reads as down when it is held at the read or was pressed since the
// last one, so a click shorter than a frame still shows once, as buffered input shows it.
class DesktopMouse final : public IDirectInputDevice8, DesktopMouseListener {
public:
  DesktopMouse() { AddDesktopMouseListener(this); }

  HRESULT SetDataFormat(DataFormat format) override {
    if (format != DataFormat::Mouse2 || acquired_) return DIERR_INVALIDPARAM;
    formatSet_ = true;
    return DI_OK;
  }

  HRESULT SetCooperativeLevel(WindowHandle window, uint32_t flags) override {
    const bool oneAccess = ((flags & DISCL_EXCLUSIVE) != 0) != ((flags & DISCL_NONEXCLUSIVE) != 0);
    const bool oneScope = ((flags & DISCL_FOREGROUND) != 0) != ((flags & DISCL_BACKGROUND) != 0);
    if (!oneAccess || !oneScope || acquired_) return DIERR_INVALIDPARAM;
    if ((flags & DISCL_FOREGROUND) && !IsWindow(window)) return DIERR_INVALIDPARAM;
    window_ = window;
    flags_ = flags;
    return DI_OK;
  }

  HRESULT Acquire() override {
    if (!formatSet_) return DIERR_INVALIDPARAM;
    if (acquired_) return DI_NOEFFECT;
    if ((flags_ & DISCL_FOREGROUND) && !WindowInForeground(window_)) return DIERR_OTHERAPPHASPRIO;
    acquired_ = true;
    lost_ = false;
    motion_ = {};
    return DI_OK;
  }

  HRESULT Unacquire() override {
    if (!acquired_) return DI_NOEFFECT;
    acquired_ = false;
    return DI_OK;
  }

  HRESULT GetDeviceState(uint32_t size, void* state) override {
    if (state == nullptr || size != sizeof(DIMOUSESTATE2)) return DIERR_INVALIDPARAM;
    if (!acquired_) {
      // The loss is reported once; after that the device is merely not acquired.
      const bool lost = lost_;
      lost_ = false;
      return lost ? DIERR_INPUTLOST : DIERR_NOTACQUIRED;
    }
    DIMOUSESTATE2 out = motion_;
    for (int i = 0; i < 8; ++i)
      out.rgbButtons[i] = DesktopMouseButtonHeld(i) || motion_.rgbButtons[i] != 0 ? 0x80 : 0;
    std::memcpy(state, &out, sizeof out);
    motion_ = {};
    return DI_OK;
  }

  void Release() override { delete this; }

private:
  ~DesktopMouse() override { RemoveDesktopMouseListener(this); }

  void OnMouseMotion(int dx, int dy) override {
    if (!acquired_) return;
    motion_.lX += dx;
    motion_.lY += dy;
  }
  void OnMouseWheel(int steps) override {
    if (acquired_) motion_.lZ += steps;
  }
  void OnMouseButtonDown(int button) override {
    if (acquired_ && button < 8) motion_.rgbButtons[button] = 0x80;
  }
  bool PressUnread(int button) const override {
    return acquired_ && button >= 0 && button < 8 && motion_.rgbButtons[button] != 0;
  }
  void OnFocusLost(WindowHandle window) override {
    if (!acquired_ || !(flags_ & DISCL_FOREGROUND) || window != window_) return;
    acquired_ = false;
    lost_ = true;
  }

  bool formatSet_ = false;
  bool acquired_ = false;
  bool lost_ = false;
  WindowHandle window_ = nullptr;
  uint32_t flags_ = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
  DIMOUSESTATE2 motion_;  // motion, wheel and the presses since the last read
};

class DesktopDirectInput final : public IDirectInput8 {
public:
  HRESULT CreateDevice(DeviceGuid guid, IDirectInputDevice8** device) override {
    if (device == nullptr) return DIERR_INVALIDPARAM;
    *device = nullptr;
    // Keyboard input reaches the game as window messages; only the mouse is a device here.
    if (guid != DeviceGuid::SysMouse) return DIERR_DEVICENOTREG;
    *device = new DesktopMouse;
    return DI_OK;
  }
  void Release() override { delete this; }

private:
  ~DesktopDirectInput() override = default;
};

}  // namespace

void SetInputBackend(InputBackend* backend) { g_backend = backend; }

HRESULT DirectInput8Create(uint32_t version, IDirectInput8** out) {
  if (out == nullptr) return DIERR_INVALIDPARAM;
  *out = nullptr;
  if (g_backend != nullptr) return g_backend->Create(version, out);
  if (version < DIRECTINPUT_VERSION) return DIERR_OLDDIRECTINPUTVERSION;
  *out = new DesktopDirectInput;
  return DI_OK;
}

}  // namespace platform::di
