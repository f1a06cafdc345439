#pragma once
// The fixed tables of the player's attacks and pick-ups.
#include <cstdint>

// The cells an item takes in a grid by its size code (ability 33); a code outside 0..7
// counts as 0.
struct ItemCellSize {
  int32_t width = 1, height = 1;
};
ItemCellSize ItemCellSizeOf(int32_t sizeCode);

// The position of a weapon mesh of kind 103 in its table (its projectile variant); -1 when
// the mesh is not listed.
int32_t Kind103Variant(int32_t mesh);
