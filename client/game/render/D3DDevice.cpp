/*
 * Creates the Direct3D 9 device and carries it through mode switches, failed resets and shutdown.
 * Create enumerates the adapters, picks windowed or fullscreen settings and hands over to
 * CreateDevice, which builds the present parameters, makes the device and runs the hooks for its
 * objects. Later changes go through ResetForGraphics, which gives up MSAA and then VSync before
 * leaving recovery to a pending flag. The flags objectsCreated and objectsRestored record which
 * hooks have succeeded, so that a reset or release knows what to undo. Errors for the player pass
 * through ShowError, where a fatal one closes the window.
 */
#include "game/render/D3DDevice.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "game/core/Log.h"
#include "game/render/PostShaderPrograms.h"
#include "game/render/SurfaceFile.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"

int g_DeviceMsaa = 0;
int g_DeviceVsync = 1;
int g_UseDxtTextures = 1;
void (*g_SetAppActive)(int active) = nullptr;

namespace {

// Pauses nest, and the count is shared by the whole program rather than kept per device object.
int s_pauseCount = 0;

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

bool D3DDevice::fatalShown_ = false;

// A new device starts with one pause outstanding, so a matching Pause(false) is needed before the
// application counts as active.
D3DDevice::D3DDevice() {
  enumeration.accept = &D3DDevice::AcceptVertexProcessing;
  Pause(true);
}

D3DDevice::~D3DDevice() {
  ReleaseDevice();
  enumeration.Clear();
}

int D3DDevice::PauseCount() { return s_pauseCount; }

// Each Pause(true) needs its own Pause(false): after two pauses and one resume the count is 1 and
// the callback is still told 0. The callback hears about every call, not just about changes.
void D3DDevice::Pause(bool pause) {
  s_pauseCount += pause ? 1 : -1;
  if (g_SetAppActive) g_SetAppActive(s_pauseCount == 0 ? 1 : 0);
}

// Filter for the enumeration: software processing passes on any device, mixed only where at least
// two matrices can be blended, and both hardware kinds are refused.
bool D3DDevice::AcceptVertexProcessing(const D3DCAPS9& caps, VertexProcessingKind kind, D3DFORMAT) {
  switch (kind) {
    case kSoftwareVertexProcessing: return true;
    case kMixedVertexProcessing: return caps.MaxVertexBlendMatrices >= 2;
    case kHardwareVertexProcessing: case kPureHardwareVertexProcessing: return false;
  }
  return true;
}

// Gives 0 on success, else the error code, by which time the fatal message has been shown and
// Direct3D released.
int D3DDevice::Create(platform::WindowHandle window) {
  direct3d = Direct3DCreate9(D3D_SDK_VERSION);
  if (!direct3d) return ShowError(kErrorNoDirect3D, 1);
  enumeration.direct3d = direct3d;
  if (HRESULT hr = enumeration.Enumerate(); FAILED(hr)) {
    ReleaseAndClear(direct3d);
    return ShowError(hr, 1);
  }
  if (!mainWindow) mainWindow = window;
  if (!focusWindow) focusWindow = mainWindow;
  // ApplyWindowStyle puts this style back for windowed mode, so it has to be read before anything
  // switches the window to the popup style.
  if (mainWindow) savedStyle = mainWindow->Style();
  // In windowed mode this rectangle sets the back buffer's size, so it must be filled before
  // CreateDevice builds the present parameters.
  clientRect = {0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
  windowBounds = clientRect;
  const bool fullscreenFound = ChooseFullscreenSettings();
  // Windowed mode is preferred. Fullscreen is the start mode only when no windowed settings fit,
  // and creation fails only when neither was found.
  if (!ChooseWindowedSettings(false)) {
    if (!fullscreenFound) {
      LogNoCompatibleDisplay();
      ReleaseAndClear(direct3d);
      return ShowError(kErrorNoCompatibleDevices, 1);
    }
    settingsWindowed = false;
  }
  HRESULT hr = InitOnce();
  if (SUCCEEDED(hr)) hr = CreateDevice();
  if (FAILED(hr)) {
    ReleaseAndClear(direct3d);
    return ShowError(hr, 1);
  }
  return 0;
}

// What the display offered when nothing fitted: the message box alone cannot tell a
// display without modes from one whose desktop format no device accepts.
void D3DDevice::LogNoCompatibleDisplay() const {
  // Zeroed first, so that a failed query logs "unknown 0x0" and format 0 rather than stray values.
  D3DDISPLAYMODE desktop{};
  const bool known = SUCCEEDED(direct3d->GetAdapterDisplayMode(0, &desktop));
  LogPrintf("No compatible display: %u adapters (%u usable), %u 32-bit modes, desktop %s%ux%u format %d\r\n",
            direct3d->GetAdapterCount(), static_cast<unsigned>(enumeration.adapters.size()),
            direct3d->GetAdapterModeCount(0, D3DFMT_X8R8G8B8), known ? "" : "unknown ", desktop.Width,
            desktop.Height, static_cast<int>(desktop.Format));
}

void D3DDevice::RestoreWindowBounds() {
  if (!mainWindow) return;
  mainWindow->SetPosition(windowBounds.left, windowBounds.top);
  mainWindow->Show(1);
}

void D3DDevice::ReadBackBufferDesc() {
  IDirect3DSurface9* backBuffer = nullptr;
  // GetBackBuffer adds a reference. It must be released here, because a back buffer still held
  // makes a later Reset fail.
  if (SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) && backBuffer) {
    backBuffer->GetDesc(&backBufferDesc);
    backBuffer->Release();
  }
}

// Works out what the new device can do. It needs both the device and its caps, so CreateDevice
// calls it only after GetDeviceCaps; the results steer later present parameters and effects.
void D3DDevice::FillAdapterRecord(const AdapterEntry& adapter) {
  // The version holds the major number in its second byte and the minor in its lowest: 0xFFFF0200
  // gives 2 and 0.
  adapterInfo.pixelShaderMajor = static_cast<int32_t>((caps.PixelShaderVersion >> 8) & 0xFF);
  adapterInfo.pixelShaderMinor = static_cast<int32_t>(caps.PixelShaderVersion & 0xFF);
  adapterInfo.vertexShaderMajor = static_cast<int32_t>((caps.VertexShaderVersion >> 8) & 0xFF);
  adapterInfo.vertexShaderMinor = static_cast<int32_t>(caps.VertexShaderVersion & 0xFF);
  adapterInfo.vendorId = adapter.identifier.VendorId;
  adapterInfo.description = adapter.identifier.Description;
  adapterInfo.textureMemory = device->GetAvailableTextureMem();
  adapterInfo.immediatePresentation = (caps.PresentationIntervals & D3DPRESENT_INTERVAL_IMMEDIATE) != 0;
  adapterInfo.maxAnisotropy =
      (caps.TextureFilterCaps & D3DPTFILTERCAPS_MINFANISOTROPIC) && caps.MaxAnisotropy > 1
          ? static_cast<int32_t>(caps.MaxAnisotropy)
          : 1;
  const FormatCombo& combo = *ActiveSettings().combo;
  const bool renderTargetOk =
      SUCCEEDED(direct3d->CheckDeviceFormat(combo.adapterOrdinal, combo.deviceType, adapterFormat,
                                            D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_X8R8G8B8));
  adapterInfo.shadowSupport = renderTargetOk && caps.VertexShaderVersion >= D3DVS_VERSION(1, 1) &&
                              caps.MaxTextureWidth >= 1024 && caps.MaxTextureHeight >= 1024;
  // Every bit of the mask must be present, hence the comparison with the whole mask and not with
  // zero. One absent operation is enough to set the flag to 1.
  lacksTextureOps = ((caps.TextureOpCaps & 0x8204FE) == 0x8204FE && caps.MaxTextureBlendStages >= 2 &&
                     caps.MaxSimultaneousTextures >= 2)
                        ? 0
                        : 1;
  lacksAlphaBlending = ((caps.SrcBlendCaps & D3DPBLENDCAPS_SRCALPHA) &&
                        (caps.DestBlendCaps & D3DPBLENDCAPS_INVSRCALPHA))
                           ? 0
                           : 1;
  // Support is settled in steps, cheapest first: the reported caps, then a real 64x64 render
  // target, then the shaders themselves. A step that fails skips those after it.
  bool postProcessing = adapterInfo.pixelShaderMajor >= 2 && renderTargetOk;
  if (postProcessing) {
    IDirect3DTexture9* probe = nullptr;
    postProcessing = SUCCEEDED(device->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET,
                                                     D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &probe, nullptr));
    ReleaseAndClear(probe);
  }
  if (postProcessing) postProcessing = CanCreatePostShaders();
  adapterInfo.postProcessingSupport = postProcessing;
  auto textureFormat = [&](D3DFORMAT format) {
    return SUCCEEDED(direct3d->CheckDeviceFormat(combo.adapterOrdinal, combo.deviceType,
                                                 adapterFormat, 0, D3DRTYPE_TEXTURE, format))
               ? 1
               : 0;
  };
  dxt1Supported = textureFormat(D3DFMT_DXT1);
  dxt3Supported = textureFormat(D3DFMT_DXT3);
}

