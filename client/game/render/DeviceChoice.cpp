// The device's choice of windowed and full-screen settings from the display enumeration.
#include "game/render/D3DDevice.h"

namespace {

// The lists keep the order in which enumeration tried its candidates, so the front is the earliest
// one that passed. The fallback covers an empty list, where front() would be undefined.
template <class T>
T FirstOr(const std::vector<T>& list, T fallback) {
  return list.empty() ? fallback : list.front();
}

// Stores raw pointers to entries that the enumeration owns. They go stale once Enumerate or Clear
// empties the adapter list, so settings must be chosen again before the pointers are followed.
void FillCommon(DeviceSettings& settings, const AdapterEntry& adapter, const DeviceEntry& device,
                const FormatCombo& combo, bool usesDepth) {
  settings.adapter = &adapter;
  settings.device = &device;
  settings.combo = &combo;
  settings.depthStencilFormat = usesDepth ? FirstOr(combo.depthStencilFormats, D3DFMT_UNKNOWN)
                                          : D3DFMT_UNKNOWN;
  settings.msaaType = FirstOr(combo.msaaTypes, D3DMULTISAMPLE_NONE);
  settings.msaaQuality = 0;
  settings.vertexProcessing = FirstOr(combo.vertexProcessingKinds, kSoftwareVertexProcessing);
}

}  // namespace

// On false no member has changed. With requireReference only D3DDEVTYPE_REF devices count, so hal
// stays false and the first fitting combination wins.
bool D3DDevice::ChooseWindowedSettings(bool requireReference) {
  D3DDISPLAYMODE desktop;
  if (!direct3d || FAILED(direct3d->GetAdapterDisplayMode(0, &desktop))) return false;
  const AdapterEntry* bestAdapter = nullptr;
  const DeviceEntry* bestDevice = nullptr;
  const FormatCombo* best = nullptr;
  for (const auto& adapter : enumeration.adapters) {
    for (const auto& entry : adapter->devices) {
      if (requireReference && entry->deviceType != D3DDEVTYPE_REF) continue;
      for (const auto& combo : entry->combos) {
        if (!combo->windowed || combo->adapterFormat != desktop.Format) continue;
        const bool hal = entry->deviceType == D3DDEVTYPE_HAL;
        const bool matching = combo->backBufferFormat == combo->adapterFormat;
        // The first fit is held until a HAL device displaces another type or a HAL back buffer
        // equals the desktop format. On an X8R8G8B8 desktop where both pass, A8R8G8B8 is met first
        // and held, then X8R8G8B8 replaces it and ends all three loops.
        if (!best || (best->deviceType != D3DDEVTYPE_HAL && hal) || (hal && matching)) {
          bestAdapter = adapter.get();
          bestDevice = entry.get();
          best = combo.get();
        }
        if (hal && matching) goto chosen;
      }
    }
  }
chosen:
  if (!best) return false;
  FillCommon(windowedSettings, *bestAdapter, *bestDevice, *best, enumeration.usesDepthBuffer);
  settingsWindowed = true;
  windowedSettings.displayMode = desktop;
  windowedSettings.windowWidth = static_cast<uint32_t>(clientRect.right - clientRect.left);
  windowedSettings.windowHeight = static_cast<uint32_t>(clientRect.bottom - clientRect.top);
  windowedSettings.presentationInterval = FirstOr(best->presentationIntervals, 0u);
  adapterFormat = best->adapterFormat;
  return true;
}

bool D3DDevice::ChooseFullscreenSettings() {
  if (!direct3d) return false;
  const AdapterEntry* bestAdapter = nullptr;
  const DeviceEntry* bestDevice = nullptr;
  const FormatCombo* best = nullptr;
  D3DDISPLAYMODE bestDesktop;
  for (const auto& adapter : enumeration.adapters) {
    D3DDISPLAYMODE desktop;
    direct3d->GetAdapterDisplayMode(adapter->adapterOrdinal, &desktop);
    for (const auto& entry : adapter->devices) {
      const bool hal = entry->deviceType == D3DDEVTYPE_HAL;
      for (const auto& combo : entry->combos) {
        if (combo->windowed) continue;
        const bool matchesDesktop = combo->adapterFormat == desktop.Format;
        const bool matching = combo->backBufferFormat == combo->adapterFormat;
        // As in the windowed choice, but here the desktop format is a preference and not a
        // condition: a HAL combination in another format is held until one that matches the
        // desktop turns up.
        if (!best || (best->deviceType != D3DDEVTYPE_HAL && hal) ||
            (hal && ((best->adapterFormat != desktop.Format && matchesDesktop) ||
                     (matchesDesktop && matching)))) {
          bestAdapter = adapter.get();
          bestDevice = entry.get();
          best = combo.get();
          // Kept with the winner, because the mode search below compares against that adapter's
          // desktop, not the last one visited.
          bestDesktop = desktop;
        }
        if (hal && matchesDesktop && matching) goto chosen;
      }
    }
  }
chosen:
  if (!best) return false;
  D3DDISPLAYMODE mode{width, height, 0, bitsPerPixel == 32 ? D3DFMT_X8R8G8B8 : D3DFMT_R5G6B5};
  for (const D3DDISPLAYMODE& candidate : bestAdapter->displayModes) {
    if (candidate.Format != best->adapterFormat) continue;
    // A listed mode of the desktop's width overrides the configured size. With a 1920x1080 desktop
    // at 60 Hz, 1920x1080 at 59 is taken, then 60 replaces it and stops the loop before 1920x1200
    // can.
    if (candidate.Width == bestDesktop.Width) {
      mode = candidate;
      if (candidate.Height == bestDesktop.Height && candidate.RefreshRate == bestDesktop.RefreshRate)
        break;
    } else if (mode.Width == 0) {
      // Reached with no configured width: the first mode in the chosen format, the smallest by
      // sort order, holds the place until a desktop-width one appears.
      mode = candidate;
    }
  }
  FillCommon(fullscreenSettings, *bestAdapter, *bestDevice, *best, enumeration.usesDepthBuffer);
  fullscreenSettings.displayMode = mode;
  fullscreenSettings.presentationInterval = 0;
  settingsWindowed = false;
  adapterFormat = best->adapterFormat;
  return true;
}
