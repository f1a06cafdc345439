/*
 * Decides junk by ruling items out in turn: a number without a table row, a kept number, a use
 * kind from 11 to 14, a price outside 1 to 5000, or any refinement. What passes all of these is
 * junk.
 */
#include "game/field/items/TrashRules.h"

#include <algorithm>

#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"

namespace {

constexpr int kUseKindAbility = 38;
constexpr int32_t kMaxTrashPrice = 5000;

struct Range {
  int32_t first, last;
};
// Item numbers never junk, whatever their price.
constexpr Range kKept[] = {{400, 419}, {428, 435}, {499, 500}, {509, 509}, {680, 691}, {699, 700},
                           {776, 776}, {3322, 3323}, {3431, 3431}, {3472, 3472}, {3477, 3477}, {4097, 4097}};

bool IsKept(int32_t index) {
  return std::any_of(std::begin(kKept), std::end(kKept), [index](Range r) { return index >= r.first && index <= r.last; });
}

// The use kind of the item's definition (ability 38 of a bare item of that number).
int32_t DefinitionUseKind(int32_t index) {
  ItemData bare;
  bare.ItemIndex = static_cast<int16_t>(index);
  return GetItemAbility(&bare, kUseKindAbility);
}

}  // namespace

bool IsTrashItem(const ItemData& item) {
  const ItemListEntry* row = FindItemRow(item.ItemIndex);
  if (row == nullptr || IsKept(item.ItemIndex)) return false;
  const int32_t useKind = DefinitionUseKind(item.ItemIndex);
  if (useKind >= 11 && useKind <= 14) return false;
  // Both price limits count: 5000 is junk and 5001 is not. A price of 0 also keeps the item.
  return row->Price >= 1 && row->Price <= kMaxTrashPrice && GetItemRefineLevel(&item) == 0;
}
