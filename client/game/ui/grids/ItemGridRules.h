#pragma once
// The numbers behind the item grids' actions: which slot a cell or an item names in a
// request, the drop verdict a carried item gets over a target, and the item lists of the
// right-click use and the preview slots. Pure rules; the actions apply them.
#include <cstdint>

class SGridControl;
class SGridControlItem;

// Drop verdicts (the grid's dropVerdict): the carried item applies to the target, the grid
// takes it, or it is refused; 0 while the pointer is outside the grid.
inline constexpr uint32_t kVerdictApply = 0x3300FF00;
inline constexpr uint32_t kVerdictAccept = 0x330000FF;
inline constexpr uint32_t kVerdictRefused = 0x33FF0000;

// The colour of an item lent to a trade or an NPC window, and of a free one.
inline constexpr uint32_t kLentColour = 0xFFFF0000;
inline constexpr uint32_t kFreeColour = 0xFFFFFFFF;

inline constexpr uint32_t kFirstInventoryPage = 67072;
inline constexpr uint32_t kFirstStoragePage = 67328;

// 15 x page for the four inventory pages, 40 x page for the three storage pages, 0 for
// every other grid (and for none).
int32_t GridPageOffset(const SGridControl* grid);
// The equipment slot 1..17 of a grid with an equipSlotBit; -1 without one.
int32_t GridEquipSlot(const SGridControl* grid);
// The slot a cell names: the grid's equipment slot, else row x 5 + column, plus the page
// offset when asked.
int32_t CellSlot(const SGridControl* grid, int32_t column, int32_t row, bool withPageOffset);
// The same for an item at its own cell in its own grid.
int32_t ItemSlot(const SGridControlItem* item, bool withPageOffset);
// Whether a control id is one of the inventory or storage page grids.
bool IsInventoryPageId(uint32_t id);
bool IsStoragePageId(uint32_t id);

// What the verdict of a carried item over a cell depends on.
struct DropVerdictInput {
  int32_t gridKind = 0;
  bool gridAccepts = false;    // CanAccept without sending
  int32_t useKind = 0;         // R: the carried item's ability 38
  int32_t carriedIndex = 0;
  bool hasTarget = false;
  int32_t targetUseKind = -1;  // q
  int32_t dropKind = 0;        // dk of the grid
  int32_t refine = 0;          // the target's refine level
  int32_t badge = 0;           // the target's icon badge (item-list kind byte)
  int32_t classWord = 0;       // the target's item-list class word
  int32_t slotBit = 0;         // the grid's equipSlotBit
  int32_t targetWeaponKind = 0;  // the target's ability 21
  int32_t targetMask = 0;        // the target's ability 17
  int32_t targetGrade = 0;       // the target's ability 87
};
// The verdict while the pointer is inside the grid.
uint32_t ComputeDropVerdict(const DropVerdictInput& in);

// The use kinds that apply a carried item to another item on an equipment grid.
bool IsApplyUseKind(int32_t useKind);
// Whether a right click may use an item of this use kind or number.
int IsClickUsableItem(int32_t useKind, int32_t itemIndex);
// Whether the preview slots (grid kinds 18..22) show an item.
bool IsPreviewItem(int32_t itemIndex);
// The size a chat record goes out with: 128 while its text (from byte 28) is shorter than
// 100 characters, else 288. The text is read no further than the record's 288 bytes.
int ChatLinePacketSize(const uint8_t* record);
