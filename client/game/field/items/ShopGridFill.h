#pragma once
// The shop window's grid as the shop lists fill it: the goods five to a row from the top
// left, and one special cell at the bottom right that opens the shop's own offer.
#include <cstdint>
#include <span>

#include "game/core/data/ItemData.h"

class SGridControl;

// A new grid item for `item` at a cell, taking that one cell whatever the item's size (the
// slots and views that list goods cell by cell).
void PlaceInOneCell(SGridControl& grid, const ItemData& item, int32_t column, int32_t row);
// Empties the grid, places each item with an index above 0 at (i mod 5, i / 5) and the
// special cell's item at (4, 7).
void FillShopGrid(SGridControl& grid, std::span<const ItemData> goods, int16_t specialCellItem);
