#pragma once
// A record of two ints that windows keep (a pair of counters or ids) and clear together.
#include <cstdint>

struct IntPair {
  int32_t first = 0;
  int32_t second = 0;
};

// Sets both ints to 0; a null record is left alone.
inline void ClearIntPair(IntPair* pair) {
  if (pair != nullptr) *pair = IntPair{};
}
