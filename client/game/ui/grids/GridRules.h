#pragma once
// The small rules of item grids that grids, their owners and the item requests share: the
// cell block of an item, skill icons, the equipment slot of a grid and the slot kind a
// drop on it names.
#include <cstdint>

struct ItemData;

// What the owner of a grid uses it for; the grid's mouse handling depends on it.
enum GridKind : int32_t {
  kGridPlain = 0,  // inventory pages, equipment slots
  kGridShop = 1,
  kGridStorage = 2,
  kGridShopInventory = 3,  // inventory pages while a shop is open
  kGridSkillShop = 4,
  kGridSkillBar = 5,
  kGridDisplay = 6,
  kGridTrade = 7,
  kGridLocked = 8,
  kGridPrice = 9,
  kGridItemWindowA = 12,
  kGridInventoryForA = 13,
  kGridItemWindowB = 14,
  kGridInventoryForB = 15,
  kGridInventoryForMix = 16,
  kGridClearOnDrop = 17,
  kGridPreviewFirst = 18,  // the five preview slots, 18..22
  kGridPreviewLast = 22,
  kGridConfirmDrop = 23,
  kGridMixRecipe = 24,
  kGridMixLast = 28,
};

struct CellSize {
  int32_t columns, rows;
};

// The block covered by an item of cell size code `code` (ability 33); codes outside 0..7
// count as 0.
CellSize ItemCellSizes(int32_t code);
// The block of `item`, from its ability 33.
CellSize ItemCellSizesOf(const ItemData* item);

// Item numbers 5000..5105 and 5400..5447 stand for skills.
bool IsSkillIcon(int32_t itemIndex);
// The skill a skill icon stands for: 103 for 5103 and 5104, 104 for 5105 and 5106.
int32_t SkillOfIcon(int32_t itemIndex);

// The equipment slot 1..17 of a one-bit position mask; -1 for every other value (slot 0,
// the face, has no grid).
int32_t EquipSlotBitToIndex(int32_t bit);
// The slot kind of a grid: 0 equipment, 2 storage, 1 inventory.
int32_t DropKind(int32_t equipSlotBit, int32_t gridKind);
// Whether a grid holds one item that every cell lookup answers with.
bool IsSingleItemGrid(int32_t equipSlotBit, int32_t gridKind);
