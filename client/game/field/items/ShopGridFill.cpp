/*
 * Turns item records into grid items. Each grid item gets its own heap copy of the record, so the
 * caller's list may change afterwards.
 */
#include "game/field/items/ShopGridFill.h"

#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"

namespace {

constexpr int kColumns = 5;
constexpr int32_t kSpecialColumn = 4, kSpecialRow = 7;

}  // namespace

void PlaceInOneCell(SGridControl& grid, const ItemData& item, int32_t column, int32_t row) {
  auto* placed = new SGridControlItem(0, 0, new ItemData(item));
  // The size is set before placing, so the grid sees a one-cell item.
  placed->widthCells = placed->heightCells = 1;
  grid.PlaceItem(placed, column, row);
}

void FillShopGrid(SGridControl& grid, std::span<const ItemData> goods, int16_t specialCellItem) {
  grid.Clear();
  for (size_t i = 0; i < goods.size(); ++i)
    if (goods[i].ItemIndex > 0)
      grid.PlaceItem(new SGridControlItem(0, 0, new ItemData(goods[i])), static_cast<int32_t>(i % kColumns),
                     static_cast<int32_t>(i / kColumns));
  ItemData special;
  special.ItemIndex = specialCellItem;
  // Cell (4, 7) is list position 7 * 5 + 4 = 39.
  grid.PlaceItem(new SGridControlItem(0, 0, new ItemData(special)), kSpecialColumn, kSpecialRow);
}
