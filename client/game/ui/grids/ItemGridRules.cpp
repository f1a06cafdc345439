/*
 * Turns grid cells into the slot numbers used in requests and decides what a carried item may do
 * to the one beneath it. A slot is either the equipment slot of the grid or a cell number with an
 * optional page offset, worked out from the grid's control ID. ComputeDropVerdict works purely on
 * its input struct, so the caller must fill in the target's fields first. The item lists are
 * inclusive ranges searched by InRanges.
 */
#include "game/ui/grids/ItemGridRules.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "game/ui/grids/GridRules.h"
#include "game/ui/grids/SGridControl.h"

namespace {

constexpr int32_t kColumns = 5;
constexpr int32_t kInventoryPageCells = 15, kStoragePageCells = 40;
constexpr int32_t kLastInventoryOffset = 45, kLastStorageOffset = 80;

struct Range {
  int32_t first, last;
};

// Both ends of a range count, so a single number is written as a pair of equal values.
bool InRanges(int32_t value, std::initializer_list<Range> ranges) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [value](const Range& r) { return value >= r.first && value <= r.last; });
}

// Slot bits of the armour places (2, 4, 8, 16, 32).
bool IsArmourBit(int32_t bit) {
  return bit == 2 || bit == 4 || bit == 8 || bit == 16 || bit == 32;
}

// The refine stones' slot rule: a badge 5..8 target on the first hand, or on the second
// hand with class word 51.
bool SlotRule(const DropVerdictInput& in) {
  return in.badge >= 5 && in.badge <= 8 &&
         (in.slotBit == 64 || (in.slotBit == 128 && in.classWord == 51));
}

uint32_t Verdict(bool apply) {
  return apply ? kVerdictApply : kVerdictRefused;
}

// Armour, or a second-hand place whose target is no weapon.
bool ArmourOrShield(const DropVerdictInput& in) {
  return IsArmourBit(in.slotBit) || (in.slotBit == 128 && in.targetWeaponKind <= 0);
}

}  // namespace

bool IsInventoryPageId(uint32_t id) {
  return id >= kFirstInventoryPage && id < kFirstInventoryPage + 4;
}
bool IsStoragePageId(uint32_t id) {
  return id >= kFirstStoragePage && id < kFirstStoragePage + 3;
}

// Pages have consecutive control IDs, so the distance from the first gives the page: 67074 is the
// third inventory page, offset 30, and 67330 the third storage page, offset 80.
int32_t GridPageOffset(const SGridControl* grid) {
  if (grid == nullptr) return 0;
  if (IsInventoryPageId(grid->controlID))
    return std::clamp(static_cast<int32_t>(grid->controlID - kFirstInventoryPage) * kInventoryPageCells, 0,
                      kLastInventoryOffset);
  if (IsStoragePageId(grid->controlID))
    return std::clamp(static_cast<int32_t>(grid->controlID - kFirstStoragePage) * kStoragePageCells, 0,
                      kLastStorageOffset);
  return 0;
}

// A mask that is not a single bit from 1 to 17 also ends as -1, and CellSlot then falls back to
// the cell number.
int32_t GridEquipSlot(const SGridControl* grid) {
  return grid != nullptr && grid->equipSlotBit != 0 ? EquipSlotBitToIndex(grid->equipSlotBit) : -1;
}

// On an equipment grid the cell and the page offset are ignored. Elsewhere row 2, column 3 is 13,
// or 28 with the offset of the second inventory page.
int32_t CellSlot(const SGridControl* grid, int32_t column, int32_t row, bool withPageOffset) {
  const int32_t equipSlot = GridEquipSlot(grid);
  if (equipSlot >= 0) return equipSlot;
  return row * kColumns + column + (withPageOffset ? GridPageOffset(grid) : 0);
}

// The item must not be null, but its ownerGrid may be; the result is then the bare cell number.
int32_t ItemSlot(const SGridControlItem* item, bool withPageOffset) {
  return CellSlot(item->ownerGrid, item->column, item->row, withPageOffset);
}

