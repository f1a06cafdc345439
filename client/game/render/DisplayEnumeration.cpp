/*
 * Builds a tree of adapters, devices and format combinations by asking Direct3D what each adapter
 * supports. Enumerate gathers and sorts an adapter's display modes, then passes the formats found
 * there to EnumerateCombos for each device type whose capabilities can be read. A combination is
 * kept only if it passes the depth and vertex-processing requirements, and devices or adapters
 * left with nothing are dropped. The order of the constant tables carries through to the result
 * lists, and the settings choice takes the front entries, so reordering a table changes the
 * defaults. The direct3d pointer, the minimums and the accept callback must be set before
 * Enumerate runs.
 */
#include "game/render/DisplayEnumeration.h"

#include <algorithm>

#include "platform/d3d9/Formats.h"

namespace {

constexpr D3DFORMAT kBackBufferFormats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A2R10G10B10,
                                            D3DFMT_R5G6B5,   D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5};
constexpr D3DFORMAT kDepthStencilFormats[] = {D3DFMT_D24S8, D3DFMT_D24X8, D3DFMT_D24X4S4,
                                              D3DFMT_D32,   D3DFMT_D16,   D3DFMT_D15S1};
constexpr D3DDEVTYPE kDeviceTypes[] = {D3DDEVTYPE_HAL, D3DDEVTYPE_SW, D3DDEVTYPE_REF};
constexpr uint32_t kPresentationIntervals[] = {
    D3DPRESENT_INTERVAL_IMMEDIATE, D3DPRESENT_INTERVAL_DEFAULT, D3DPRESENT_INTERVAL_ONE,
    D3DPRESENT_INTERVAL_TWO,       D3DPRESENT_INTERVAL_THREE,   D3DPRESENT_INTERVAL_FOUR};

uint32_t ColourBits(D3DFORMAT f) { return d3d9::DescribeFormat(f).colourBits; }
uint32_t AlphaBits(D3DFORMAT f) { return d3d9::DescribeFormat(f).alphaBits; }

}  // namespace

// Returns -1, 0 or 1. Formats compare by their numeric enum value, which only groups equal formats
// together within one resolution: 800x600 at 75 Hz sorts before 1024x768 at 60 Hz, because width
// decides first.
int CompareDisplayModes(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
  if (a.Width != b.Width) return a.Width < b.Width ? -1 : 1;
  if (a.Height != b.Height) return a.Height < b.Height ? -1 : 1;
  const auto fa = static_cast<int32_t>(a.Format), fb = static_cast<int32_t>(b.Format);
  if (fa != fb) return fa < fb ? -1 : 1;
  if (a.RefreshRate != b.RefreshRate) return a.RefreshRate < b.RefreshRate ? -1 : 1;
  return 0;
}

void DisplayEnumeration::Clear() {
  adapters.clear();
  allowedAdapterFormats.clear();
}

// Discards the previous tree before building, so pointers into it are invalid afterwards. Without
// a Direct3D object it fails early and leaves the old tree untouched.
HRESULT DisplayEnumeration::Enumerate() {
  if (!direct3d) return E_FAIL;
  adapters.clear();
  // Rewritten on each call, so a list set by a caller beforehand has no effect.
  allowedAdapterFormats = {D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5, D3DFMT_A2R10G10B10};
  for (uint32_t ordinal = 0; ordinal < direct3d->GetAdapterCount(); ++ordinal) {
    auto adapter = std::make_unique<AdapterEntry>();
    adapter->adapterOrdinal = ordinal;
    direct3d->GetAdapterIdentifier(ordinal, 0, &adapter->identifier);
    std::vector<D3DFORMAT> adapterFormats;
    for (D3DFORMAT format : allowedAdapterFormats) {
      const uint32_t count = direct3d->GetAdapterModeCount(ordinal, format);
      for (uint32_t i = 0; i < count; ++i) {
        D3DDISPLAYMODE mode;
        if (FAILED(direct3d->EnumAdapterModes(ordinal, format, i, &mode))) continue;
        // Either dimension can rule a mode out: with the default minimums, 800x400 is dropped for
        // its height although its width is enough.
        if (mode.Width < minFullscreenWidth || mode.Height < minFullscreenHeight ||
            ColourBits(mode.Format) < minColourChannelBits)
          continue;
        adapter->displayModes.push_back(mode);
        // Records each format once, and only if at least one of its modes survived the filter.
        // Windowed combinations are built from this list too, so a format without an accepted
        // full-screen mode yields neither kind.
        if (std::find(adapterFormats.begin(), adapterFormats.end(), mode.Format) == adapterFormats.end())
          adapterFormats.push_back(mode.Format);
      }
    }
    std::sort(adapter->displayModes.begin(), adapter->displayModes.end(),
              [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
                return CompareDisplayModes(a, b) < 0;
              });
    for (D3DDEVTYPE type : kDeviceTypes) {
      auto device = std::make_unique<DeviceEntry>();
      device->adapterOrdinal = ordinal;
      device->deviceType = type;
      if (FAILED(direct3d->GetDeviceCaps(ordinal, type, &device->caps))) continue;
      if (HRESULT hr = EnumerateCombos(*device, adapterFormats); FAILED(hr)) return hr;
      if (!device->combos.empty()) adapter->devices.push_back(std::move(device));
    }
    // An adapter without devices leaves no gap, so a position in adapters can differ from the
    // Direct3D ordinal: if ordinal 0 is dropped, ordinal 1 sits at index 0. Calls to Direct3D must
    // use adapterOrdinal.
    if (!adapter->devices.empty()) adapters.push_back(std::move(adapter));
  }
  return S_OK;
}

