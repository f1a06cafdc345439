// The server's answers about the own character's items: a slot emptied, an item received,
// two slots swapped, a shop's goods and a sale confirmed. Only these change the record
// and the item grids; the grids' own actions just ask.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/characters/KNHuman.h"
#include "game/core/data/CharacterRecord.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/KNEffect.h"
#include "game/effects/meshes/KNEffectSkinMesh.h"
#include "game/field/KNFieldScene.h"
#include "game/field/items/ShopGridFill.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/ItemRequests.h"
#include "game/ui/grids/SGridControl.h"

namespace {

constexpr int kItemSound = 45, kMoveSound = 31;
// Inventory slots 60 to 63 exist in the record but have no cell on a page.
constexpr int32_t kLastEquipmentSlot = 17, kLastRecordSlot = 63, kLastPageSlot = 59;
// Three storage pages of 40 show slots 0 to 119; 120 to 127 are kept without a cell.
constexpr int32_t kStorageSlots = 128, kLastStorageGridSlot = 119;
// With five columns an inventory page has 3 rows and a storage page 8.
constexpr int kPageCells = 15, kStoragePageCells = 40, kColumns = 5;
constexpr int kUseKindAbility = 38, kMoneyUseKind = 2, kMoneyHigh = 36, kMoneyLow = 37;
constexpr int32_t kLastPlacedJunk = 40;  // items up to this number vanish when moved
constexpr int kShopItems = 27;
constexpr int32_t kNpcShopList = 1, kSkillShopList = 3;
constexpr int16_t kStoreItem = 4998;
constexpr int16_t kRotatedSkill = 5027;
constexpr uint32_t kGoldTexts[] = {65564, 1041};
constexpr uint32_t kStakeText = 6408;
constexpr uint32_t kSkillGroupTitles = 65604;
constexpr int kSkillGroupTitleEntries[4] = {107, 110, 113, 133};
constexpr uint32_t kSecondShopGrid = 6208;
constexpr int kCapeSlot = 15;

// Where a slot of a kind lives: its record entry and, when shown, its grid and cell.
struct SlotPlace {
  // A null record means the slot was refused. A record with a null grid is a valid slot that is
  // not shown.
  ItemData* record = nullptr;
  SGridControl* grid = nullptr;
  int32_t column = 0, row = 0;
};

// The cursor may be carrying this very item, so it has to let go before the delete or it would
// keep a dangling pointer.
void DeleteFromGrid(SGridControlItem* item) {
  if (item == nullptr) return;
  if (g_SCursor != nullptr && g_SCursor->carried == item) g_SCursor->TakeCarried();
  delete item;
}

// The grid item gets its own copy of the data, so clearing or overwriting the record entry does
// not change it.
SGridControlItem* NewGridItem(const ItemData& data) {
  return new SGridControlItem(0, 0, new ItemData(data));
}

// The gold with a received amount, held at the largest gold rather than wrapped.
int32_t AddGold(int32_t gold, int64_t amount) {
  // The sum is formed in 64 bits; in 32 it could overflow before the clamp saw it. 2147483000 plus
  // 1000 gives 2147483647.
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{gold} + amount, INT32_MIN, INT32_MAX));
}

}  // namespace

// Finds the grid by converting its slot bit to a number. Slot 0 has a record entry but gets no
// grid here.
SGridControl* KNFieldScene::EquipmentGridOfSlot(int32_t slot) const {
  if (slot < 1 || slot > kLastEquipmentSlot) return nullptr;
  for (SGridControl* grid : equipmentGrids)
    if (grid != nullptr && EquipSlotBitToIndex(grid->equipSlotBit) == slot) return grid;
  return nullptr;
}

