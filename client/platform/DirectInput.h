#pragma once
// The mouse read the DirectInput 8 way: a device created for a window, a data format, a
// cooperative level, Acquire/Unacquire and an immediate state that sums the motion since the
// last read. The desktop's devices are fed from the window layer's events; tests install
// their own backend (platform/testing/ScriptedMouse.h).
#include <cstdint>

#include "platform/Messages.h"
#include "platform/Results.h"

namespace platform::di {

inline constexpr uint32_t DIRECTINPUT_VERSION = 0x0800;

inline constexpr HRESULT DI_OK = 0;
inline constexpr HRESULT DI_NOEFFECT = 1;
inline constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000Cu);
inline constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001Eu);
inline constexpr HRESULT DIERR_OTHERAPPHASPRIO = static_cast<HRESULT>(0x80070005u);
inline constexpr HRESULT DIERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT DIERR_OLDDIRECTINPUTVERSION = static_cast<HRESULT>(0x8007047Eu);
inline constexpr HRESULT DIERR_DEVICENOTREG = static_cast<HRESULT>(0x80040154u);

// Cooperative-level flags.
enum : uint32_t {
  DISCL_EXCLUSIVE = 0x01, DISCL_NONEXCLUSIVE = 0x02, DISCL_FOREGROUND = 0x04,
  DISCL_BACKGROUND = 0x08,
};

// The devices this layer can create, and the data formats they report in.
enum class DeviceGuid { SysMouse, SysKeyboard };
inline constexpr DeviceGuid GUID_SysMouse = DeviceGuid::SysMouse;
enum class DataFormat { Mouse2 };
inline constexpr DataFormat c_dfDIMouse2 = DataFormat::Mouse2;

// The mouse state of the Mouse2 format: motion since the last read in mickeys (the wheel
// in steps of 120 per notch), and eight buttons with 0x80 while held.
struct DIMOUSESTATE2 {
  int32_t lX = 0, lY = 0, lZ = 0;
  uint8_t rgbButtons[8] = {};
};

class IDirectInputDevice8 {
public:
  virtual HRESULT SetDataFormat(DataFormat format) = 0;
  virtual HRESULT SetCooperativeLevel(WindowHandle window, uint32_t flags) = 0;
  virtual HRESULT Acquire() = 0;
  virtual HRESULT Unacquire() = 0;
  // size must be that of the data format's state record.
  virtual HRESULT GetDeviceState(uint32_t size, void* state) = 0;
  // Frees the device; the pointer is dead afterwards.
  virtual void Release() = 0;

protected:
  virtual ~IDirectInputDevice8() = default;
};

class IDirectInput8 {
public:
  virtual HRESULT CreateDevice(DeviceGuid guid, IDirectInputDevice8** device) = 0;
  virtual void Release() = 0;

protected:
  virtual ~IDirectInput8() = default;
};

// Where DirectInput8Create gets its objects: the desktop's unless a test installed its own.
class InputBackend {
public:
  virtual ~InputBackend() = default;
  virtual HRESULT Create(uint32_t version, IDirectInput8** out) = 0;
};
void SetInputBackend(InputBackend* backend);  // null: the desktop again

HRESULT DirectInput8Create(uint32_t version, IDirectInput8** out);

}  // namespace platform::di
