// Right clicks on item grids: casting a skill of the skill window, cancelling a drag,
// using an inventory item; the right release's quick equip and the Ctrl release's quick
// transfer between inventory and storage.
#include <algorithm>

#include "game/characters/KNHuman.h"
#include "game/characters/combat/PacketAttack.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemEquip.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/SkillRules.h"
#include "game/core/data/TextLines.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/net/PacketType.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/scene/FieldRequests.h"
#include "game/field/KNFieldScene.h"
#include "game/field/combat/SkillSlots.h"
#include "game/ui/grids/GridActionSupport.h"
#include "game/ui/grids/ItemGridRules.h"
#include "game/ui/grids/ItemRequests.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/UIContext.h"

using namespace gridaction;

namespace {

// Sorts a right press in OnCellRightPress: first a skill cast, then the return of a carried item,
// then the use of the item under the cursor. A use gathers its facts in a Use record;
// UseByRightClick tests special item numbers and use kinds in a fixed order and leaves the rest to
// UseClickUsable. QuickEquip and QuickTransfer fill a PacketItemMove and send it, without moving
// the item in the grids themselves. The use paths share the item-use gap and the RightPressUsed
// flag, which keep presses from following each other too closely.
constexpr uint32_t kFirstSkillCell = 65574, kLastSkillCell = 65597;
constexpr int kUseKindAbility = 38, kMaskAbility = 17;
constexpr uint32_t kCastFloorMs = 1000;
constexpr int kNoManaEntry = 30;
constexpr int kUseSound = 54;
constexpr int32_t kItemSkill = 83;
constexpr int32_t kSaleMaskItems[2] = {3914, 3915};
constexpr int kSaleEntry = 342, kSaleSecondEntry = 343;
// A purpose number goes with a question so that its answer can be told from others.
// kConfirmUsePurpose and kUseKindAbility are both 38 but belong to different number spaces.
constexpr int32_t kSalePurpose = 890, kItemSkillPurpose = 84, kItemPromptPurpose = 883, kConfirmUsePurpose = 38;

bool IsWalking(const KNHuman& player) {
  return player.Motion == 2 || player.Motion == 3;
}

// The skill window's click cast: its table rules, its cool-down with the haste and the
// speed affect, the attack interval and the mana.
void CastSkillOfWindow(KNFieldScene& field, KNHuman& player, SGridControlItem* icon) {
  const int32_t index = IndexOf(icon);
  const int32_t skill = index - 5000;
  // Skills 103 and 104 are switched on and off, so they skip the cool-down, attack interval and
  // mana checks below.
  const bool toggle = index == 5103 || index == 5104;
  if (skill < 0 || skill >= kSkillCount || !CanUseSkill(skill) || g_ObjectManager == nullptr) return;
  const SkillDataEntry& e = g_SkillData[static_cast<size_t>(skill)];
  // A click in the skill window names no target, so aggressive and passive skills and other target
  // kinds end here without a message.
  if ((e.TargetKind != 0 && e.TargetKind != 2) || e.Aggressive == 1 || e.Passive == 1) return;
  if (!toggle && e.Word36 <= 0 && e.Word28 <= 0) return;
  const uint32_t now = UINow();
  if (!toggle) {
    // Delay is in seconds. With Delay 3, refine 9 and the affect set it goes 3, 2, 1. With Delay 1
    // the refine step is skipped, the affect gives 0 and the clamp restores 1, so the product
    // below cannot become negative before its cast.
    int32_t cooldown = e.Delay;
    if (field.equipSlot4Refine >= 9 && cooldown >= 2) --cooldown;
    if (player.AffectFlag8 == 1) --cooldown;
    cooldown = std::max(cooldown, 1);
    const uint32_t last = field.skillLastUseTime[skill];
    if (!SinceAtLeast(now, last, static_cast<uint32_t>(cooldown) * 1000) || !SinceAtLeast(now, last, kCastFloorMs))
      return;
    // Zero means no attack has been stamped yet. The unsigned difference stays right when the
    // millisecond clock wraps, and a gap exactly equal to the interval still refuses.
    if (field.lastAttackTime != 0 && now - field.lastAttackTime <= field.AttackInterval()) return;
    const CharacterRecord& me = g_ObjectManager->OwnCharacter;
    // A cost equal to the current mana passes. This is the one refusal in the function that tells
    // the player why.
    if (ComputeSkillManaCost(skill, me.Byte811, SkillManaLevel(skill, me)) > me.Status.Mp) {
      WarnInChat(kNoManaEntry);
      return;
    }
  }
  // MaxTargets values other than 1 and 2, zero included, are sent as Attack1.
  const uint16_t type = e.MaxTargets == 1 ? kPacketAttackSingle : e.MaxTargets == 2 ? kPacketAttackDouble : static_cast<uint16_t>(PacketType::Attack1);
  CastFromGrid(skill, type, static_cast<int32_t>(player.x), static_cast<int32_t>(player.z));
  // A toggle writes these stamps too, although it does not test them, so an ordinary cast right
  // after a toggle still waits for the attack interval.
  field.lastAttackTime = now;
  field.autoAttackTarget = 0;
  field.skillLastUseTime[skill] = now;
  if (toggle) field.RefreshToggleSkillIcons();
}

// A right-click use of item `item` at inventory slot `slot`.
struct Use {
  KNFieldScene* field;
  KNHuman* player;
  SGridControlItem* item;
  // column and row are the clicked cell, while slot is the cell the item starts at; they can
  // differ for an item that covers several cells. Packets carry slot, prompts and panels get the
  // clicked cell.
  int32_t column, row, slot, useKind, index;
  // Read once per press, so the gap tests and the stamps of one use agree on the time.
  uint32_t now;
};

// Source kind 1 is the inventory, the same number the item moves use. The packet's Y is the
// player's z, cut to 16 bits like X.
PacketItemUse PlainUse(const Use& u) {
  PacketItemUse use;
  use.SrcKind = 1, use.SrcSlot = u.slot;
  if (u.player != nullptr) use.X = static_cast<int16_t>(u.player->x), use.Y = static_cast<int16_t>(u.player->z);
  return use;
}

// Uses the item up by one and refreshes the status; the last one clears its record.
void UseUpByRightClick(const Use& u) {
  // When this was the last of the stack the item no longer exists afterwards, so a caller must not
  // touch u.item again.
  UseUpOne(u.item, 1, u.slot);
  if (u.field != nullptr) u.field->RefreshStatusDisplay(0);
}

bool PotionBlocked(const Use& u) {
  return u.player != nullptr && u.player->AffectFlag32 == 1;
}

// Use kinds 11 and 13: the item is sent once the quit countdown ends; the stack shrinks
// now. Nothing while the player is between two cells of a walk. True while the item
// still exists (a stack that was not the last).
bool StartDelayedUse(const Use& u) {
  // A RouteFraction of 0.5 refuses, while 0 or 0.95 goes ahead. The item still exists on this
  // exit, but false also stops the caller's later checks, so the press does nothing.
  if (u.player != nullptr && u.player->RouteFraction > 0 && u.player->RouteFraction < 0.9f) return false;
  if (u.field != nullptr) {
    KNFieldScene& field = *u.field;
    field.lastWalkTime = field.actionStamp4 = u.now;
    field.delayedSendState[1] = 1;
    // The packet is encoded now, with the slot and position of the click, because the stack may be
    // used up below before the packet is sent.
    EncodeItemUse(PlainUse(u), OwnObjectId(), field.delayedItemUsePacket);
    SendOwnValueRecord(kPacketQuit, kPacketQuitSize, 1);
  }
  if (g_EventTranslator != nullptr) g_EventTranslator->RightPressUsed = 1;
  const int32_t amount = UseUpOne(u.item, 1, u.slot);
  PlaySoundIndex(kUseSound);
  if (u.field != nullptr) u.field->RefreshStatusDisplay(0);
  // The amount is the one before the use: 1 means the item is gone, 2 or more means some is left.
  return amount >= 2;
}

// Packs the clicked cell into the one number a question can carry: column 3, row 2 gives 196610.
// The row has to stay below 65536 to be read back.
int32_t CellTarget(const Use& u) {
  return u.column * 65536 + u.row;
}

// The use kinds and items checked after the special numbers: the prompts, the panels and
// the ordinary use.
void UseClickUsable(const Use& u) {
  if (!IsClickUsableItem(u.useKind, u.index)) return;
  KNFieldScene* field = u.field;
  if (field != nullptr && u.useKind == 1 && PotionBlocked(u)) return;
  // Use kinds 70 to 89 are refused with a notice while equipment grid 13 holds something.
  if (field != nullptr && u.useKind >= 70 && u.useKind <= 89 && field->equipmentGrids[13] != nullptr &&
      !field->equipmentGrids[13]->items.empty()) {
    Notice(285, 3000);
    return;
  }
  // The items that ask first are used by the answer (purpose 883 or the typed text), not
  // here as well.
  if (u.useKind == 206) {
    // Read without a null test, because OnCellRightPress lets no item without data through.
    const ItemData* data = DataOf(u.item);
    if (data->Effects[0].Code == 59 && field != nullptr) field->PromptItemTextInput(u.item, u.column, u.row);
    else Ask(StrDef(350), kItemPromptPurpose, nullptr, CellTarget(u));
    return;
  }
  if (u.useKind == 211) {
    Ask(StrDef(356), kItemPromptPurpose, nullptr, CellTarget(u));
    return;
  }
  // Item 4030 has its own packet, and its stack is not reduced here.
  if (u.index == 4030) {
    if (!ItemUseGapPassed(u.now)) return;
    SendOwnValueRecord(kPacketSpecialItemUse, kPacketSpecialItemUseSize, 0);
    StampItemUse(u.now);
    return;
  }
  if ((u.index >= 4132 && u.index <= 4139) || u.index == 4906) return;
  // Showing the panel does not end the use: item 4907 still goes on to UseItemFromGrid.
  if (u.index == 4907 && field != nullptr && field->specialItemPanel != nullptr) field->specialItemPanel->SetVisible(1);
  if (field != nullptr) field->UseItemFromGrid(u.item, u.useKind, u.index, u.column, u.row);
}

void UseByRightClick(const Use& u) {
  KNFieldScene* field = u.field;
  if (field != nullptr && g_ObjectManager != nullptr) {
    // The remainder keeps the selected slot inside the skill bar, whatever value is stored.
    const uint8_t slot = g_ObjectManager->SelectedSkillBarSlot % kQuickSlotCount;
    const int selected = SkillOfSlotByte(g_ObjectManager->SkillBar[slot]);
    if (selected == kItemSkill) {
      if (field->IsAttackReady(u.now)) {
        Ask(FillPattern(StrDef(149), {ItemName(u.item)}), kItemSkillPurpose, StrDef(150));
        field->itemSkillTarget[0] = 1, field->itemSkillTarget[1] = u.slot;
      }
      // Returns even when the attack is not ready, so while this skill is selected a right click
      // does not use the item itself.
      return;
    }
  }
  // There is no return after opening the storage; item 3207 still passes through the checks below.
  if (u.index == 3207 && field != nullptr && (field->storageWindow == nullptr || field->storageWindow->visible == 0))
    field->ShowStorageWindow(true);
  if (u.index >= 3468 && u.index <= 3471) {
    if (PotionBlocked(u) || !ItemUseGapPassed(u.now)) return;
    SendItemUse(PlainUse(u));
    UseUpByRightClick(u);
    StampItemUse(u.now);
    return;
  }
  // Item 3467 is sent like the four above, but its stack is left as it is.
  if (u.index == 3467) {
    if (PotionBlocked(u) || !ItemUseGapPassed(u.now)) return;
    SendItemUse(PlainUse(u));
    StampItemUse(u.now);
    return;
  }
  // The last of a delayed-use stack is gone with its use: no further check may touch it.
  if ((u.useKind == 11 || u.useKind == 13) && !StartDelayedUse(u)) return;
  if (u.useKind == 14) {
    Ask(StrDef(175), kConfirmUsePurpose, nullptr, CellTarget(u));
    return;
  }
  if (u.index == 3336) {
    if (field != nullptr) Notice(286, 3000);
    return;
  }
  // The clicked cell is remembered for the panel's later answer. The gap is stamped now, though no
  // use packet has been sent yet.
  if (u.index == 3442) {
    if (!ItemUseGapPassed(u.now) || field == nullptr) return;
    if (field->itemCallPanel != nullptr) field->itemCallPanel->SetVisible(1);
    field->pendingItemSlotA = static_cast<uint16_t>(u.column), field->pendingItemSlotB = static_cast<uint16_t>(u.row);
    StampItemUse(u.now);
    if (g_EventTranslator != nullptr) g_EventTranslator->RightPressUsed = 1;
    return;
  }
  if (u.useKind == 195) {
    if (field == nullptr) return;
    // The number passed is the item's distance from 3432, so item 3435 opens the list with 3. The
    // packet is encoded into pendingItemUse and not sent here.
    field->ShowPortalListWindow(true, u.index - 3432);
    EncodeItemUse(PlainUse(u), OwnObjectId(), field->pendingItemUse);
    return;
  }
  if (u.useKind == 187) {
    if (field != nullptr) Ask(StrDef(300), kItemPromptPurpose, nullptr, CellTarget(u));
    return;
  }
  UseClickUsable(u);
}


// The place a Ctrl right release puts an item: from the pages to the equipment slot of its
// highest mask bit (the hand rules choose between the two hands), from the equipment to
// the first free inventory block. False when it goes nowhere.
bool QuickEquipMove(SGridControlItem& item, const KNHuman& player, PacketItemMove& move) {
  const ItemData* data = DataOf(&item);
  const int32_t mask = GetItemAbility(data, kMaskAbility);
  int32_t bit = -1;
  // Searches from the top bit down: mask 192 has bits 7 and 6 and gives 7, mask 64 gives 6.
  for (int32_t b = 31; b >= 0 && bit < 0; --b)
    if ((static_cast<uint32_t>(mask) >> b) & 1u) bit = b;
  // Refuses an empty mask, bit 0 alone, a negative mask and bits above 17.
  if (mask <= 1 || bit < 1 || bit > 17) return false;
  SGridControl* from = item.ownerGrid;
  move.SrcKind = static_cast<uint8_t>(from != nullptr ? DropKind(from->equipSlotBit, from->gridKind) : 1);
  const int32_t equipped = GridEquipSlot(from);
  // Taking an item off needs a free inventory block but no equip check. FieldScene() is not tested
  // because QuickEquip has already returned when it is null.
  if (equipped >= 0) {
    KNFieldScene* field = FieldScene();
    const int32_t slot = FindFreeSlot(&item, field->currentInventoryGrid, field->inventoryGrids, kInventoryPages);
    if (slot < 0) return false;
    move.DestKind = 1, move.DestSlot = static_cast<uint8_t>(slot);
    move.SrcKind = 0, move.SrcSlot = static_cast<uint8_t>(equipped);
    return true;
  }
  if (!PlayerMayEquip(data, -1)) return false;
  int32_t dest = bit;
  // Masks 64 to 192 concern the hands, slots 6 and 7. The two temporary items carry just the
  // index, which is enough to look up the masks of what is held now.
  if (mask >= 64 && mask <= 192) {
    ItemData left, right;
    left.ItemIndex = static_cast<int16_t>(player.LeftItem), right.ItemIndex = static_cast<int16_t>(player.RightItem);
    const int32_t a6 = GetItemAbility(&left, kMaskAbility), a7 = GetItemAbility(&right, kMaskAbility);
    // With a 64 item in the left hand, a mask 128 item goes to 7 when the right hand is empty, but
    // to 6 when the right holds a 128 item. A mask 192 item goes to 6 in both cases.
    if (a6 == 64) {
      if (a7 == 128 || mask == 192) dest = 6;
    } else if (a6 == 192 && a7 == 192) {
      if (mask == 64) return false;
    } else if (dest == 7 && a7 == 128) {
      dest = 6;
    }
    // Apart from pure 128 items, a hand item must also be allowed in slot 6, even when its
    // destination is 7.
    if (mask != 128 && !PlayerMayEquip(data, 6)) return false;
  }
  move.DestKind = 0, move.DestSlot = static_cast<uint8_t>(dest);
  // The item's own slot: the cell it starts at, whichever of its cells was clicked.
  move.SrcSlot = static_cast<uint8_t>(ItemSlot(&item, true));
  return true;
}

}  // namespace

