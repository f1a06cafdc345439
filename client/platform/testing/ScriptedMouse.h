#pragma once
// A DirectInput backend for tests: the mouse hands out the states the test queued (an empty
// queue reads as no motion with the buttons as last read), fails the reads and acquires the
// test chooses, and counts its calls. Installs itself for its lifetime.
#include <algorithm>
#include <deque>
#include <vector>

#include "platform/DirectInput.h"

namespace platform::testing {

class ScriptedMouse final : public di::InputBackend {
public:
  ScriptedMouse() { di::SetInputBackend(this); }
  ~ScriptedMouse() override { di::SetInputBackend(nullptr); }
  ScriptedMouse(const ScriptedMouse&) = delete;
  ScriptedMouse& operator=(const ScriptedMouse&) = delete;

  // Queues one read: motion and the buttons held (bit n = button n).
  void Queue(int dx, int dy, int wheel, unsigned buttons) {
    di::DIMOUSESTATE2 state;
    state.lX = dx, state.lY = dy, state.lZ = wheel;
    for (int i = 0; i < 8; ++i) state.rgbButtons[i] = (buttons >> i) & 1 ? 0x80 : 0;
    reads.push_back(state);
  }

  HRESULT Create(uint32_t version, di::IDirectInput8** out) override {
    if (failCreate != di::DI_OK) return failCreate;
    (void)version;
    *out = &input_;
    return di::DI_OK;
  }

  // Scripted failures: the next results of GetDeviceState and Acquire (DI_OK once used up).
  std::deque<HRESULT> readResults, acquireResults;
  HRESULT failCreate = di::DI_OK, failDevice = di::DI_OK, failFormat = di::DI_OK,
              failLevel = di::DI_OK;
  std::deque<di::DIMOUSESTATE2> reads;
  // What the game did with the device.
  int acquires = 0, unacquires = 0, deviceReleases = 0, inputReleases = 0;
  di::DataFormat format{};
  WindowHandle levelWindow = nullptr;
  uint32_t levelFlags = 0;
  bool acquired = false;

private:
  static HRESULT Next(std::deque<HRESULT>& results) {
    if (results.empty()) return di::DI_OK;
    const HRESULT r = results.front();
    results.pop_front();
    return r;
  }

  class Device final : public di::IDirectInputDevice8 {
  public:
    explicit Device(ScriptedMouse& m) : m_(m) {}
    HRESULT SetDataFormat(di::DataFormat f) override {
      m_.format = f;
      return m_.failFormat;
    }
    HRESULT SetCooperativeLevel(WindowHandle w, uint32_t flags) override {
      m_.levelWindow = w, m_.levelFlags = flags;
      return m_.failLevel;
    }
    HRESULT Acquire() override {
      ++m_.acquires;
      const HRESULT r = Next(m_.acquireResults);
      if (r == di::DI_OK) m_.acquired = true;
      return r;
    }
    HRESULT Unacquire() override {
      ++m_.unacquires;
      m_.acquired = false;
      return di::DI_OK;
    }
    HRESULT GetDeviceState(uint32_t size, void* out) override {
      if (size != sizeof(di::DIMOUSESTATE2)) return di::DIERR_INVALIDPARAM;
      const HRESULT r = Next(m_.readResults);
      if (r != di::DI_OK) return r;
      di::DIMOUSESTATE2 state;
      std::copy(last_, last_ + 8, state.rgbButtons);
      if (!m_.reads.empty()) {
        state = m_.reads.front();
        m_.reads.pop_front();
      }
      std::copy(state.rgbButtons, state.rgbButtons + 8, last_);
      *static_cast<di::DIMOUSESTATE2*>(out) = state;
      return di::DI_OK;
    }
    void Release() override { ++m_.deviceReleases; }

  private:
    ScriptedMouse& m_;
    uint8_t last_[8] = {};
  };

  class Input final : public di::IDirectInput8 {
  public:
    explicit Input(ScriptedMouse& m) : m_(m), device_(m) {}
    HRESULT CreateDevice(di::DeviceGuid, di::IDirectInputDevice8** out) override {
      if (m_.failDevice != di::DI_OK) return m_.failDevice;
      *out = &device_;
      return di::DI_OK;
    }
    void Release() override { ++m_.inputReleases; }

  private:
    ScriptedMouse& m_;
    Device device_;
  };

  Input input_{*this};
};

}  // namespace platform::testing
