#include "platform/Random.h"

namespace platform {
namespace {
// One sequence for the process, as the game expects; the game draws on one thread.
uint32_t g_seed = 1;
}  // namespace

void srand(uint32_t seed) { g_seed = seed; }

int rand() {
  g_seed = g_seed * 214013u + 2531011u;
  return static_cast<int>((g_seed >> 16) & 0x7fff);
}

}  // namespace platform