namespace {

// The place of a slot, or no record for a kind outside 0..2 or a slot out of `range`.
SlotPlace PlaceOf(const KNFieldScene& field, int32_t kind, int32_t slot, int32_t lastInventory, int32_t lastStorage) {
  // Callers choose how far a kind reaches: the last shown slot, the last stored one, or -1 to shut
  // storage out, since negative slots are refused at once. Equipment keeps column and row at 0
  // because its grids hold a single slot.
  SlotPlace p;
  if (g_ObjectManager == nullptr || slot < 0) return p;
  CharacterRecord& me = g_ObjectManager->OwnCharacter;
  if (kind == 0 && slot <= kLastEquipmentSlot) {
    p.record = &me.Equipment[slot];
    p.grid = field.EquipmentGridOfSlot(slot);
  } else if (kind == 1 && slot <= lastInventory) {
    p.record = &me.Inventory[slot];
    if (slot <= kLastPageSlot) {
      p.grid = field.inventoryGrids[slot / kPageCells];
      // Slot 37 is on page 2 with 7 left over, which is column 2, row 1.
      p.column = (slot % kPageCells) % kColumns, p.row = (slot % kPageCells) / kColumns;
    }
  } else if (kind == 2 && slot <= lastStorage) {
    // The stored entry is viewed in place as ItemData, so writes through the pointer change the
    // storage itself. The two layouts have to agree.
    p.record = reinterpret_cast<ItemData*>(g_ObjectManager->StorageItems[slot]);
    if (slot <= kLastStorageGridSlot) {
      p.grid = field.storageGrids[slot / kStoragePageCells];
      p.column = (slot % kStoragePageCells) % kColumns, p.row = (slot % kStoragePageCells) / kColumns;
    }
  }
  return p;
}

// Ownership passes to the caller, who must place the item again or delete it. Null when the slot
// has no grid or its cell is empty.
SGridControlItem* TakeOut(const SlotPlace& p) {
  return p.grid != nullptr ? p.grid->RemoveItemByOrigin(p.column, p.row) : nullptr;
}

// Puts a moved item at its new place; junk items (40 and below) vanish instead.
void PutMoved(SGridControlItem* item, const ItemData& data, const SlotPlace& p) {
  // The record entry stays as OnItemMove left it, emptied. Number 0 falls under this too, so the
  // empty side of a swap puts nothing down.
  if (data.ItemIndex <= kLastPlacedJunk) {
    DeleteFromGrid(item);
    return;
  }
  *p.record = data;
  // The record has the data already; the grid object has no cell to go to and would leak.
  if (p.grid == nullptr) {
    DeleteFromGrid(item);
    return;
  }
  // An item coming from a slot without a grid object gets one made from its data.
  if (item == nullptr) item = NewGridItem(data);
  p.grid->PlaceItem(item, p.column, p.row);
}

}  // namespace

// Only looks: the item stays in its grid and belongs to it. The limits leave out slots that have
// no cell.
SGridControlItem* KNFieldScene::GridItemOfSlot(int32_t kind, int32_t slot) const {
  const SlotPlace p = PlaceOf(*this, kind, slot, kLastPageSlot, kLastStorageGridSlot);
  return p.grid != nullptr ? p.grid->GetItemByOrigin(p.column, p.row) : nullptr;
}

int KNFieldScene::OnSetItemSlot(const uint8_t* packet) {
  const auto kind = static_cast<int32_t>(ReadU32(packet + 12)), slot = static_cast<int32_t>(ReadU32(packet + 16));
  // The limits here cover the whole record, so slots without a cell, such as inventory 60 to 63,
  // can be emptied as well.
  const SlotPlace p = PlaceOf(*this, kind, slot, kLastRecordSlot, kStorageSlots - 1);
  if (p.record == nullptr) return 1;
  SGridControlItem* taken = TakeOut(p);
  *p.record = ItemData{};
  // The cursor gives up what it carries before the delete, as that may be the item just taken out.
  if (g_SCursor != nullptr) g_SCursor->TakeCarried();
  delete taken;
  // The player object keeps its own copy of the number in equipment slot 13, refreshed here
  // whichever slot was emptied.
  if (Player != nullptr && g_ObjectManager != nullptr)
    Player->Slot13Item = static_cast<uint16_t>(g_ObjectManager->OwnCharacter.Equipment[13].ItemIndex);
  PlaySoundIndex(kItemSound);
  RefreshStatusDisplay(0);
  ApplyPlayerEquipmentLook();
  return 1;
}

// Money goes to the gold total and its labels, anything else into the inventory slot named at byte
// 16. The slot number is not checked for money, as it is not used there.
int KNFieldScene::OnItemReceived(const uint8_t* packet) {
  if (g_ObjectManager == nullptr) return 1;
  CharacterRecord& me = g_ObjectManager->OwnCharacter;
  const auto slot = static_cast<int32_t>(ReadU32(packet + 16));
  const ItemData item = DecodeItemData(packet + 20);
  if (GetItemAbility(&item, kUseKindAbility) == kMoneyUseKind) {
    // The amount is split over two abilities: a high part of 3 and a low part of 20 make 788.
    const int64_t amount = (GetItemAbility(&item, kMoneyHigh) & 0xFF) * 256 + GetItemAbility(&item, kMoneyLow);
    me.Gold = AddGold(me.Gold, amount);
    char text[16];
    std::snprintf(text, sizeof text, "%10d", me.Gold);
    for (uint32_t id : kGoldTexts)
      if (auto* label = dynamic_cast<SText*>(ControlContainer != nullptr ? ControlContainer->FindControl(id) : nullptr))
        label->SetText(text), label->alignment = 2;
    // The stake label shows the gold left after taking off reelStake.
    std::snprintf(text, sizeof text, "%10d", AddGold(me.Gold, -int64_t{reelStake}));
    if (auto* label = dynamic_cast<SText*>(ControlContainer != nullptr ? ControlContainer->FindControl(kStakeText) : nullptr))
      label->SetText(text), label->alignment = 2;
  } else {
    // With this range checked and the object manager known to exist, PlaceOf is sure to return a
    // record, which is why the write below needs no test.
    if (slot < 0 || slot > kLastRecordSlot) return 1;
    const SlotPlace p = PlaceOf(*this, 1, slot, kLastRecordSlot, -1);
    *p.record = item;
    if (p.grid != nullptr) {
      // The old item leaves first so that its cell is free for the new one. Deleting null is
      // harmless when the cell was empty.
      delete p.grid->RemoveItemByOrigin(p.column, p.row);
      p.grid->PlaceItem(NewGridItem(item), p.column, p.row);
    }
  }
  PlaySoundIndex(kItemSound);
  RefreshStatusDisplay(0);
  return 1;
}

