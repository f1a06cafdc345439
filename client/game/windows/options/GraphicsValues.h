#pragma once
// The graphics options: a preset, or nine custom values, resolved into the nine values the
// renderer uses against what the display adapter can do.
#include <cstdint>

#include "game/windows/options/GpuCaps.h"

struct ClientSettings;

// The `gfx_preset` option.
enum GraphicsPreset : int32_t {
  kPresetAuto = 0,
  kPresetLow = 1,
  kPresetMedium = 2,
  kPresetHigh = 3,
  kPresetUltra = 4,
  kPresetCustom = 5,
};

// Nine graphics values in this fixed order; -1 means not set.
struct GraphicsValues {
  int32_t anisotropy = -1;  // 0, 2, 4, 8, 16
  int32_t msaa = -1;        // 0, 2, 4, 8
  int32_t vsync = -1;       // 0, 1
  int32_t fps_cap = -1;     // 0 (no limit), 30, 60, 120, 144, 240
  int32_t shadows = -1;     // 0 off .. 3 high
  int32_t fxaa = -1;        // 0, 1
  int32_t sharpen = -1;     // 0 .. 2
  int32_t bloom = -1;       // 0 .. 2
  int32_t grass = -1;       // 0 off .. 3 long

  static constexpr int kCount = 9;
  // The values in the order above.
  int32_t& operator[](int index);
  int32_t operator[](int index) const;
  bool operator==(const GraphicsValues&) const = default;
};

// The table row of a preset (Medium for any value other than Low, High and Ultra).
GraphicsValues GetGraphicsPresetValues(int32_t preset);
// Each set value rounded down to its nearest level or clamped into its range.
GraphicsValues NormalizeGraphicsValues(const GraphicsValues& values);
// The values a preset (with the custom values for Custom) gives on that adapter: Auto and
// the unset custom values come from the adapter's class; none is left at -1.
GraphicsValues ResolveGraphicsSettings(int32_t preset, const GraphicsValues& custom,
                                       const GpuCaps& caps);
// The values of a record's preset on the current render device.
GraphicsValues ResolveEffectiveGraphics(const ClientSettings& settings);