void SGridControl::OnCellRightPress(int32_t column, int32_t row, bool inside) {
  KNFieldScene* field = FieldScene();
  KNHuman* player = LocalPlayer();
  if (field == nullptr || player == nullptr) return;
  // While the player walks this block is skipped as a whole and the press goes on to the checks
  // below.
  if (CursorEmpty() && inside && controlID >= kFirstSkillCell && controlID <= kLastSkillCell && !IsWalking(*player)) {
    if (SGridControlItem* icon = GetItemByOrigin(0, 0)) CastSkillOfWindow(*field, *player, icon);
    return;
  }
  // Tested before inside, so a carried item is also put back by a press outside the cells. The
  // flag then keeps the same press from using an item.
  if (g_SCursor != nullptr && g_SCursor->carryState == 2) {
    g_SCursor->TakeCarried();
    if (g_EventTranslator != nullptr) g_EventTranslator->RightPressUsed = 1;
    return;
  }
  const bool swallowed = g_EventTranslator != nullptr && g_EventTranslator->RightPressUsed != 0;
  if (!inside || swallowed || !IsInventoryPageId(controlID) || equipSlotBit != 0 ||
      (gridKind != kGridPlain && gridKind != kGridShopInventory))
    return;
  const uint32_t now = UINow();
  // Covers the branches that do not test the gap themselves; a press that comes too early is
  // dropped silently.
  if (!ItemUseGapPassed(now)) return;
  SGridControlItem* item = GetItemAt(column, row);
  if (DataOf(item) == nullptr) return;
  UseByRightClick(Use{field, player, item, column, row, ItemSlot(item, true), AbilityOf(item, kUseKindAbility),
                      IndexOf(item), now});
}

