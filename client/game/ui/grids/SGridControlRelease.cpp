// A left release with an empty cursor: offering an inventory item to the trade or to an
// NPC item window, taking it back, handing it to the item mix, or picking it up.
#include <cstring>

#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/SkillDataEntry.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/grids/GridActionSupport.h"
#include "game/ui/grids/ItemGridRules.h"
#include "game/ui/grids/SGridControl.h"

using namespace gridaction;

namespace {

constexpr uint32_t kFirstOfferGrid = 8448;
constexpr int kOfferGrids = 15;
constexpr uint16_t kTradeOfferType = 0x383;
// Offsets into the trade message: item records start at 12 and slot numbers at 132, which leaves
// 120 bytes for 15 offers, or 8 each. The slot bytes run from 132 to 146, short of the confirm
// byte at 152.
constexpr int kTradeOfferSize = 156, kOfferItems = 12, kOfferSlots = 132, kOfferConfirm = 152;
constexpr uint32_t kOwnConfirm = 617, kPartnerConfirm = 601;
constexpr uint32_t kFirstCellA = 65861, kFirstCellB = 6436;
constexpr int kWindowCells = 3;  // cells of window B the rules know; A takes as many as it has
// The same layout for the item windows: 64 bytes between 12 and 76 hold eight records of 8 bytes,
// followed by one slot byte per cell.
constexpr int kWindowItems = 12, kWindowSlots = 76, kWindowCellsMax = 8;
constexpr uint8_t kNoSlot = 255;
constexpr int32_t kInventorySlotsOnPages = 60;
constexpr int kGradeAbility = 87, kWindowClassAbility = 112;
constexpr int32_t kNoticeMs = 2000;

// Null stands for three cases alike: no container, no such control, or a control that is not a
// grid.
SGridControl* GridById(uint32_t id) {
  SControlContainer* container = CurrentContainer();
  return container != nullptr ? dynamic_cast<SGridControl*>(container->FindControl(id)) : nullptr;
}

// The copy has its own ItemData, so the window cell and the inventory can each delete their item
// independently. The item's data must not be null; callers check this first.
SGridControlItem* CopyOf(SGridControlItem* item) {
  return new SGridControlItem(0, 0, new ItemData(*DataOf(item)));
}

// Kind 7: the item goes into the first empty own offer cell and the offer to the server.
int OfferToTrade(SGridControl& page, int32_t column, int32_t row) {
  SGridControlItem* item = page.GetItemAt(column, row);
  // Only an item in the free colour may be offered. One already lent has another colour, which
  // stops it from being offered twice.
  if (item == nullptr || item->sprite.color != kFreeColour || DataOf(item) == nullptr) return 2;
  int offer = 0;
  SGridControl* cell = nullptr;
  for (; offer < kOfferGrids; ++offer) {
    cell = GridById(kFirstOfferGrid + static_cast<uint32_t>(offer));
    // A missing cell is passed over like a filled one. On the break, `offer` is both the cell
    // number and the index into the message.
    if (cell != nullptr && cell->GetItemAt(0, 0) == nullptr) break;
  }
  if (offer == kOfferGrids || g_ObjectManager == nullptr) return 0;
  cell->PlaceItem(CopyOf(item), 0, 0);
  uint8_t* buffer = g_ObjectManager->TradeMessage;
  EncodeItemData(*DataOf(item), buffer + kOfferItems + kItemDataSize * offer);
  buffer[kOfferSlots + offer] = static_cast<uint8_t>(ItemSlot(item, true));
  // The colour is the only mark on the inventory item that it is lent; OnCellRelease reads it to
  // refuse a pick-up.
  item->sprite.color = kLentColour;
  if (KNFieldScene* field = FieldScene()) {
    // A changed offer cancels both confirmations on screen, and the confirm byte is cleared below
    // before the message goes out.
    for (uint32_t id : {kOwnConfirm, kPartnerConfirm}) field->ShowSwitch(id, false);
    field->ownOfferTime = UINow();
  }
  buffer[kOfferConfirm] = 0;
  WriteU16(buffer + 4, kTradeOfferType);
  SendPacketThrottled(buffer, kTradeOfferSize);
  return 1;
}

// Kinds 12 and 14: the item of a window cell goes back; its inventory item is free again.
// A cell whose slot is unset (255) or off the pages recolours nothing.
int TakeBackFromWindow(SGridControl& cell, uint32_t firstCell, uint8_t* buffer) {
  // The cell number follows from the control id: with a first cell of 65861, control 65863 is cell
  // 2.
  const int32_t index = static_cast<int32_t>(cell.controlID) - static_cast<int32_t>(firstCell);
  SGridControlItem* item = cell.GetItemAt(0, 0);
  if (item == nullptr) return 1;
  if (index < 0 || index >= kWindowCellsMax) return 1;
  const uint8_t slot = buffer[kWindowSlots + index];
  KNFieldScene* field = FieldScene();
  // Slots count 15 to a page and 5 to a row: slot 37 is page 2, and the remaining 7 is column 2,
  // row 1. The unset value 255 fails the bound, so it never indexes a page.
  if (slot < kInventorySlotsOnPages && field != nullptr)
    if (SGridControl* page = field->inventoryGrids[slot / 15])
      if (SGridControlItem* lent = page->GetItemAt((slot % 15) % 5, (slot % 15) / 5)) lent->sprite.color = kFreeColour;
  buffer[kWindowSlots + index] = kNoSlot;
  std::memset(buffer + kWindowItems + kItemDataSize * index, 0, kItemDataSize);
  SGridControlItem* taken = cell.RemoveItemByOrigin(item->column, item->row);
  // The cursor must let go of the item before it is deleted, or it would be left holding a
  // dangling pointer.
  if (g_SCursor != nullptr && g_SCursor->carried == taken) g_SCursor->TakeCarried();
  delete taken;
  return 1;
}

// The refusal notice of window B's rules for cell i, or 0 when the item may go there.
int WindowBRefusal(SGridControlItem* item, int cell, SGridControl* const cells[kWindowCells]) {
  const ItemData* data = DataOf(item);
  const ItemListEntry* row = FindItemRow(data->ItemIndex);
  const uint32_t mask = row != nullptr ? row->PositionMask : 0;
  const int32_t classWord = row != nullptr ? row->Class : 0;
  // Offers go to the first empty cell, so cell 1 is judged only when cell 0 is filled or absent,
  // and cell 2 has just the common test at the end.
  if (cell == 0) {
    if (GetItemAbility(data, kWindowClassAbility) != 1) return 273;
    if (GetItemAbility(data, kGradeAbility) != 6) return 302;
    if ((mask & 0x3F) != 0) return 276;
  } else if (cell == 1) {
    if (classWord < 40) return 276;
    if (GetItemAbility(data, kGradeAbility) != 6) return 302;
    SGridControlItem* first = cells[0] != nullptr ? cells[0]->GetItemAt(0, 0) : nullptr;
    const ItemListEntry* firstRow = FindItemRow(IndexOf(first));
    const uint32_t firstMask = firstRow != nullptr ? firstRow->PositionMask : 0;
    const int32_t firstClass = firstRow != nullptr ? firstRow->Class : 0;
    // The second item must match the first in position mask and class. The one mixed pair allowed
    // is class 45 in the first cell with 48 in the second.
    if (firstMask != mask || !(firstClass == classWord || (firstClass == 45 && classWord == 48))) return 276;
  }
  // Applies to every cell: level 9 is the lowest accepted, and an item without a table row fails
  // because its mask is 0.
  if (GetItemRefineLevel(data) < 9 || mask == 0) return 192;
  return 0;
}

// Kind 15: an inventory item offered to the first empty cell of window B, by its rules.
int OfferToWindowB(SGridControl& page, int32_t column, int32_t row) {
  SGridControlItem* item = page.GetItemAt(column, row);
  if (item == nullptr || item->sprite.color != kFreeColour || DataOf(item) == nullptr) return 2;
  SGridControl* cells[kWindowCells] = {};
  int free = -1;
  for (int i = 0; i < kWindowCells; ++i) {
    cells[i] = GridById(kFirstCellB + static_cast<uint32_t>(i));
    // The loop goes on after a free cell is found, because the rules also need the pointers of the
    // other cells.
    if (free < 0 && cells[i] != nullptr && cells[i]->GetItemAt(0, 0) == nullptr) free = i;
  }
  if (free < 0 || g_ObjectManager == nullptr) return 0;
  if (const int refusal = WindowBRefusal(item, free, cells); refusal != 0) {
    Notice(refusal, kNoticeMs);
    return 1;
  }
  SGridControlItem* copy = free == 2 ? new SGridControlItem(13, 28, new ItemData(*DataOf(item))) : CopyOf(item);
  cells[free]->PlaceItem(copy, 0, 0);
  uint8_t* buffer = g_ObjectManager->FixedMessages[1];
  EncodeItemData(*DataOf(item), buffer + kWindowItems + kItemDataSize * free);
  // The inventory slot is stored so that TakeBackFromWindow can later find the lent item and free
  // it.
  buffer[kWindowSlots + free] = static_cast<uint8_t>(ItemSlot(item, true));
  item->sprite.color = kLentColour;
  return 1;
}

// Skill icons of flagged skills stay where they are.
bool IsFixedSkillIcon(int32_t itemIndex) {
  if (!IsSkillIcon(itemIndex)) return false;
  const int32_t skill = SkillOfIcon(itemIndex);
  // The range check comes first because the skill number indexes the table directly.
  return skill >= 0 && skill < kSkillCount && g_SkillData[static_cast<size_t>(skill)].Passive == 1;
}

}  // namespace

