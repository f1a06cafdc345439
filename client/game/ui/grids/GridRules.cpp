/*
 * Answers small questions about items and grids from fixed tables and number ranges, without
 * keeping any state.
 */
#include "game/ui/grids/GridRules.h"

#include "game/core/data/ItemRules.h"

namespace {

constexpr CellSize kCellSizes[8] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 1}, {2, 2}, {2, 3}, {2, 4}};
constexpr int32_t kCellSizeAbility = 33;

}  // namespace

CellSize ItemCellSizes(int32_t code) {
  return kCellSizes[code >= 0 && code < 8 ? code : 0];
}

CellSize ItemCellSizesOf(const ItemData* item) {
  return ItemCellSizes(GetItemAbility(item, kCellSizeAbility));
}

bool IsSkillIcon(int32_t itemIndex) {
  return (itemIndex >= 5000 && itemIndex <= 5105) || (itemIndex >= 5400 && itemIndex <= 5447);
}

// Icons from 5400 up map to skills from 200, so 5410 gives 210, while 5042 gives 42. The pairs
// around 5104 share a skill and must be tested before the subtraction.
int32_t SkillOfIcon(int32_t itemIndex) {
  if (itemIndex == 5103 || itemIndex == 5104) return 103;
  if (itemIndex == 5105 || itemIndex == 5106) return 104;
  return itemIndex >= 5400 ? itemIndex - 5200 : itemIndex - 5000;
}

// The whole mask must equal one bit: 64 gives 6, but 66 gives -1.
int32_t EquipSlotBitToIndex(int32_t bit) {
  for (int32_t slot = 1; slot <= 17; ++slot)
    if (bit == (1 << slot)) return slot;
  return -1;
}

// The equipment bit outranks the grid kind, so a grid with one is never taken for storage.
int32_t DropKind(int32_t equipSlotBit, int32_t gridKind) {
  if (equipSlotBit != 0) return 0;
  return gridKind == kGridStorage ? 2 : 1;
}

bool IsSingleItemGrid(int32_t equipSlotBit, int32_t gridKind) {
  if (equipSlotBit != 0) return true;
  switch (gridKind) {
    case kGridDisplay:
    case kGridLocked:
    case kGridPrice:
    case kGridItemWindowA:
    case kGridItemWindowB:
      return true;
    default:
      return gridKind >= kGridMixRecipe && gridKind <= kGridMixLast;
  }
}
