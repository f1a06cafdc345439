/*
 * Finds a projectile's settings by a linear search of a constant table and copies them out whole.
 */
#include "game/effects/sequences/FxProjectileSpec.h"

namespace {

struct Entry {
  int32_t id;
  FxProjectileSpec spec;
};

// The two rays of 50 cross each other.
constexpr Entry kProjectiles[] = {
    {45, {0.0f, 1, {{0, 0.4f, 0, 1.4f, 0.15f, 0, 1.2f, 0.14f, 0x7040E0, 125, 260, 0}}, 0}},
    {46, {0.0f, 1, {{0, 0.6f, 0, 0.7f, 0.3f, 0, 0.8f, 0.3f, 0xFF7020, 300, 360, 0}}, 300}},
    {50,
     {1.2f,
      2,
      {{0, 0.5f, 0.45f, 1.45f, 0, -0.45f, 0.95f, 0.1f, 0x60E0C0, 150, 300, 0},
       {90, 0.5f, -0.45f, 0.95f, 0, 0.45f, 1.45f, 0.1f, 0x60E0C0, 150, 300, 0}},
      0}},
    {54, {0.0f, 0, {}, 0}},
    {69, {1.2f, 0, {}, 280}},
};

}  // namespace

bool GetProjectileSpec(int32_t id, FxProjectileSpec& out) {
  for (const Entry& entry : kProjectiles)
    if (entry.id == id) {
      out = entry.spec;
      return true;
    }
  // Clears whatever the caller's spec held. Id 54 is also all zeros, so only the return value
  // tells it from an unknown id.
  out = {};
  return false;
}
