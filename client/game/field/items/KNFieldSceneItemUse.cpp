// Items used without dragging them: the potion keys, the mount's food and the five item
// hotkeys. Each finds the item on the inventory pages, tells the server with the plain
// send (these uses are never held back behind an attack) and uses the item up at once.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/data/CharacterRecord.h"
#include "game/core/data/ItemRules.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/net/SendPacket.h"
#include "game/field/KNFieldScene.h"
#include "game/field/hunt/MountFood.h"
#include "game/field/scene/FieldRequests.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/grids/GridActionSupport.h"
#include "game/ui/grids/ItemGridRules.h"
#include "game/ui/grids/ItemRequests.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/text/UIText.h"

namespace {

constexpr int kUseKindAbility = 38, kHiddenCountAbility = 17;
constexpr int32_t kPotionUseKind = 1, kMountFoodUseKind = 15;
// The same number indexes the character record's equipment and goes out as the target slot when
// the mount is fed.
constexpr int32_t kMountSlot = 14;
constexpr int kUseSound = 41;
constexpr int kRefreshAfterName = 16;
constexpr int kRows = 3, kColumns = 5;
// The position of a letter is the index of its grid in itemHotkeyGrids, so the order matters: Q is
// 0 and T is 4.
constexpr char kHotkeys[] = "QWERT";

// Both ends of a range count, so a single number is written as a pair with equal ends, such as
// {3322, 3322}.
bool InRanges(int32_t index, std::initializer_list<std::pair<int32_t, int32_t>> ranges) {
  return std::any_of(ranges.begin(), ranges.end(),
                     [index](const auto& r) { return index >= r.first && index <= r.second; });
}

bool IsHpPotion(int32_t index) {
  return InRanges(index, {{400, 404}, {428, 431}, {680, 685}, {3322, 3322}, {3431, 3431}, {3477, 3477},
                          {4097, 4097}});
}

bool IsMpPotion(int32_t index) {
  return InRanges(index, {{405, 409}, {432, 435}, {686, 691}, {3323, 3323}, {3472, 3472}});
}

// The use kind decides what a use does; the item number alone only picks candidates.
int32_t UseKindOf(SGridControlItem* item) { return gridaction::AbilityOf(item, kUseKindAbility); }

uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

// The record's kind of the grid an item lies in: 0 an equipment slot, 2 a storage grid,
// else 1 (the inventory).
int32_t SourceKindOf(const SGridControl* grid) {
  // The equipment test comes first, so a grid with an equipment bit gives 0 whatever its gridKind
  // says.
  if (grid->equipSlotBit != 0) return 0;
  return grid->gridKind == kGridStorage ? 2 : 1;
}

// Takes the item data separately because the caller's inventory item may be gone by now. The
// caption has to be rendered again after its text changes, or the old count stays on screen.
void ShowCount(SGridControlItem* item, int32_t amount, const ItemData& data) {
  FormatStackCount(item->sprite.caption, amount, GetItemAbility(&data, kHiddenCountAbility));
  RenderCaption(item->sprite, item->sprite.color);
}

}  // namespace

// Searches page by page, row by row from the left, and returns the first match. With the same
// potion at column 4 of row 0 and column 0 of row 1, the one in row 0 is used. The item still
// belongs to its grid.
SGridControlItem* KNFieldScene::FindInventoryItem(const std::function<bool(int32_t index)>& match) const {
  for (SGridControl* grid : inventoryGrids) {
    if (grid == nullptr) continue;
    for (int row = 0; row < kRows; ++row)
      for (int column = 0; column < kColumns; ++column)
        if (SGridControlItem* item = grid->GetItemAt(column, row); item != nullptr && match(gridaction::IndexOf(item)))
          return item;
  }
  return nullptr;
}

bool KNFieldScene::ItemUseGuardPassed(uint32_t now) const {
  // A time of 0 means nothing has been used yet. The unsigned difference also holds across a clock
  // wrap: from 4294967290 to 10 it gives 16.
  return lastItemUseTime == 0 || now - lastItemUseTime >= kItemUseGuardMs;
}

// Builds the record without sending it. Callers have to do this before they use the item up, since
// the slot is read from the item. Without a player the position keeps the record's defaults.
PacketItemUse KNFieldScene::OwnItemUse(SGridControlItem* item, int32_t sourceKind, int32_t targetSlot,
                                       bool withPage) const {
  PacketItemUse use;
  use.SrcKind = sourceKind;
  use.SrcSlot = ItemSlot(item, withPage);
  use.DestSlot = targetSlot;
  if (Player != nullptr) {
    use.X = static_cast<int16_t>(static_cast<int>(Player->x));
    use.Y = static_cast<int16_t>(static_cast<int>(Player->z));
  }
  return use;
}