// One refused program rules out post-processing as a whole. The shaders are made only as a test
// and released at once.
bool D3DDevice::CanCreatePostShaders() {
  for (const uint32_t* program : PostShaderPrograms) {
    IDirect3DPixelShader9* shader = nullptr;
    const bool created = SUCCEEDED(device->CreatePixelShader(program, &shader)) && shader;
    ReleaseAndClear(shader);
    if (!created) return false;
  }
  return true;
}

// Makes the device for the active settings and runs its hooks, falling back first to no MSAA and
// then to other windowed settings. On failure no device is left behind, but direct3d is still held
// and the caller must release it.
HRESULT D3DDevice::CreateDevice() {
  DeviceSettings& settings = ActiveSettings();
  auto* adapter = const_cast<AdapterEntry*>(settings.adapter);
  // The name is changed to capitals in the adapter entry itself, so that "Radeon" matches the
  // searches below; FillAdapterRecord later copies it in this form.
  adapter->identifier.Description = Upper(adapter->identifier.Description);
  const std::string& description = adapter->identifier.Description;
  if (Contains(description, "NVIDIA")) {
    // A name with "MX" in it, such as "NVIDIA GEFORCE4 MX 440", gets class 0 and other NVIDIA
    // names class 1. A name that matches nothing leaves the fields as they were.
    vendorClass = Contains(description, "MX") ? 0 : 1;
    nvidiaFlag = 1;
  }
  if (Contains(description, "RADEON")) vendorClass = 2;
  if (Contains(description, "SAVAGA")) savageFlag = 1;

  windowed = settingsWindowed;
  ApplyWindowStyle();
  BuildPresentParams();
  if (settings.device->caps.PrimitiveMiscCaps & D3DPMISCCAPS_NULLREFERENCE)
    ShowError(kErrorNullReference, 0);
  static constexpr uint32_t kBehaviour[] = {
      D3DCREATE_SOFTWARE_VERTEXPROCESSING, D3DCREATE_MIXED_VERTEXPROCESSING,
      D3DCREATE_HARDWARE_VERTEXPROCESSING,
      D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE};
  // The mask keeps the index inside the four-entry table whatever the setting holds.
  const uint32_t flags = kBehaviour[settings.vertexProcessing & 3];
  const FormatCombo& combo = *settings.combo;
  HRESULT hr = direct3d->CreateDevice(combo.adapterOrdinal, combo.deviceType, focusWindow, flags,
                                      &presentParams, &device);
  if (FAILED(hr) && presentParams.MultiSampleType != D3DMULTISAMPLE_NONE) {
    LogPrintf("CreateDevice failed with MSAA %d (0x%08X), retrying without MSAA\r\n",
              static_cast<int>(presentParams.MultiSampleType), static_cast<uint32_t>(hr));
    // Clearing the global setting makes the rebuilt parameters choose no samples, and keeps later
    // resets from asking for MSAA again until the setting is changed.
    g_DeviceMsaa = 0;
    BuildPresentParams();
    hr = direct3d->CreateDevice(combo.adapterOrdinal, combo.deviceType, focusWindow, flags,
                                &presentParams, &device);
  }
  if (FAILED(hr)) {
    device = nullptr;
    // Missing media would fail on any device, so only other errors lead to the fallback, and only
    // from a HAL device. That condition also ends the recursion below once the chosen device is of
    // another type.
    if (hr != kErrorMediaNotFound && hr != kErrorFileNotFound &&
        combo.deviceType == D3DDEVTYPE_HAL && ChooseWindowedSettings(true)) {
      // Both flags change together: settingsWindowed decides what the present parameters are built
      // for, windowed which style the window gets.
      settingsWindowed = windowed = true;
      ApplyWindowStyle();
      RestoreWindowBounds();
      ShowError(hr, 2);
      return CreateDevice();
    }
    return hr;
  }
  if (windowed) RestoreWindowBounds();
  device->GetDeviceCaps(&caps);
  FillAdapterRecord(*adapter);
  behaviorFlags = flags;
  ReadBackBufferDesc();

  hr = CreateDeviceObjects();
  if (FAILED(hr)) {
    // objectsCreated is still false here, so the cleanup further down does not destroy the objects
    // a second time.
    DestroyDeviceObjects();
  } else {
    objectsCreated = true;
    hr = RestoreDeviceObjects();
    if (SUCCEEDED(hr)) {
      objectsRestored = true;
      return S_OK;
    }
    // Reached from both failures, so InvalidateDeviceObjects must cope with objects that were
    // never restored, or only in part.
    InvalidateDeviceObjects();
  }
  // A hook failed: nothing of this device is kept. The Direct3D object stays, since the
  // reference fallback and a later creation need it.
  if (objectsCreated) {
    // The flag is cleared before the hook runs, as in ReleaseDevice, so that a later release does
    // not repeat it.
    objectsCreated = false;
    DestroyDeviceObjects();
  }
  ReleaseAndClear(device);
  return hr;
}

