// F11: the first teleport item of the inventory. The server hears the item-teleport
// countdown at once and the item use when the countdown ends; the stack shrinks at once.
#include "game/characters/KNHuman.h"
#include "game/core/data/CharacterRecord.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/field/KNFieldScene.h"
#include "game/field/scene/FieldRequests.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/ui/text/UIText.h"

namespace {

constexpr uint32_t kKeyActionGuard = 500;
constexpr int kUseKindAbility = 38, kTeleportUseKind = 11, kAmountEffect = 61, kHiddenCountAbility = 17;
constexpr int kRows = 3, kColumns = 5;
constexpr int kQuitSize = 16, kTeleportCountdown = 1;
constexpr int kUseSound = 54;

// Lowers the first amount pair above 1; false for a single item.
bool TakeOneFromStack(ItemData& item) {
  // An amount of 5 becomes 4 and gives true. An amount of 1, or no amount pair at all, gives false
  // with the item unchanged, which tells the caller to remove it.
  for (const ItemEffect& effect : item.Effects) {
    if (effect.Code != kAmountEffect || effect.Value <= 1) continue;
    SetItemAmount(&item, effect.Value - 1);
    return true;
  }
  return false;
}

}  // namespace

// Works in two stages: the countdown record goes out now, while the item use is prepared in
// delayedItemUsePacket and armed through delayedSendState[1] and actionStamp4. The first match
// ends the search, so one press uses one item.
void KNFieldScene::UseTeleportItem(uint32_t now) {
  KNHuman* p = Player;
  if (now < lastKeyActionTime + kKeyActionGuard || rideActive == 1 || p == nullptr) return;
  // Refuses in the middle of a step: a fraction of 0.5 returns, while 0 or 0.95 goes on.
  if (p->RouteFraction > 0 && p->RouteFraction < 0.9f) return;
  for (int page = 0; page < kInventoryPages; ++page) {
    SGridControl* grid = inventoryGrids[page];
    if (grid == nullptr) continue;
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        SGridControlItem* item = grid->GetItemAt(column, row);
        ItemData* data = item != nullptr ? item->GetItemData() : nullptr;
        if (data == nullptr || GetItemAbility(data, kUseKindAbility) != kTeleportUseKind) continue;
        // Cells are numbered along the row and then down: on page 0, row 2 and column 3 give 2 * 5
        // + 3 = 13.
        const int slot = page * kInventoryPageCells + row * kColumns + column;
        lastWalkTime = actionStamp4 = now;
        delayedSendState[1] = 1;
        uint8_t quit[kQuitSize] = {};
        WriteU32(quit + 12, kTeleportCountdown);
        SendOwnRecord(quit, kQuitSize, PacketType::Quit);
        // The record lives in the scene because it has to outlast this call. Slot and position are
        // those of the key press, written before the item is changed or deleted below.
        PacketHeader{sizeof delayedItemUsePacket, 0, 0, PacketType::ItemUse, OwnObjectId(), 0}.Write(
            delayedItemUsePacket);
        WriteU32(delayedItemUsePacket + 12, 1);
        WriteU32(delayedItemUsePacket + 16, static_cast<uint32_t>(slot));
        WriteU32(delayedItemUsePacket + 20, 0);
        WriteU16(delayedItemUsePacket + 28, static_cast<uint16_t>(static_cast<int>(p->x)));
        WriteU16(delayedItemUsePacket + 30, static_cast<uint16_t>(static_cast<int>(p->z)));
        WriteU32(delayedItemUsePacket + 32, 0);
        if (TakeOneFromStack(*data)) {
          // The amount is read again after the decrease, so the caption shows the new count.
          FormatStackCount(item->sprite.caption, GetItemAmount(data), GetItemAbility(data, kHiddenCountAbility));
          RenderCaption(item->sprite, item->sprite.color);
        } else {
          // Removal goes by the item's own origin cell, not by the cell where the search met it.
          // The cursor is released before the delete, and neither item nor data may be used after
          // it.
          grid->RemoveItemByOrigin(item->column, item->row);
          if (g_SCursor != nullptr && g_SCursor->carried == item) g_SCursor->TakeCarried();
          delete item;
          if (CharacterRecord* record = OwnCharacterRecord()) record->Inventory[slot] = ItemData{};
        }
        PlaySoundIndex(kUseSound);
        RefreshStatusDisplay(0);
        // Stamped only when an item was used, so a press that finds none does not start the 500 ms
        // wait.
        lastKeyActionTime = now;
        return;
      }
    }
  }
}
