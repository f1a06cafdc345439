#pragma once
// The Direct3D object: adapters, their display modes and capabilities, format checks and
// device creation. It answers from a description of the system (the real one, read from
// SDL and OpenGL, or a scripted one in tests) and creates devices over a backend.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/d3d9/D3D9Types.h"
#include "platform/d3d9/DeviceBackend.h"

class IDirect3DDevice9;

namespace d3d9 {

struct AdapterDescription {
  D3DADAPTER_IDENTIFIER9 identifier;
  D3DDISPLAYMODE desktopMode;
  std::vector<D3DDISPLAYMODE> modes;           // full-screen modes, any format
  std::vector<D3DCAPS9> devices;               // one per device type offered
  std::vector<D3DFORMAT> backBufferFormats;    // usable as back buffers and render targets
  std::vector<D3DFORMAT> textureFormats;
  std::vector<D3DFORMAT> depthFormats;
  std::vector<uint32_t> multisampleCounts;     // 2, 4, 8 ... beyond none
  uint64_t textureMemory = 256ull << 20;
};

struct SystemDescription {
  std::vector<AdapterDescription> adapters;
};

// Makes the backend of a new device; sets `result` and returns null on failure.
using BackendFactory = std::function<std::unique_ptr<DeviceBackend>(
    const D3DPRESENT_PARAMETERS& params, HRESULT& result)>;

}  // namespace d3d9

class IDirect3D9 {
public:
  IDirect3D9(d3d9::SystemDescription system, d3d9::BackendFactory factory,
             d3d9::CallHook* hook = nullptr);
  IDirect3D9(const IDirect3D9&) = delete;
  IDirect3D9& operator=(const IDirect3D9&) = delete;

  uint32_t AddRef() { return ++references_; }
  uint32_t Release();

  uint32_t GetAdapterCount() const;
  HRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t flags,
                               D3DADAPTER_IDENTIFIER9* identifier) const;
  uint32_t GetAdapterModeCount(uint32_t adapter, D3DFORMAT format) const;
  HRESULT EnumAdapterModes(uint32_t adapter, D3DFORMAT format, uint32_t index,
                           D3DDISPLAYMODE* mode) const;
  HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* mode) const;
  HRESULT GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS9* caps) const;
  HRESULT CheckDeviceType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                          D3DFORMAT backBufferFormat, BOOL windowed) const;
  HRESULT CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                            uint32_t usage, D3DRESOURCETYPE resourceType, D3DFORMAT format) const;
  HRESULT CheckDeviceMultiSampleType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT format,
                                     BOOL windowed, D3DMULTISAMPLE_TYPE samples,
                                     uint32_t* qualityLevels) const;
  HRESULT CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                 D3DFORMAT renderTargetFormat, D3DFORMAT depthFormat) const;
  HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, void* focusWindow,
                       uint32_t behaviorFlags, D3DPRESENT_PARAMETERS* params,
                       IDirect3DDevice9** device);

  // For devices of this object.
  uint32_t AvailableTextureMemory(uint32_t adapter) const;
  bool SupportsTextureFormat(uint32_t adapter, D3DFORMAT format, uint32_t usage) const;
  d3d9::SystemDescription& System() { return system_; }

private:
  ~IDirect3D9() = default;
  const d3d9::AdapterDescription* Adapter(uint32_t adapter) const;
  const D3DCAPS9* Device(uint32_t adapter, D3DDEVTYPE type) const;
  template <class... Args>
  HRESULT Enter(std::string_view call, const Args&... args) const;

  d3d9::SystemDescription system_;
  d3d9::BackendFactory factory_;
  d3d9::CallHook* hook_;
  uint32_t references_ = 1;
};

// The Direct3D object of the installed provider (the OpenGL one unless a test installed
// another); null when no display can be used.
IDirect3D9* Direct3DCreate9(uint32_t sdkVersion);

namespace d3d9 {
using Direct3DProvider = std::function<IDirect3D9*()>;
// Installs the provider Direct3DCreate9 uses; an empty one restores the OpenGL provider.
void SetDirect3DProvider(Direct3DProvider provider);
}  // namespace d3d9

namespace d3d9 {
// The capabilities of the OpenGL device: what this layer implements, for one device type.
D3DCAPS9 StandardCaps(D3DDEVTYPE type, uint32_t adapter = 0);
// The colour formats this layer can sample from and render into.
std::vector<D3DFORMAT> StandardTextureFormats(bool withDxt);
std::vector<D3DFORMAT> StandardBackBufferFormats();
std::vector<D3DFORMAT> StandardDepthFormats();
}  // namespace d3d9
