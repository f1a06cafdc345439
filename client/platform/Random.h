#pragma once
// The game's random numbers: the classic 15-bit linear congruential generator whose
// sequence the game formulas were tuned on (results 0..32767), not the C library's.
#include <cstdint>

namespace platform {

inline constexpr int kRandMax = 32767;

void srand(uint32_t seed);
int rand();

}  // namespace platform