// Carries out a swap between two slots of the equipment, inventory or storage. Both places are
// worked out before anything is touched, so an answer naming a bad slot changes neither.
int KNFieldScene::OnItemMove(const uint8_t* packet) {
  // Cleared ahead of the checks, so even a refused answer ends the wait for the server.
  g_ItemMovePending = 0;
  const int32_t srcKind = packet[12], srcSlot = packet[13], destKind = packet[14], destSlot = packet[15];
  const SlotPlace from = PlaceOf(*this, srcKind, srcSlot, kLastPageSlot, kLastStorageGridSlot);
  const SlotPlace to = PlaceOf(*this, destKind, destSlot, kLastPageSlot, kLastStorageGridSlot);
  if (from.record == nullptr || to.record == nullptr) return 1;
  // Both sides are lifted out and copied before either is put down: with A in slot 3 and B in slot
  // 8, both slots are emptied, then B goes to 3 and A to 8. Writing directly would overwrite one
  // of them.
  SGridControlItem* moved = TakeOut(from);
  const ItemData movedData = *from.record;
  *from.record = ItemData{};
  SGridControlItem* displaced = TakeOut(to);
  const ItemData displacedData = *to.record;
  *to.record = ItemData{};
  PutMoved(displaced, displacedData, from);
  PutMoved(moved, movedData, to);
  // The object manager needs no check, because PlaceOf returns no record without it.
  CharacterRecord& me = g_ObjectManager->OwnCharacter;
  if (Player != nullptr) {
    const auto companion = static_cast<uint16_t>(me.Equipment[13].ItemIndex);
    // The effect is released just when the number in slot 13 really changed, so other moves leave
    // the companion alone.
    if (companion != Player->Slot13Item) {
      ReleaseKept(Player->CompanionEffect);  // the frame step makes the new one
      Player->Slot13Item = companion;
    }
    if (srcSlot == kCapeSlot && destSlot != kCapeSlot) Player->Side = 0;
  }
  if (me.GuildId == 0) g_ObjectManager->warGuildId = -1;
  PlaySoundIndex(kMoveSound);
  if (g_SCursor != nullptr) g_SCursor->TakeCarried();
  g_PendingMoveItem = nullptr;
  RefreshStatusDisplay(0);
  ApplyPlayerEquipmentLook();
  return 1;
}

namespace {

// The NPC shop's 27 goods, its store cell at (4, 7).
void FillNpcShop(SGridControl& grid, const uint8_t* list) {
  // Decodes the entries into a local array first, because FillShopGrid takes the goods as a whole.
  ItemData goods[kShopItems];
  for (int i = 0; i < kShopItems; ++i) goods[i] = DecodeItemData(list + kItemDataSize * i);
  FillShopGrid(grid, goods, kStoreItem);
}

// The skill shop: the group's titles, then blocks of nine skills (4 + 4 + 1 over three
// rows) one below the other.
void FillSkillShop(SGridControl& grid, const uint8_t* list, SControlContainer* container) {
  grid.Clear();
  ItemData items[kShopItems];
  for (int i = 0; i < kShopItems; ++i) items[i] = DecodeItemData(list + kItemDataSize * i);
  // A group spans 24 numbers from 5000: a first item of 5030 gives group 1. It is read before the
  // reordering below can change which entry comes first.
  const int32_t group = (items[0].ItemIndex - 5000) / 24;
  if (group >= 0 && group < 4 && container != nullptr)
    for (uint32_t t = 0; t < 3; ++t)
      if (auto* title = dynamic_cast<SText*>(container->FindControl(kSkillGroupTitles + t)))
        title->SetText(StrDef(kSkillGroupTitleEntries[group] + static_cast<int>(t)));
  // The first 5027 goes two places down; only where two entries follow it in the list.
  for (int i = 0; i < kShopItems; ++i) {
    if (items[i].ItemIndex != kRotatedSkill) continue;
    // Turns 5027, a, b into a, b, 5027. Index 24 is the last at which three entries remain.
    if (i + 2 < kShopItems) std::rotate(items + i, items + i + 1, items + i + 3);
    // Without the break the loop would meet the moved entry again and carry it further down.
    break;
  }
  for (int j = 0; j < kShopItems; ++j) {
    // An empty entry leaves its cell free, since the position follows from j and not from the
    // number of items placed.
    if (items[j].ItemIndex <= 0) continue;
    // Entry 17 is in block 1 with k = 8, which puts it at column 0, row 5.
    const int block = j / 9, k = j % 9;
    grid.PlaceItem(NewGridItem(items[j]), k % 4, 3 * block + k / 4);
  }
}

}  // namespace