void KNFieldScene::SendPlainItemUse(const PacketItemUse& use, uint32_t now) {
  SendItemUseNow(use);  // a lost connection still uses the item up
  // Starts the wait that ItemUseGuardPassed checks, shared by the potion keys, the mount's food
  // and the hotkeys.
  lastItemUseTime = now;
}

// Returns 1 when the key was dealt with and 0 when nothing was done. A matching number whose use
// kind is not 1 counts as dealt with: the display is refreshed, but nothing is sent or used up.
int KNFieldScene::UsePotion(bool (*isPotion)(int32_t index)) {
  SGridControlItem* item = FindInventoryItem(isPotion);
  if (item == nullptr) return 0;
  if (UseKindOf(item) != kPotionUseKind) {
    RefreshStatusDisplay(kRefreshAfterName);
    return 1;
  }
  const uint32_t now = Now();
  // Affect flag 32 blocks potions. Both refusals leave the use time alone, so a press during the
  // wait does not lengthen it.
  if ((Player != nullptr && Player->AffectFlag32 == 1) || !ItemUseGuardPassed(now)) return 0;
  SendPlainItemUse(OwnItemUse(item, 1, 0), now);
  // The item must not be touched after this call, as its last unit may have gone.
  gridaction::UseUpOne(item, 1, ItemSlot(item, true), 1, false);
  PlaySoundIndex(kUseSound);
  RefreshStatusDisplay(kRefreshAfterName);
  return 1;
}

int KNFieldScene::UseHpPotion() { return UsePotion(IsHpPotion); }
int KNFieldScene::UseMpPotion() { return UsePotion(IsMpPotion); }

// Picks the food by the item worn in the mount slot, so the same bag can give a different item for
// another mount. Food of another use kind is not sent, yet the call still refreshes the display
// and returns 1.
int KNFieldScene::FeedMount() {
  const CharacterRecord* me = OwnCharacterRecord();
  if (me == nullptr) return 0;
  const int32_t mount = me->Equipment[kMountSlot].ItemIndex;
  SGridControlItem* food = FindInventoryItem([mount](int32_t index) { return IsMountFood(mount, index); });
  if (food == nullptr) return 0;
  if (UseKindOf(food) == kMountFoodUseKind) {
    const uint32_t now = Now();
    if (!ItemUseGuardPassed(now)) return 0;
    SendPlainItemUse(OwnItemUse(food, 1, kMountSlot), now);
    gridaction::UseUpOne(food, 1, ItemSlot(food, true), 1, false);
  }
  RefreshStatusDisplay(0);
  return 1;
}

int KNFieldScene::UseHotkeyItem(int character) {
  // The range check keeps toupper within the values it accepts and also shuts out 0, for which
  // strchr would return the string's terminator. A lower case 'w' becomes 'W' and gives grid 1.
  const char* key = character > 0 && character < 256
                        ? std::strchr(kHotkeys, std::toupper(static_cast<unsigned char>(character)))
                        : nullptr;
  if (key == nullptr || *key == '\0') return 0;
  SGridControl* hotkeyGrid = itemHotkeyGrids[key - kHotkeys];
  SGridControlItem* hotkeyItem = hotkeyGrid != nullptr ? hotkeyGrid->GetItemByOrigin(0, 0) : nullptr;
  const int32_t index = gridaction::IndexOf(hotkeyItem);
  if (index == 0) return 0;
  const auto sameIndex = [index](int32_t other) { return other == index; };
  SGridControlItem* item = FindInventoryItem(sameIndex);
  if (item == nullptr) return 0;
  const uint32_t now = Now();
  if (!ItemUseGuardPassed(now)) return 0;
  SGridControl* grid = item->ownerGrid;
  const int32_t kind = SourceKindOf(grid);
  SendPlainItemUse(OwnItemUse(item, kind, UseKindOf(item) == kMountFoodUseKind ? kMountSlot : 0), now);
  // Copied by value before the use, because the item and its data may be deleted with the last
  // unit while the caption still needs them.
  const ItemData data = *item->GetItemData();
  // The result is the amount before the use: 5 makes the hotkey show 4. With 1 the stack is
  // finished, and the hotkey is emptied only if no other item of that number is left on the pages.
  const int32_t before = gridaction::UseUpOne(item, kind, ItemSlot(item, true), 1, false);
  if (before >= 2) {
    ShowCount(hotkeyItem, before - 1, data);
  } else if (FindInventoryItem(sameIndex) == nullptr) {
    // The last one went: the hotkey forgets the item too.
    hotkeyGrid->RemoveItemByOrigin(0, 0);
    if (g_SCursor != nullptr && g_SCursor->carried == hotkeyItem) g_SCursor->TakeCarried();
    delete hotkeyItem;
  }
  PlaySoundIndex(kUseSound);
  RefreshStatusDisplay(kRefreshAfterName);
  return 1;
}