// The order of the tests matters: a grid that accepts the item, or a shop, wins over all use
// kinds, and a skill bar refuses whatever is left. Use kinds whose conditions fail in the later
// tests fall through to the refusal at the end.
uint32_t ComputeDropVerdict(const DropVerdictInput& in) {
  if (in.gridAccepts || in.gridKind == kGridShop) return kVerdictAccept;
  if (in.gridKind == kGridSkillBar) return kVerdictRefused;
  const int32_t r = in.useKind;
  // True for a target of use kind 0 lying on an equipment grid, since drop kind 0 stands for
  // equipment.
  const bool onFreshItem = in.targetUseKind == 0 && in.dropKind == 0 && in.hasTarget;
  if (InRanges(r, {{4, 6}, {9, 9}, {15, 16}, {90, 94}, {179, 179}}) && onFreshItem) return kVerdictApply;
  // Needs refine 10 or more on armour or a class word 51 target, unless SlotRule allows the drop
  // regardless of refine.
  if (r >= 180 && r <= 183 && onFreshItem)
    return Verdict((in.refine > 9 && (IsArmourBit(in.slotBit) || in.classWord == 51)) || SlotRule(in));
  if (r == 186) return Verdict(onFreshItem && ArmourOrShield(in));
  if (r >= 235 && r <= 238 && onFreshItem) {
    // Unlike IsArmourBit this leaves out slot bit 2, and the refine level must be at least 11.
    const bool armour = in.slotBit == 4 || in.slotBit == 8 || in.slotBit == 16 || in.slotBit == 32;
    return Verdict((in.refine > 10 && (armour || in.classWord == 51)) || SlotRule(in));
  }
  if (r == 241) return Verdict(in.hasTarget && in.targetUseKind == 16);
  if (r == 239 || r == 240) return Verdict(in.hasTarget && ArmourOrShield(in));
  if (r == 190) {
    if (!in.hasTarget || in.gridKind != kGridPlain) return kVerdictRefused;
    // The carried item's number cycles through grades 1 to 5 from 4016: 4023 gives 7 % 5 + 1 = 3
    // and fits a target of grade 3. The target must be below refine 10.
    const bool fits = IsArmourBit(in.targetMask) && (in.carriedIndex - 4016) % 5 + 1 == in.targetGrade &&
                      in.refine < 10;
    // A match here answers with the accept verdict, not the apply verdict of the other use kinds.
    return fits ? kVerdictAccept : kVerdictRefused;
  }
  return kVerdictRefused;
}

bool IsApplyUseKind(int32_t useKind) {
  return InRanges(useKind, {{4, 6}, {9, 9}, {15, 16}, {90, 94}, {179, 183}, {186, 186}, {196, 196}, {235, 240}});
}

// Either list is enough: an item whose use kind is not listed still qualifies by its number.
int IsClickUsableItem(int32_t useKind, int32_t itemIndex) {
  const bool kind = InRanges(useKind, {{1, 1},     {6, 8},     {10, 10},   {12, 12},   {15, 15},   {18, 28},
                                       {30, 38},   {40, 58},   {60, 89},   {131, 138}, {140, 140}, {161, 168},
                                       {170, 178}, {184, 185}, {188, 189}, {191, 194}, {197, 198}, {200, 206},
                                       {208, 208}, {210, 210}});
  const bool item = InRanges(itemIndex, {{241, 241},   {415, 415},   {473, 473},   {489, 489},   {646, 647},
                                         {679, 679},   {1773, 1773}, {1777, 1779}, {3020, 3026}, {3200, 3299},
                                         {3378, 3378}, {3445, 3448}, {3451, 3454}, {3457, 3459}, {3473, 3473},
                                         {3475, 3475}, {3478, 3480}, {4014, 4014}, {4030, 4031}, {4044, 4049},
                                         {4146, 4149}, {4900, 4915}, {5104, 5104}, {5106, 5106}, {5137, 5137},
                                         {5338, 5338}, {5453, 5454}});
  return kind || item ? 1 : 0;
}

bool IsPreviewItem(int32_t itemIndex) {
  // This number lies inside the 3200..3210 range below, so it has to be excluded first.
  if (itemIndex == 3207) return false;
  return InRanges(itemIndex, {{400, 409},   {415, 416},   {428, 435},   {646, 647},   {680, 691},
                              {1739, 1739}, {3200, 3210}, {3310, 3312}, {3319, 3323}, {3368, 3377},
                              {3383, 3384}, {3431, 3431}, {3472, 3472}, {3477, 3477}, {4097, 4097},
                              {4145, 4145}});
}

int ChatLinePacketSize(const uint8_t* record) {
  constexpr size_t kTextOffset = 28, kShortLimit = 100;
  // The text starts at byte 28, so 99 characters put the terminator at byte 127, the last of the
  // short size. If no terminator turns up within 100 bytes, strnlen returns the limit and the long
  // size is chosen.
  return strnlen(reinterpret_cast<const char*>(record + kTextOffset), kShortLimit) < kShortLimit ? 128 : 288;
}