// Returns 0 when the item lies in the equipment or the other side has no room, and 1 otherwise,
// including when there was no item to move or the item has the lent colour.
int SGridControl::QuickTransfer(int32_t column, int32_t row) {
  KNFieldScene* field = FieldScene();
  SGridControlItem* item = HoverItemAt(column, row);
  if (item == nullptr || item->sprite.color == kLentColour || field == nullptr) return 1;
  const int32_t srcKind = DropKind(equipSlotBit, gridKind);
  if (srcKind == 0) return 0;
  // Kind 1 goes to the storage; the remaining kinds go to the inventory.
  const bool toStorage = srcKind == 1;
  const int32_t destSlot =
      toStorage ? FindFreeSlot(item, field->currentStorageGrid, field->storageGrids, kStoragePages)
                : FindFreeSlot(item, field->currentInventoryGrid, field->inventoryGrids, kInventoryPages);
  if (destSlot < 0) return 0;
  PacketItemMove move;
  move.DestKind = static_cast<uint8_t>(toStorage ? 2 : 1);
  move.DestSlot = static_cast<uint8_t>(destSlot);
  move.SrcKind = static_cast<uint8_t>(srcKind);
  move.SrcSlot = static_cast<uint8_t>(ItemSlot(item, true));
  move.NpcId = g_StorageNpcId;
  SendItemRequestDedup(move);
  // Forgets the hovered item, since it is about to leave the cell under the cursor.
  g_FieldHoverItemIndex = -1;
  return 1;
}

