#pragma once
// Stand-in for the item-mix window until it lands: the two operations the item grids call.
#include <cstdint>

class SGridControl;

class CItemMix {
public:
  virtual ~CItemMix() = default;
  // Shows the recipe whose result is `itemIndex` (below 13000).
  virtual void SelectRecipe(int32_t) {}
  // Marks the inventory items the selected recipe takes.
  virtual void MatchInventory(SGridControl**) {}
};
