#pragma once
// What the graphics options need to know of the display adapter, copied from the render
// device's adapter record, and the adapter class the Auto preset follows.
#include <cstdint>
#include <string>
#include <string_view>

struct GpuCaps {
  int32_t psMajor = 0, psMinor = 0;  // pixel shader version
  int32_t vsMajor = 0, vsMinor = 0;  // vertex shader version
  int32_t vendorId = 0;              // PCI vendor: 0x10DE NVIDIA, 0x1002 AMD
  std::string description;
  uint64_t textureMemory = 0;        // bytes
  int32_t maxAnisotropy = 1;         // 1 without an anisotropic filter
  uint8_t msaa2 = 0, msaa4 = 0, msaa8 = 0;
  uint8_t immediatePresent = 0;      // vertical sync can be switched off
  uint8_t shadowSupport = 0;
  uint8_t postSupport = 0;           // FXAA, sharpen and bloom can run

  // 1 (low), 2 (medium) or 3 (high), used as a preset.
  int DetectClass() const;
};

// The current render device's adapter, or the no-device defaults above.
GpuCaps ReadGpuCaps();
bool IsMsaaSupported(const GpuCaps& caps);

// The word stands in the text with no letter or digit directly before or after it.
bool ContainsWholeWord(std::string_view text, std::string_view word);
// An AMD description of an integrated adapter: "GRAPHICS" in a name of 8 characters or
// more, or a four-digit model number ending in D or G.
bool IsAmdIntegratedGpuName(std::string_view description);