// The result steers OnLeftRelease: 2 lets it go on with its later steps, while 0 or 1 ends the
// release there.
int SGridControl::OnCellRelease(int32_t column, int32_t row) {
  KNFieldScene* field = FieldScene();
  switch (gridKind) {
    case kGridTrade:
      return OfferToTrade(*this, column, row);
    case kGridItemWindowA:
      return g_ObjectManager != nullptr ? TakeBackFromWindow(*this, kFirstCellA, g_ObjectManager->FixedMessages[0]) : 1;
    case kGridItemWindowB:
      return g_ObjectManager != nullptr ? TakeBackFromWindow(*this, kFirstCellB, g_ObjectManager->FixedMessages[1]) : 1;
    case kGridDisplay:
      return 1;
    case kGridInventoryForA:
      GetItemAt(column, row);
      return 2;
    case kGridInventoryForB:
      return OfferToWindowB(*this, column, row);
    case kGridInventoryForMix:
      if (SGridControlItem* item = GetItemAt(column, row); item != nullptr && field != nullptr)
        field->itemMix.PlaceIngredient(item, field->inventoryGrids, GridPageOffset(this) / 15);
      return 2;
    case kGridShop:
    case kGridSkillShop:
      return 2;
    default:
      break;
  }
  if (gridKind >= kGridMixRecipe && gridKind <= kGridMixLast) return 2;
  SGridControlItem* item = HoverItemAt(column, row);
  // Lent items stay put because a trade or window still refers to their slot. The release counts
  // as handled even when nothing was picked up.
  if (item != nullptr && !IsFixedSkillIcon(IndexOf(item)) && item->sprite.color != kLentColour && g_SCursor != nullptr)
    g_SCursor->PickUp(item);
  return 1;
}
