#pragma once
// The base of the client's render device: the Direct3D object and device, the display
// enumeration and the chosen windowed and full-screen settings, and the procedures that
// create, reset, switch and release the device with their fallbacks; error boxes and
// screenshots.
#include <cstdint>
#include <string>

#include "game/render/DisplayEnumeration.h"
#include "platform/Messages.h"
#include "platform/d3d9/Device.h"
#include "platform/d3d9/Direct3D.h"

// Client error codes shown by ShowError.
inline constexpr HRESULT kErrorNoDirect3D = MakeResult(0x82000001);
inline constexpr HRESULT kErrorNoCompatibleDevices = MakeResult(0x82000003);
inline constexpr HRESULT kErrorMediaNotFound = MakeResult(0x8200000B);
inline constexpr HRESULT kErrorResetFailed = MakeResult(0x8200000C);
inline constexpr HRESULT kErrorNullReference = MakeResult(0x8200000D);
inline constexpr HRESULT kErrorFileNotFound = MakeResult(0x80070002);

struct DeviceSettings {
  const AdapterEntry* adapter = nullptr;
  const DeviceEntry* device = nullptr;
  const FormatCombo* combo = nullptr;
  D3DDISPLAYMODE displayMode;
  D3DFORMAT depthStencilFormat = D3DFMT_UNKNOWN;
  D3DMULTISAMPLE_TYPE msaaType = D3DMULTISAMPLE_NONE;
  uint32_t msaaQuality = 0;
  VertexProcessingKind vertexProcessing = kSoftwareVertexProcessing;
  uint32_t presentationInterval = 0;
  uint32_t windowWidth = 0, windowHeight = 0;  // windowed settings only
};

// The adapter's capabilities as the graphics options read them.
struct GpuAdapterInfo {
  int32_t pixelShaderMajor = 0, pixelShaderMinor = 0;
  int32_t vertexShaderMajor = 0, vertexShaderMinor = 0;
  uint32_t vendorId = 0;
  std::string description;
  uint64_t textureMemory = 0;
  int32_t maxAnisotropy = 1;
  bool msaa2x = false, msaa4x = false, msaa8x = false;
  bool immediatePresentation = false;
  bool shadowSupport = false;
  bool postProcessingSupport = false;
};

// The options' MSAA request (0, 2, 4, 8) and VSync flag, read at every presentation set-up.
extern int g_DeviceMsaa;
extern int g_DeviceVsync;
// The DXT-textures option: 1 = textures load in their compressed form where the device can.
extern int g_UseDxtTextures;
// Called when the pause count makes the application active (1) or inactive (0).
extern void (*g_SetAppActive)(int active);

class D3DDevice {
public:
  D3DDevice();
  virtual ~D3DDevice();
  D3DDevice(const D3DDevice&) = delete;
  D3DDevice& operator=(const D3DDevice&) = delete;

  virtual int Create(platform::WindowHandle window);
  virtual void Pause(bool pause);
  virtual int ApplyWindowStyle();
  virtual HRESULT InitOnce() { return S_OK; }
  virtual HRESULT CreateDeviceObjects() { return S_OK; }
  virtual HRESULT RestoreDeviceObjects() { return S_OK; }
  virtual HRESULT InvalidateDeviceObjects() { return S_OK; }
  virtual HRESULT DestroyDeviceObjects() { return S_OK; }

  HRESULT CreateDevice();
  void BuildPresentParams();
  HRESULT ResetDevice();
  HRESULT ResetForGraphics();
  int ToggleFullscreen();
  bool ChooseWindowedSettings(bool requireReference);
  bool ChooseFullscreenSettings();
  void ReleaseDevice();
  HRESULT ShowError(HRESULT code, int kind);
  void SaveScreenshot();
  static bool AcceptVertexProcessing(const D3DCAPS9& caps, VertexProcessingKind kind,
                                     D3DFORMAT backBufferFormat);
  static int PauseCount();

  DisplayEnumeration enumeration;
  bool settingsWindowed = true;  // which settings are in use
  DeviceSettings windowedSettings;
  DeviceSettings fullscreenSettings;
  bool windowed = true;
  bool borderless = false;
  bool resetPending = false;
  bool objectsCreated = false;
  bool objectsRestored = false;
  uint32_t width = 0, height = 0, bitsPerPixel = 32;
  D3DFORMAT adapterFormat = D3DFMT_UNKNOWN;
  int32_t vendorClass = -1;
  D3DPRESENT_PARAMETERS presentParams;
  platform::WindowHandle mainWindow = nullptr;
  platform::WindowHandle focusWindow = nullptr;
  IDirect3D9* direct3d = nullptr;
  IDirect3DDevice9* device = nullptr;
  D3DCAPS9 caps;
  D3DSURFACE_DESC backBufferDesc;
  uint32_t behaviorFlags = 0;
  uint32_t savedStyle = 0;
  RECT windowBounds;
  RECT clientRect;
  GpuAdapterInfo adapterInfo;
  uint32_t msaaCap = 0;  // a sample count that failed a reset; never offered again
  int32_t builtMsaa = -1, builtVsync = -1;
  int32_t savageFlag = 0, nvidiaFlag = 0;
  int32_t lacksTextureOps = 0, lacksAlphaBlending = 0;
  int32_t dxt1Supported = 0, dxt3Supported = 0;

protected:
  DeviceSettings& ActiveSettings() { return settingsWindowed ? windowedSettings : fullscreenSettings; }
  void RestoreWindowBounds();
  void LogNoCompatibleDisplay() const;
  void FillAdapterRecord(const AdapterEntry& adapter);
  // Whether the device creates every post-processing pixel shader (each released at once).
  bool CanCreatePostShaders();
  void ReadBackBufferDesc();

private:
  static bool fatalShown_;
};