// Fills presentParams from the active settings and the global MSAA and VSync choices, and
// refreshes the list of usable sample counts. It touches no device, so a change takes effect only
// at the next creation or reset.
void D3DDevice::BuildPresentParams() {
  DeviceSettings& settings = ActiveSettings();
  const FormatCombo& combo = *settings.combo;
  D3DPRESENT_PARAMETERS p;
  p.Windowed = settingsWindowed ? 1 : 0;
  p.EnableAutoDepthStencil = enumeration.usesDepthBuffer ? 1 : 0;
  p.BackBufferCount = 1;
  p.SwapEffect = D3DSWAPEFFECT_DISCARD;
  p.hDeviceWindow = mainWindow;
  p.Flags = 0;
  p.AutoDepthStencilFormat = settings.depthStencilFormat;
  // These keep what was asked for, not what was granted: with 8 samples requested and 4 available,
  // builtMsaa is 8 while msaaType becomes 4.
  builtMsaa = g_DeviceMsaa;
  builtVsync = g_DeviceVsync;
  const bool immediate = g_DeviceVsync == 0 && adapterInfo.immediatePresentation;
  if (settingsWindowed) {
    p.BackBufferWidth = static_cast<uint32_t>(clientRect.right - clientRect.left);
    p.BackBufferHeight = static_cast<uint32_t>(clientRect.bottom - clientRect.top);
    p.FullScreen_RefreshRateInHz = 0;
  } else {
    p.BackBufferWidth = settings.displayMode.Width;
    p.BackBufferHeight = settings.displayMode.Height;
    p.FullScreen_RefreshRateInHz = fullscreenSettings.displayMode.RefreshRate;
  }
  p.BackBufferFormat = combo.backBufferFormat;
  p.PresentationInterval = immediate ? D3DPRESENT_INTERVAL_IMMEDIATE : D3DPRESENT_INTERVAL_ONE;

  uint32_t chosen = 0;
  bool* supported[] = {&adapterInfo.msaa2x, &adapterInfo.msaa4x, &adapterInfo.msaa8x};
  int index = 0;
  for (uint32_t count : {2u, 4u, 8u}) {
    const auto type = static_cast<D3DMULTISAMPLE_TYPE>(count);
    // Samples must be available for the back buffer and, when there is one, for the depth buffer
    // too, since Direct3D needs both to use the same multisample type.
    bool ok = SUCCEEDED(direct3d->CheckDeviceMultiSampleType(
        combo.adapterOrdinal, combo.deviceType, combo.backBufferFormat, p.Windowed, type, nullptr));
    if (ok && p.EnableAutoDepthStencil)
      ok = SUCCEEDED(direct3d->CheckDeviceMultiSampleType(combo.adapterOrdinal, combo.deviceType,
                                                          p.AutoDepthStencilFormat, p.Windowed,
                                                          type, nullptr));
    // The cap is the smallest count that has already failed in a reset, so that count and those
    // above it are no longer offered.
    if (msaaCap != 0 && count >= msaaCap) ok = false;
    *supported[index++] = ok;
    // Counts rise through the loop, so the last match is the largest allowed. A request for 4 with
    // all three supported picks 4; with msaaCap at 4 it picks 2.
    if (ok && g_DeviceMsaa > 0 && count <= static_cast<uint32_t>(g_DeviceMsaa)) chosen = count;
  }
  settings.msaaType = static_cast<D3DMULTISAMPLE_TYPE>(chosen);
  settings.msaaQuality = 0;
  p.MultiSampleType = settings.msaaType;
  p.MultiSampleQuality = 0;
  // Direct3D 9 does not allow a lockable back buffer together with multisampling, so these flags
  // are set only without MSAA.
  if (chosen == 0)
    p.Flags = (p.EnableAutoDepthStencil ? uint32_t{D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL} : 0u) |
              D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  presentParams = p;
}

