#pragma once
// The list of adapters, their display modes and, per device type, every workable set of
// adapter format, back-buffer format and windowed or full-screen use, from which the device
// picks its windowed and full-screen settings.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/d3d9/Direct3D.h"

enum VertexProcessingKind : int32_t {
  kSoftwareVertexProcessing = 0,
  kMixedVertexProcessing = 1,
  kHardwareVertexProcessing = 2,
  kPureHardwareVertexProcessing = 3,
};

struct DepthMsaaConflict {
  D3DFORMAT depthStencilFormat = D3DFMT_UNKNOWN;
  D3DMULTISAMPLE_TYPE msaaType = D3DMULTISAMPLE_NONE;
};

struct FormatCombo {
  uint32_t adapterOrdinal = 0;
  D3DDEVTYPE deviceType = D3DDEVTYPE_HAL;
  D3DFORMAT adapterFormat = D3DFMT_UNKNOWN;
  D3DFORMAT backBufferFormat = D3DFMT_UNKNOWN;
  bool windowed = false;
  std::vector<D3DFORMAT> depthStencilFormats;
  std::vector<D3DMULTISAMPLE_TYPE> msaaTypes;
  std::vector<uint32_t> msaaQualities;
  std::vector<DepthMsaaConflict> conflicts;
  std::vector<VertexProcessingKind> vertexProcessingKinds;
  std::vector<uint32_t> presentationIntervals;
};

struct DeviceEntry {
  uint32_t adapterOrdinal = 0;
  D3DDEVTYPE deviceType = D3DDEVTYPE_HAL;
  D3DCAPS9 caps;
  std::vector<std::unique_ptr<FormatCombo>> combos;
};

struct AdapterEntry {
  uint32_t adapterOrdinal = 0;
  D3DADAPTER_IDENTIFIER9 identifier;
  std::vector<D3DDISPLAYMODE> displayModes;  // sorted by CompareDisplayModes
  std::vector<std::unique_ptr<DeviceEntry>> devices;
};

using AcceptanceCallback =
    std::function<bool(const D3DCAPS9& caps, VertexProcessingKind kind, D3DFORMAT backBuffer)>;

class DisplayEnumeration {
public:
  HRESULT Enumerate();
  HRESULT EnumerateCombos(DeviceEntry& device, const std::vector<D3DFORMAT>& adapterFormats);
  void Clear();

  IDirect3D9* direct3d = nullptr;
  std::vector<std::unique_ptr<AdapterEntry>> adapters;
  AcceptanceCallback accept;
  uint32_t minFullscreenWidth = 640;
  uint32_t minFullscreenHeight = 480;
  uint32_t minColourChannelBits = 5;
  uint32_t minAlphaChannelBits = 0;
  uint32_t minDepthBits = 15;
  uint32_t minStencilBits = 0;
  bool usesDepthBuffer = true;
  bool usesMixedVertexProcessing = true;
  bool requiresWindowed = false;
  bool requiresFullscreen = false;
  std::vector<D3DFORMAT> allowedAdapterFormats;
};

// The sort order of display modes: width, height, format, refresh rate, all ascending.
int CompareDisplayModes(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b);