HRESULT DisplayEnumeration::EnumerateCombos(DeviceEntry& device,
                                            const std::vector<D3DFORMAT>& adapterFormats) {
  const uint32_t ordinal = device.adapterOrdinal;
  const D3DDEVTYPE type = device.deviceType;
  for (D3DFORMAT adapterFormat : adapterFormats) {
    for (D3DFORMAT backBuffer : kBackBufferFormats) {
      if (AlphaBits(backBuffer) < minAlphaChannelBits) continue;
      for (bool windowed : {false, true}) {
        if ((!windowed && requiresWindowed) || (windowed && requiresFullscreen)) continue;
        if (FAILED(direct3d->CheckDeviceType(ordinal, type, adapterFormat, backBuffer, windowed)))
          continue;
        // Owned locally until the final push_back, so each continue below discards the unfinished
        // combination.
        auto combo = std::make_unique<FormatCombo>();
        combo->adapterOrdinal = ordinal;
        combo->deviceType = type;
        combo->adapterFormat = adapterFormat;
        combo->backBufferFormat = backBuffer;
        combo->windowed = windowed;
        if (usesDepthBuffer) {
          for (D3DFORMAT depth : kDepthStencilFormats) {
            const d3d9::FormatInfo info = d3d9::DescribeFormat(depth);
            // The default minimums of 15 depth and 0 stencil bits admit even D15S1; asking for 8
            // stencil bits would leave only D24S8 from the table.
            if (info.depthBits < minDepthBits || info.stencilBits < minStencilBits) continue;
            if (SUCCEEDED(direct3d->CheckDeviceFormat(ordinal, type, adapterFormat,
                                                      D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, depth)) &&
                SUCCEEDED(direct3d->CheckDepthStencilMatch(ordinal, type, adapterFormat, backBuffer, depth)))
              combo->depthStencilFormats.push_back(depth);
          }
          if (combo->depthStencilFormats.empty()) continue;
        }
        // Values 0 and 1 are no multisampling and the non-maskable type; 2 to 16 are sample
        // counts. Types and qualities are pushed together, so equal indexes belong to the same
        // entry.
        for (uint32_t samples = 0; samples <= 16; ++samples) {
          uint32_t quality = 0;
          const auto msaa = static_cast<D3DMULTISAMPLE_TYPE>(samples);
          if (SUCCEEDED(direct3d->CheckDeviceMultiSampleType(ordinal, type, backBuffer, windowed,
                                                             msaa, &quality))) {
            combo->msaaTypes.push_back(msaa);
            combo->msaaQualities.push_back(quality);
          }
        }
        // The check above covered the back buffer alone. A depth format that cannot take a sample
        // type is noted as a pair, while both stay in their own lists.
        for (D3DFORMAT depth : combo->depthStencilFormats)
          for (D3DMULTISAMPLE_TYPE msaa : combo->msaaTypes)
            if (FAILED(direct3d->CheckDeviceMultiSampleType(ordinal, type, depth, windowed, msaa, nullptr)))
              combo->conflicts.push_back({depth, msaa});
        // An empty callback accepts each kind. Kinds are offered from pure hardware down to
        // software, so the front entry is the most hardware-driven one accepted.
        auto offer = [&](VertexProcessingKind kind) {
          if (!accept || accept(device.caps, kind, backBuffer))
            combo->vertexProcessingKinds.push_back(kind);
        };
        if (device.caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) {
          if (device.caps.DevCaps & D3DDEVCAPS_PUREDEVICE) offer(kPureHardwareVertexProcessing);
          offer(kHardwareVertexProcessing);
          if (usesMixedVertexProcessing) offer(kMixedVertexProcessing);
        }
        offer(kSoftwareVertexProcessing);
        // Software processing is offered on any device, so the list is empty only when the
        // callback refused everything.
        if (combo->vertexProcessingKinds.empty()) continue;
        for (uint32_t interval : kPresentationIntervals) {
          const bool multiFrame = interval == D3DPRESENT_INTERVAL_TWO ||
                                  interval == D3DPRESENT_INTERVAL_THREE ||
                                  interval == D3DPRESENT_INTERVAL_FOUR;
          if (windowed && multiFrame) continue;
          // D3DPRESENT_INTERVAL_DEFAULT is 0, so the capability mask could never match it and it
          // needs its own test. It also guarantees that the list is not empty.
          if (interval == D3DPRESENT_INTERVAL_DEFAULT || (device.caps.PresentationIntervals & interval))
            combo->presentationIntervals.push_back(interval);
        }
        // Moving the unique_ptr leaves the combination at its address, so growth of this vector
        // does not disturb pointers to it.
        device.combos.push_back(std::move(combo));
      }
    }
  }
  return S_OK;
}