// Objects in the default pool must be gone before Reset or it fails, hence invalidate, reset,
// restore. After a failed reset objectsRestored stays false, so another attempt does not
// invalidate them twice.
HRESULT D3DDevice::ResetDevice() {
  if (objectsRestored) {
    objectsRestored = false;
    InvalidateDeviceObjects();
  }
  if (HRESULT hr = device->Reset(&presentParams); FAILED(hr)) return hr;
  ReadBackBufferDesc();
  if (HRESULT hr = RestoreDeviceObjects(); FAILED(hr)) {
    // Clears away whatever a half-finished restore left, so that the next Reset is not blocked by
    // it.
    InvalidateDeviceObjects();
    return hr;
  }
  objectsRestored = true;
  return S_OK;
}

// Applies changed graphics settings to the living device, asking for less after each failure: as
// requested, then without MSAA, then also with VSync on. The globals are lowered along the way, so
// they show what was last tried.
HRESULT D3DDevice::ResetForGraphics() {
  if (!device) return E_FAIL;
  BuildPresentParams();
  HRESULT hr = ResetDevice();
  if (SUCCEEDED(hr)) return hr;
  // A lost device cannot be reset yet with any parameters, so the retries are skipped and the
  // settings stay as the player chose them.
  if (hr != D3DERR_DEVICELOST) {
    const uint32_t samples = presentParams.MultiSampleType;
    if (samples != D3DMULTISAMPLE_NONE) {
      LogPrintf("Reset failed with MSAA %d (0x%08X), retrying without MSAA\r\n",
                static_cast<int>(samples), static_cast<uint32_t>(hr));
      // Only ever lowers the cap: a failure at 8 leaves 4 and 2 on offer, and a later one at 4
      // leaves just 2.
      if (msaaCap == 0 || samples < msaaCap) msaaCap = samples;
      g_DeviceMsaa = 0;
      BuildPresentParams();
      hr = ResetDevice();
      if (SUCCEEDED(hr)) return hr;
    }
    // The error is tested again because the retry above may itself have lost the device. With
    // neither MSAA nor an immediate interval left there is nothing more to give up.
    if (hr != D3DERR_DEVICELOST && (presentParams.MultiSampleType != D3DMULTISAMPLE_NONE ||
                                    presentParams.PresentationInterval != D3DPRESENT_INTERVAL_ONE)) {
      LogPrintf("Reset failed (0x%08X), retrying without MSAA and with VSync\r\n",
                static_cast<uint32_t>(hr));
      g_DeviceMsaa = 0;
      g_DeviceVsync = 1;
      BuildPresentParams();
      hr = ResetDevice();
      if (SUCCEEDED(hr)) return hr;
    }
  }
  LogPrintf("ResetForGraphics failed (0x%08X), recovering through TestCooperativeLevel\r\n",
            static_cast<uint32_t>(hr));
  // Leaves the device in place and marks that it still needs a reset; the caller gets the last
  // error.
  resetPending = true;
  return hr;
}

