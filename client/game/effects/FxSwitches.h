#pragma once
// The effect switches: one byte per effect id 1..65, set up on first read to all on and
// never written again, so every test of a switch passes. Callers ask before they start an
// effect; the two timing helpers shorten random offsets and spawn intervals.
#include <cstdint>

inline constexpr int kFxSwitchCount = 66;  // byte 0 is never read

extern uint8_t g_FxSwitches[kFxSwitchCount];
extern uint8_t g_FxSwitchesSetUp;

// The switch of ids 1..65, 1 for any other id.
uint8_t FxIsEffectEnabled(int32_t id);
// ms x 125 / 300 in unsigned 32-bit arithmetic (the product wraps), while switch 13 is on.
uint32_t FxScaleTimeOffset(uint32_t ms);
// The smaller of ms and 125, while switch 13 is on.
uint32_t FxClampInterval(uint32_t ms);
