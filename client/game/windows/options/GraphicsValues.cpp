/*
 * Turns a preset or the player's custom choices into graphics values the adapter can run. Preset
 * tables supply the base, set custom values replace entries by index, normalising snaps each value
 * to a known level, and adapter limits are applied last. A value of -1 means not set and passes
 * through normalising, but the resolved result contains none.
 */
#include "game/windows/options/GraphicsValues.h"

#include <algorithm>
#include <span>

#include "game/windows/options/ClientSettings.h"

namespace {

// Gives the fields an index so that custom values can be merged in a loop; a new field needs an
// entry here and a larger kCount.
constexpr int32_t GraphicsValues::*kMembers[GraphicsValues::kCount] = {
    &GraphicsValues::anisotropy, &GraphicsValues::msaa,    &GraphicsValues::vsync,
    &GraphicsValues::fps_cap,    &GraphicsValues::shadows, &GraphicsValues::fxaa,
    &GraphicsValues::sharpen,    &GraphicsValues::bloom,   &GraphicsValues::grass,
};

// Level lists must be ascending and start with 0, because the search keeps the last level that
// fits.
constexpr int32_t kAnisotropyLevels[] = {0, 2, 4, 8, 16};
constexpr int32_t kMsaaLevels[] = {0, 2, 4, 8};
constexpr int32_t kFrameCaps[] = {0, 30, 60, 120, 144, 240};

constexpr GraphicsValues kLow{0, 0, 1, 60, 1, 0, 0, 0, 0};
constexpr GraphicsValues kMedium{4, 0, 1, 0, 2, 0, 1, 1, 1};
constexpr GraphicsValues kHigh{16, 4, 1, 0, 3, 0, 1, 1, 2};
constexpr GraphicsValues kUltra{16, 8, 1, 0, 3, 0, 1, 1, 3};

// The largest level not above the value that `allowed` accepts (0 is always allowed).
template <typename Allowed>
int32_t LevelAtMost(std::span<const int32_t> levels, int32_t value, Allowed allowed) {
  // Starting at 0 covers negative values and the case where no level is allowed. With the levels
  // 0, 2, 4, 8, a value of 6 gives 4.
  int32_t chosen = 0;
  for (int32_t level : levels)
    if (level <= value && (level == 0 || allowed(level))) chosen = level;
  return chosen;
}

int32_t LevelAtMost(std::span<const int32_t> levels, int32_t value) {
  return LevelAtMost(levels, value, [](int32_t) { return true; });
}

bool MsaaLevelSupported(const GpuCaps& caps, int32_t level) {
  return (level == 2 && caps.msaa2) || (level == 4 && caps.msaa4) || (level == 8 && caps.msaa8);
}

}  // namespace

// The index is not checked; it must lie between 0 and kCount - 1.
int32_t& GraphicsValues::operator[](int index) { return this->*kMembers[index]; }
int32_t GraphicsValues::operator[](int index) const { return this->*kMembers[index]; }

GraphicsValues GetGraphicsPresetValues(int32_t preset) {
  switch (preset) {
    case kPresetLow: return kLow;
    case kPresetHigh: return kHigh;
    case kPresetUltra: return kUltra;
    // Auto, Custom and unknown numbers also end up at Medium.
    default: return kMedium;
  }
}

GraphicsValues NormalizeGraphicsValues(const GraphicsValues& values) {
  GraphicsValues out = values;
  auto normalize = [](int32_t& value, auto rule) {
    // Keeps the unset mark, which the rules would otherwise turn into 0, a real choice.
    if (value != -1) value = rule(value);
  };
  normalize(out.anisotropy, [](int32_t v) { return LevelAtMost(kAnisotropyLevels, v); });
  normalize(out.msaa, [](int32_t v) { return LevelAtMost(kMsaaLevels, v); });
  normalize(out.vsync, [](int32_t v) { return v > 0 ? 1 : 0; });
  // Rounds down, never up: 100 gives 60, and 20 gives 0.
  normalize(out.fps_cap, [](int32_t v) { return LevelAtMost(kFrameCaps, v); });
  normalize(out.shadows, [](int32_t v) { return std::clamp(v, 0, 3); });
  normalize(out.fxaa, [](int32_t v) { return v > 0 ? 1 : 0; });
  normalize(out.sharpen, [](int32_t v) { return std::clamp(v, 0, 2); });
  normalize(out.bloom, [](int32_t v) { return std::clamp(v, 0, 2); });
  normalize(out.grass, [](int32_t v) { return std::clamp(v, 0, 3); });
  return out;
}

GraphicsValues ResolveGraphicsSettings(int32_t preset, const GraphicsValues& custom,
                                       const GpuCaps& caps) {
  GraphicsValues values;
  if (preset == kPresetCustom || preset == kPresetAuto) {
    // The adapter class doubles as a preset number. Custom starts from it as well, so each unset
    // value follows the adapter, while set ones replace it below.
    values = GetGraphicsPresetValues(caps.DetectClass());
    if (preset == kPresetCustom)
      for (int i = 0; i < GraphicsValues::kCount; ++i)
        if (custom[i] != -1) values[i] = custom[i];
  } else {
    values = GetGraphicsPresetValues(preset);
  }
  values = NormalizeGraphicsValues(values);

  // Falls back to the highest level within the adapter's limit: 16 with a maximum of 8 gives 8,
  // and a maximum of 1 gives 0.
  values.anisotropy = LevelAtMost(kAnisotropyLevels, values.anisotropy, [&](int32_t level) {
    return caps.maxAnisotropy >= 2 && caps.maxAnisotropy >= level;
  });
  // Each level is tested on its own, as support may have gaps: asking for 4 on an adapter with
  // only 2 and 8 gives 2.
  values.msaa = LevelAtMost(kMsaaLevels, values.msaa,
                            [&](int32_t level) { return MsaaLevelSupported(caps, level); });
  // If presenting at once is impossible, vertical sync stays on whatever was chosen.
  if (!caps.immediatePresent) values.vsync = 1;
  if (!caps.shadowSupport) values.shadows = std::min(values.shadows, 1);
  if (!caps.postSupport) values.fxaa = values.sharpen = values.bloom = 0;
  return values;
}

GraphicsValues ResolveEffectiveGraphics(const ClientSettings& settings) {
  // Reads the adapter anew on each call, so shadows or effects switched off during the run are
  // taken into account.
  return ResolveGraphicsSettings(settings.gfx_preset, settings.custom, ReadGpuCaps());
}