// Switches between window and fullscreen, paused meanwhile. Returns 0 on success, else the error
// code after a fatal message.
int D3DDevice::ToggleFullscreen() {
  // Taken before the mode flips, since ActiveSettings is asked again afterwards and the two
  // answers are compared.
  const FormatCombo* before = ActiveSettings().combo;
  Pause(true);
  windowed = !windowed;
  settingsWindowed = windowed;
  ApplyWindowStyle();
  const FormatCombo* after = ActiveSettings().combo;
  HRESULT hr;
  // With the same adapter and device type the living device can be reset into the new mode.
  // Otherwise it belongs to the wrong adapter or type and must be built anew.
  if (after && before && after->adapterOrdinal == before->adapterOrdinal &&
      after->deviceType == before->deviceType) {
    hr = ResetForGraphics();
  } else if (!after) {
    hr = E_FAIL;
  } else {
    ReleaseDevice();
    // ReleaseDevice has let go of the Direct3D object as well, so a new one is needed before
    // CreateDevice.
    if (!direct3d) direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    hr = direct3d ? CreateDevice() : kErrorNoDirect3D;
  }
  if (SUCCEEDED(hr)) {
    if (windowed) RestoreWindowBounds();
    Pause(false);
    return 0;
  }
  // Only a shortage of video memory keeps its own message; any other failure is reported as a
  // failed reset.
  if (hr != D3DERR_OUTOFVIDEOMEMORY) hr = kErrorResetFailed;
  // When the way into fullscreen failed, the window gets its saved style and place back before the
  // message is shown.
  if (!windowed) {
    windowed = settingsWindowed = true;
    ApplyWindowStyle();
    RestoreWindowBounds();
  }
  return ShowError(hr, 1);
}

