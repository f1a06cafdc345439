#include "platform/DirectInput.h"

#include <array>
#include <cstring>

#include "platform/DesktopInput.h"
#include "platform/Window.h"

namespace platform::di {
namespace {

InputBackend* g_backend = nullptr;

// The system mouse: motion and wheel are summed from the desktop's events while the device
// is acquired. A button shows its changes one a read, in the order they came, with at most
// one press waiting: a click shorter than a frame reads down and then up; a release and a
// new press within one frame read up and then down again, so the game takes the second
// press as a fresh one instead of the first one still held; and the clicks of a time when
// nothing reads the device (a field loading) come to one press, not to a walk for each of
// them over the frames after.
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
    // Changes count from the buttons as they are now: what came before is not kept.
    for (size_t i = 0; i < buttons_.size(); ++i)
      buttons_[i] = {DesktopMouseButtonHeld(static_cast<int>(i)), 0};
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
    for (size_t i = 0; i < buttons_.size(); ++i)
      out.rgbButtons[i] = buttons_[i].Read(DesktopMouseButtonHeld(static_cast<int>(i))) ? 0x80 : 0;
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
  void OnMouseButton(int button, bool down) override {
    if (acquired_ && button >= 0 && button < 8) buttons_[static_cast<size_t>(button)].Change(down);
  }
  bool PressUnread(int button) const override {
    return acquired_ && button >= 0 && button < 8 && buttons_[static_cast<size_t>(button)].PressUnread();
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
  // A button as the reads show it: what the last read showed, and the changes since then
  // that no read has shown yet (each one flips it).
  struct ButtonChanges {
    bool shown = false;
    int unread = 0;

    bool Latest() const { return shown != (unread % 2 == 1); }
    // A release of a press the device never heard of (made before it was acquired) is no
    // change to show. A second press waiting goes with the release before it.
    void Change(bool down) {
      if (down == Latest()) return;
      if (++unread > (shown ? 3 : 2)) unread -= 2;
    }
    // The next change; with none left, the button as held now.
    bool Read(bool held) {
      if (unread == 0) return shown = held;
      --unread;
      return shown = !shown;
    }
    bool PressUnread() const { return unread >= (shown ? 2 : 1); }
  };

  DIMOUSESTATE2 motion_;  // motion and wheel since the last read
  std::array<ButtonChanges, 8> buttons_{};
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