void SGridControl::QuickEquip(int32_t column, int32_t row) {
  KNFieldScene* field = FieldScene();
  KNHuman* player = LocalPlayer();
  if (field == nullptr || player == nullptr) return;
  const bool auctionShown = field->auctionWindow.panel != nullptr && field->auctionWindow.panel->visible != 0;
  if (CtrlHeld() && IsInventoryPageId(controlID) && auctionShown) return;
  SGridControlItem* item = HoverItemAt(column, row);
  if (DataOf(item) == nullptr) return;
  const bool saleMask = player->Slot13Item == kSaleMaskItems[0] || player->Slot13Item == kSaleMaskItems[1];
  // Stands before the Ctrl test, so with Shift and Ctrl both held the sale question wins over the
  // quick equip. The item is kept in g_PendingGridItem for the answer.
  if (gridKind == kGridPlain && saleMask && ShiftHeld() && GridEquipSlot(item->ownerGrid) < 0) {
    g_PendingGridItem = item;
    if (field->shopGrid != nullptr) field->shopGrid->merchantId = 0;
    Ask(FillPattern(StrDef(kSaleEntry), {ItemName(item)}), kSalePurpose, StrDef(kSaleSecondEntry));
    return;
  }
  if (!CtrlHeld() || item->sprite.color == kLentColour) return;
  PacketItemMove move;
  move.NpcId = g_StorageNpcId;
  if (!QuickEquipMove(*item, *player, move)) return;
  // A move from an equipment slot onto itself would change nothing, so no request is sent.
  if (move.SrcKind == 0 && move.SrcSlot == move.DestSlot && move.DestKind == 0) return;
  SendItemRequestDedup(move);
  g_FieldHoverItemIndex = -1;
}