// Teardown runs in reverse order of creation: restored objects, created objects, the device, then
// Direct3D. It can be called again, as the flags and pointers are cleared on the way.
void D3DDevice::ReleaseDevice() {
  if (device) {
    if (objectsRestored) {
      objectsRestored = false;
      InvalidateDeviceObjects();
    }
    if (objectsCreated) {
      objectsCreated = false;
      DestroyDeviceObjects();
    }
    ReleaseAndClear(device);
  }
  ReleaseAndClear(direct3d);
  // The enumeration holds a copy of the pointer just released, so it is cleared too.
  enumeration.direct3d = nullptr;
}

int D3DDevice::ApplyWindowStyle() {
  if (!mainWindow) return 0;
  if (windowed)
    mainWindow->SetStyle(savedStyle);
  else
    mainWindow->SetStyle(platform::WS_POPUP | platform::WS_VISIBLE | platform::WS_SYSMENU);
  return 0;
}

namespace {

const char* ErrorText(HRESULT code) {
  // HRESULT is signed and these codes have the top bit set, so the cast is needed for them to
  // match the unsigned labels.
  switch (static_cast<uint32_t>(code)) {
    case 0x82000001:
      return "Could not initialize Direct3D. You may\nwant to check that the latest version of\n"
             "DirectX is correctly installed on your\nsystem.  Also make sure that this program\n"
             "was compiled with header files that match\nthe installed DirectX DLLs.";
    case 0x82000003: return "Could not find any compatible Direct3D\ndevices.";
    case 0x82000004:
      return "This sample cannot run in a desktop\nwindow with the current display settings.\n"
             "Please change your desktop settings to a\n16- or 32-bit display mode and re-run this\n"
             "sample.";
    case 0x82000005: return "No hardware-accelerated Direct3D devices\nwere found.";
    case 0x82000006:
      return "This sample requires functionality that is\nnot available on your Direct3D hardware\n"
             "accelerator.";
    case 0x82000007:
      return "Your Direct3D hardware accelerator cannot\nrender into a window.\n"
             "Press F2 while the app is running to see a\nlist of available devices and modes.";
    case 0x82000008:
      return "Your Direct3D hardware accelerator cannot\nrender into a window with the current\n"
             "desktop display settings.\nPress F2 while the app is running to see a\n"
             "list of available devices and modes.";
    case 0x82000009:
      return "This sample requires functionality that is\nnot available on your Direct3D hardware\n"
             "accelerator with the current desktop display\nsettings.\n"
             "Press F2 while the app is running to see a\nlist of available devices and modes.";
    case 0x8200000A:
      return "A D3D object has a non-zero reference\ncount (meaning things were not properly\n"
             "cleaned up).";
    case 0x8200000B: case 0x80070002: return "Could not load required media.";
    case 0x8200000C: return "Could not reset the Direct3D device.";
    case 0x8200000D:
      return "Warning: Nothing will be rendered.\nThe reference rendering device was selected, but "
             "your\ncomputer only has a reduced-functionality reference device\ninstalled.  "
             "Install the DirectX SDK to get the full\nreference device.\n";
    case 0x8007000E: return "Not enough memory.";
    case 0x8876017C: return "Not enough video memory.";
    default:
      return "Generic application error. Enable\ndebug output for detailed information.";
  }
}

}  // namespace

