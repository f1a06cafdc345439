#pragma once
// Stand-in for the graphics presets until the options land: what a record resolves to for
// the device (MSAA and vertical sync), and the device reset at the end of start-up when
// those differ from what the device was made with.
#include <cstdint>

#include "game/windows/ClientSettings.h"

struct GraphicsValues {
  int32_t msaa = 0;   // samples: 0, 2, 4 or 8
  int32_t vsync = 1;  // 1 = present on vertical sync
};

// Every preset keeps vertical sync on and MSAA off; only a record that switches vsync off
// (0) asks for immediate presentation.
GraphicsValues ResolveEffectiveGraphics(const ClientSettings& settings);

// At the end of start-up: resets the device once when the resolved MSAA or vsync differ
// from the device's wanted values, logging a failure.
void ApplyBootGraphicsSettings();
