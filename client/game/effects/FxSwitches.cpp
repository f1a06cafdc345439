/*
 * Tells whether an effect id is on, from a byte table that the first query fills with ones, and
 * shortens effect times while switch 13 is on.
 */
#include "game/effects/FxSwitches.h"

#include <algorithm>
#include <iterator>

uint8_t g_FxSwitches[kFxSwitchCount] = {};
uint8_t g_FxSwitchesSetUp = 0;

namespace {

constexpr int32_t kFastTimingSwitch = 13;
constexpr uint32_t kFastInterval = 125;
constexpr uint32_t kSlowInterval = 300;

}  // namespace

uint8_t FxIsEffectEnabled(int32_t id) {
  if (g_FxSwitchesSetUp == 0) {
    std::fill(std::begin(g_FxSwitches), std::end(g_FxSwitches), uint8_t{1});
    g_FxSwitchesSetUp = 1;
  }
  return id >= 1 && id < kFxSwitchCount ? g_FxSwitches[id] : 1;
}

uint32_t FxScaleTimeOffset(uint32_t ms) {
  // Multiplying before dividing keeps precision: 600 ms becomes 250.
  return FxIsEffectEnabled(kFastTimingSwitch) != 0 ? ms * kFastInterval / kSlowInterval : ms;
}

uint32_t FxClampInterval(uint32_t ms) {
  return FxIsEffectEnabled(kFastTimingSwitch) != 0 ? std::min(ms, kFastInterval) : ms;
}