// Shows the message and hands the code back, so callers can return it directly. Kind 1 is fatal
// and closes the main window, kind 2 adds the note on the reference rasterizer, and any other kind
// is a plain warning.
HRESULT D3DDevice::ShowError(HRESULT code, int kind) {
  if (fatalShown_) return code;
  std::string text = ErrorText(code);
  if (kind == 1) {
    text += "\n\nThis sample will now exit.";
    // Set before the box opens, so that errors raised while it is up or while the window closes do
    // not open further boxes.
    fatalShown_ = true;
    platform::MessageBox(nullptr, text, "Error", platform::MB_ICONERROR);
    if (mainWindow) platform::SendMessage(mainWindow, platform::WM_CLOSE, 0, 0);
  } else {
    if (kind == 2)
      text += "\n\nSwitching to the reference rasterizer,\na software device that implements the "
              "entire\nDirect3D feature set, but runs very slowly.";
    platform::MessageBox(nullptr, text, "Error", platform::MB_ICONWARNING);
  }
  return code;
}

void D3DDevice::SaveScreenshot() {
  // Numbers run on past 9999 (each file keeps its own number) and the folder is made when
  // missing, so no screenshot overwrites another or is lost.
  std::string name;
  // Takes the lowest free number: with 0000 and 0002 on disk the next file is 0001.
  for (uint32_t number = 0;; ++number) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "ScreenShot\\Capture%04u.bmp", number);
    if (!platform::FileExists(buffer)) {
      name = buffer;
      break;
    }
  }
  platform::CreateDirectory("ScreenShot");
  IDirect3DSurface9* backBuffer = nullptr;
  if (!device || FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) ||
      !backBuffer) {
    LogPrintf("Can't capture screen\r\n");
    return;
  }
  // Our back buffer is never lockable in place; it is read back like any render target.
  IDirect3DSurface9* saved = nullptr;
  IDirect3DSurface9* resolved = nullptr;
  IDirect3DSurface9* memory = nullptr;
  D3DSURFACE_DESC desc;
  backBuffer->GetDesc(&desc);
  // Copies the picture to system memory in up to two steps. Each failure logs its reason and
  // returns with saved still null, so the releases at the end run on every path.
  auto chain = [&]() {
    // GetRenderTargetData does not accept a multisampled source, so the samples are first merged
    // into a plain render target of the same size and format.
    if (presentParams.MultiSampleType != D3DMULTISAMPLE_NONE) {
      if (FAILED(device->CreateRenderTarget(desc.Width, desc.Height, desc.Format,
                                            D3DMULTISAMPLE_NONE, 0, 0, &resolved, nullptr))) {
        LogPrintf("Can't create screenshot resolve surface\r\n");
        return;
      }
      if (FAILED(device->StretchRect(backBuffer, nullptr, resolved, nullptr, D3DTEXF_NONE))) {
        LogPrintf("Can't resolve MSAA back buffer for screenshot\r\n");
        return;
      }
    }
    IDirect3DSurface9* source = resolved ? resolved : backBuffer;
    // The copy needs a system memory surface of exactly the source's size and format, hence the
    // values from desc.
    if (FAILED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                   D3DPOOL_SYSTEMMEM, &memory, nullptr))) {
      LogPrintf("Can't create screenshot system memory surface\r\n");
      return;
    }
    if (FAILED(device->GetRenderTargetData(source, memory))) {
      LogPrintf("Can't read back screenshot surface\r\n");
      return;
    }
    // Only another name for memory, set once the pixels have arrived; it is not released
    // separately.
    saved = memory;
  };
  chain();
  if (!saved || FAILED(SaveSurfaceToBmp(name, *saved))) LogPrintf("Can't capture screen\r\n");
  ReleaseAndClear(memory);
  ReleaseAndClear(resolved);
  ReleaseAndClear(backBuffer);
}