int KNFieldScene::OnShopList(const uint8_t* packet) {
  const auto kind = static_cast<int32_t>(ReadU32(packet + 12));
  if (kind == kNpcShopList) {
    // A list that was asked for also sets shopKind. One that arrives unasked still fills the grid
    // and shows the window.
    if (shopListPending == 1) shopListPending = 0, shopKind = 1;
    if (shopGrid != nullptr) {
      FillNpcShop(*shopGrid, packet + 16);
      // The merchant's number follows the goods: 27 entries of 8 bytes from byte 16 end at 232.
      // OnItemSold compares it with the merchant in its answer.
      shopGrid->merchantId = static_cast<int32_t>(ReadU32(packet + 232));
    }
    ShowShopWindow(true);
  } else if (kind == kSkillShopList && skillShopGrid != nullptr) {
    FillSkillShop(*skillShopGrid, packet + 16, ControlContainer);
    // The call toggles, so it is made just while the window is not visible; otherwise a new list
    // would close it.
    if (skillShopWindow == nullptr || skillShopWindow->visible == 0) ToggleSkillShopWindow();
  }
  return 1;
}

namespace {

// What a merchant pays: a quarter of the list price, of which only two thirds are paid
// above 5000 and half above 10000.
int32_t SellPrice(int32_t itemIndex) {
  // An item without a table row sells for 0. A price of 48000 has the quarter 12000 and pays 6000;
  // 24000 has 6000 and pays 4000. The higher limit is tested first, as those values pass the lower
  // one too.
  const ItemListEntry* row = FindItemRow(itemIndex);
  const int64_t quarter = row != nullptr ? row->Price / 4 : 0;
  if (quarter > 10000) return static_cast<int32_t>(quarter / 2);
  if (quarter > 5000) return static_cast<int32_t>(quarter * 2 / 3);
  return static_cast<int32_t>(quarter);
}

}  // namespace

int KNFieldScene::OnItemSold(const uint8_t* packet) {
  const int32_t merchant = ReadU16(packet + 12);
  const auto kind = static_cast<int16_t>(ReadU16(packet + 14)), slot = static_cast<int16_t>(ReadU16(packet + 16));
  if ((kind == 0 && slot > kLastEquipmentSlot) || (kind == 1 && (slot < 0 || slot > kLastPageSlot))) return 1;
  auto* second = ControlContainer != nullptr ? dynamic_cast<SGridControl*>(ControlContainer->FindControl(kSecondShopGrid))
                                             : nullptr;
  const CharacterRecord* me = g_ObjectManager != nullptr ? &g_ObjectManager->OwnCharacter : nullptr;
  // Merchant 0 is accepted without a matching shop when the character is of class 3 and has bit 12
  // of LearnedSkills set.
  const bool anywhere = merchant == 0 && me != nullptr && me->Class == 3 && ((me->LearnedSkills >> 12) & 1) != 0;
  const bool known = (shopGrid != nullptr && shopGrid->merchantId == merchant) ||
                     (second != nullptr && second->merchantId == merchant);
  // An answer from a merchant neither shop grid knows changes no item and no gold.
  if (!known && !anywhere) {
    ApplyPlayerEquipmentLook();
    return 1;
  }
  // Other kinds get an empty place, so nothing is removed or paid, but the refresh below still
  // runs.
  const SlotPlace p = kind == 0 || kind == 1 ? PlaceOf(*this, kind, slot, kLastPageSlot, -1) : SlotPlace{};
  if (p.record != nullptr) {
    DeleteFromGrid(TakeOut(p));
    // The price is taken from the record entry, so this has to happen before the next line empties
    // it.
    g_ObjectManager->OwnCharacter.Gold = AddGold(g_ObjectManager->OwnCharacter.Gold, SellPrice(p.record->ItemIndex));
    *p.record = ItemData{};
  }
  RefreshStatusDisplay(0);
  PlaySoundIndex(kMoveSound);
  if (g_SCursor != nullptr) g_SCursor->TakeCarried();
  ApplyPlayerEquipmentLook();
  return 1;
}
