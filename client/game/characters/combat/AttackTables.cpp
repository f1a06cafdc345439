/*
 * Two lookups over constant tables, one indexed directly behind a range check, the other searched
 * in order because a mesh's position is the result.
 */
#include "game/characters/combat/AttackTables.h"

namespace {

constexpr ItemCellSize kCellSizes[8] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 1}, {2, 2}, {2, 3}, {2, 4}};
constexpr int32_t kKind103Meshes[12] = {873, 874, 875, 876, 877, 892, 907, 908, 909, 37, 767, 2814};

}  // namespace

ItemCellSize ItemCellSizeOf(int32_t sizeCode) { return kCellSizes[sizeCode >= 0 && sizeCode < 8 ? sizeCode : 0]; }

int32_t Kind103Variant(int32_t mesh) {
  for (int32_t i = 0; i < 12; ++i)
    if (kKind103Meshes[i] == mesh) return i;
  return -1;
}
