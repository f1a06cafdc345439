// The OK of the scene's one question box: each purpose code the field's actions leave in
// the box sends its request (with the box's extra value) or starts its local action.
#include <cstring>

#include "game/characters/KNHuman.h"
#include "game/characters/combat/PacketAttack.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/data/SkillRules.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/scene/FieldRequests.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/GridActionSupport.h"
#include "game/ui/grids/ItemGridRules.h"
#include "game/ui/grids/ItemRequests.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/windows/options/OptionGlobals.h"

using namespace gridaction;

namespace {

constexpr uint16_t kPointSpendType = 0x277, kNpcServiceType = 0x28C, kCityClaimType = 0x28E;
constexpr uint16_t kNpcActionBType = 0x28F, kAreaActionType = 0x290, kStoreBuyType = 0x2BD;
constexpr uint16_t kConfirmedSkillType = 0x2D4, kItemOnItemType = 0x2E4, kTrashCleanupType = 0x2E6;
constexpr uint16_t kPartyLeaveType = 0x37E, kTradeType = 0x383, kMenuActionType = 0x39F;
constexpr uint16_t kItemGroupAType = 0x3A6, kItemGroupBType = 0x3C0;
constexpr uint16_t kGuildActionAType = 0xE0E, kGuildActionBType = 0xE12;
// The trade partner fills the last two bytes of its record (154 + 2 = 156), and the eight slot
// bytes end the item group record (76 + 8 = 84).
constexpr int kItemGroupSize = 84, kItemGroupSlots = 76, kTradeSize = 156, kTradePartner = 154;
constexpr int kStoreBuySound = 336, kMissingItemEntry = 274, kNoRoomEntry = 1, kOutOfViewEntry = 37;
constexpr int kNoAreaEntry = 38;
constexpr uint8_t kAreaActionBit = 0x10;
constexpr int32_t kConfirmedSkill = 83;
constexpr uint32_t kSkillGuardMs = 1000, kNoticeMs = 2000;

// The box has one extra value, so two 16-bit numbers share it: 0x00030002 gives High 3 and Low 2.
int16_t High(int32_t v) { return static_cast<int16_t>(static_cast<uint32_t>(v) >> 16); }
int16_t Low(int32_t v) { return static_cast<int16_t>(v & 0xFFFF); }

// A record of `size` bytes with i32 values at +12 and +16 (0 where not given).
void SendValues(uint16_t type, int size, int32_t at12, int32_t at16 = 0) {
  // The buffer sets the limit: size may be at most 24. With size 12 neither value is sent, and
  // with 16 only the first.
  uint8_t bytes[24] = {};
  WriteU32(bytes + 12, static_cast<uint32_t>(at12));
  if (size >= 20) WriteU32(bytes + 16, static_cast<uint32_t>(at16));
  SendOwnRecord(bytes, size, type);
}

// The store tabs 6193..6196: the size kind and the free block it needs.
struct StoreSize {
  int32_t kind, columns, rows;
};
// Indexed by the purpose code minus 6193.
constexpr StoreSize kStoreSizes[4] = {{1, 2, 4}, {2, 2, 3}, {3, 1, 1}, {4, 2, 4}};

bool AnySlotSet(const uint8_t* record) {
  // 255 marks a slot byte as empty, so one other value among the eight is enough.
  for (int i = 0; i < 8; ++i)
    if (record[kItemGroupSlots + i] != 255) return true;
  return false;
}

bool HasItem(const uint8_t* record, int offset) {
  return ReadU16(record + offset) != 0;
}

}  // namespace

// Returns 1 whatever happens, also for a purpose it does not know or a missing box. The handlers
// called from here may rely on QuestionBox being set.
int KNFieldScene::OnConfirmDialog(uint32_t now) {
  if (QuestionBox == nullptr) return 1;
  const int32_t purpose = QuestionBox->GetContext(), extra = QuestionBox->TargetId;
  switch (purpose) {
    case 4: {
      uint8_t bytes[20] = {};
      // The two halves of the extra value follow the leading 2, at +14 and +16.
      WriteU16(bytes + 12, 2);
      WriteU16(bytes + 14, static_cast<uint16_t>(High(extra)));
      WriteU16(bytes + 16, static_cast<uint16_t>(Low(extra)));
      SendOwnRecord(bytes, 20, kPointSpendType);
      break;
    }
    case 10: case 15: case 58: case 233: case 1742: SendNpcAction(extra, 1); break;
    case 13: case 88: case 271: SendNpcAction(extra, 0); break;
    case 51:
      SendNpcAction(extra, 0);
      // Sends the same request as the cases above, and also stamps the NPC click time.
      lastNpcClickTime = now;
      break;
    case 60: SendValues(kNpcActionBType, 20, npcInteractionValue); break;
    case 861: SendValues(kCityClaimType, 16, npcInteractionValue); break;
    case 11:
      // Flag 0 and its stamp arm a delayed step. The quit record carries 2 here, where the
      // teleport key sends 1.
      actionStamp3 = now;
      delayedSendState[0] = 1;
      SendOwnValueRecord(kPacketQuit, kPacketQuitSize, 2);
      break;
    case 16: ConfirmAreaAction(now); break;
    case 38: UseConfirmedItem(High(extra), Low(extra)); break;
    case 84: CastConfirmedSkill(now); break;
    case 99:
      // Nothing is sent for this purpose or for 228: each only sets a flag and the time it was
      // set.
      delayedFlag = 1;
      actionStamp5 = now;
      break;
    case 228:
      delayedSendState[2] = 1;
      actionStamp6 = now;
      break;
    case 601: AcceptTrade(extra); break;
    case 740: SendItemOnItem(); break;
    case 741:
      // Twelve bytes leave no room for a value, so the request is its type alone.
      if (Player != nullptr) SendValues(kTrashCleanupType, 12, 0);
      break;
    case 816:
      SendValues(kNpcServiceType, 16, extra);
      contextMenu.CloseFrom(0);
      break;
    case 817: case 862: {
      // Without an object manager the guild goes out as 0. Both purposes share one layout, guild
      // at +12 and extra at +16, and differ in the type.
      const int32_t guild = g_ObjectManager != nullptr ? g_ObjectManager->OwnCharacter.GuildId : 0;
      SendValues(purpose == 817 ? kGuildActionAType : kGuildActionBType, 20, guild, extra);
      contextMenu.CloseFrom(0);
      break;
    }
    case 818: contextMenu.CloseFrom(0); break;
    case 883: UsePromptedItem(High(extra), Low(extra)); break;
    case 890: ConfirmSale(); break;
    case 927:
      SendValues(kMenuActionType, 20, extra, 4);
      menuTargetId = 0;
      break;
    // The four codes give tabs 0 to 3, which BuyFromStore uses as an index unchecked; another code
    // here needs another row in kStoreSizes.
    case 6193: case 6194: case 6195: case 6196: BuyFromStore(purpose - 6193, extra); break;
    case 6434: SendItemGroupB(); break;
    case 50001: SendValues(kPartyLeaveType, 16, extra); break;
    case 65859: SendItemGroupA(); break;
    case 81923: itemMix.SendMix(NoticePanel, inventoryGrids, statusGold); break;
    case 86019: ShowMissionWindow(false); break;
    default: break;
  }
  return 1;
}

// Asks for the area action if the ground under the player allows it, else shows a notice.
// areaActionSent records which of the two happened, and the walk time is stamped in both cases.
void KNFieldScene::ConfirmAreaAction(uint32_t now) {
  lastWalkTime = now;
  KNHuman* p = Player;
  // Without a player the attribute is 0, which leads to the notice.
  const uint8_t attribute = p != nullptr ? GetWorldAttribute(static_cast<int>(p->x), static_cast<int>(p->z)) : 0;
  // Only this one bit counts: 0x30 passes and 0x20 does not.
  if ((attribute & kAreaActionBit) != 0) {
    uint8_t bytes[16] = {};
    SendOwnRecord(bytes, 16, kAreaActionType);
    areaActionTime = now;
    areaActionSent = 1;
  } else {
    ShowNoticeBar(StrDef(kNoAreaEntry), kNoticeMs);
    areaActionSent = 0;
  }
  if (g_FocusEditOnly == 1 && ControlContainer != nullptr && control65671 != nullptr)
    ControlContainer->SetFocus(control65671);
  QuestionBox->SetVisible(0);
}

// The item of the current page at (column, row) the box asked about, used as it is.
void KNFieldScene::UsePromptedItem(int32_t column, int32_t row) {
  // Looked up again by its cell, because the box carries only column and row; an empty cell ends
  // the use quietly.
  SGridControlItem* item = currentInventoryGrid != nullptr ? currentInventoryGrid->GetItemByOrigin(column, row) : nullptr;
  if (item == nullptr || DataOf(item) == nullptr) return;
  UseItemFromGrid(item, AbilityOf(item, 38), IndexOf(item), column, row);
}

// Skill 83 cast at the player's cell once its mana is there, then the confirmation the
// skill waited for.
void KNFieldScene::CastConfirmedSkill(uint32_t now) {
  if (Player == nullptr || g_ObjectManager == nullptr) return;
  // A zero time means no attack yet. Otherwise a second must have passed since the last one,
  // whichever skill it was.
  if (lastAttackTime != 0 && now - lastAttackTime < kSkillGuardMs) return;
  const CharacterRecord& me = g_ObjectManager->OwnCharacter;
  // Mana equal to the cost is enough. Returning here leaves the pending confirmation in place, so
  // the question can be confirmed again later.
  if (ComputeSkillManaCost(kConfirmedSkill, me.Byte811, SkillManaLevel(kConfirmedSkill, me)) > me.Status.Mp) {
    WarnInChat(30);
    return;
  }
  const auto x = static_cast<int32_t>(Player->x), z = static_cast<int32_t>(Player->z);
  PacketAttack attack = SelfCastAttack(kPacketAttackSingle, OwnObjectId(), x, z, kConfirmedSkill);
  attack.AttackerId = OwnObjectId();
  attack.Motion = -1;
  attack.ProjectileKind = 0;
  attack.AttackerMp = -1;
  uint8_t bytes[kAttackRecordSize] = {};
  EncodeAttack(attack, bytes);
  // The buffer has room for the full attack record, but only the single-target length is sent, so
  // the size at the front is set to that length.
  WriteU16(bytes, kAttackSingleSize);
  SendPacketThrottled(bytes, kAttackSingleSize);
  lastAttackTime = skill83Time = now;
  // Goes out after the attack itself. Bytes 12 and 13 stay zero; the two pending values sit at +14
  // and +16.
  uint8_t confirm[20] = {};
  WriteU16(confirm + 14, static_cast<uint16_t>(pendingConfirmA));
  WriteU16(confirm + 16, static_cast<uint16_t>(pendingConfirmB));
  SendOwnRecord(confirm, 20, kConfirmedSkillType);
  // Reset to -1 so that the values of this confirmation are not kept for the next one.
  pendingConfirmA = pendingConfirmB = -1;
}

// The trade the other player asked for: the whole trade record goes back with the partner
// set, and the window opens with both names while the partner is in view.
void KNFieldScene::AcceptTrade(int32_t extra) {
  if (g_ObjectManager == nullptr) return;
  uint8_t* trade = g_ObjectManager->TradeBuffer;
  const auto partner = static_cast<uint16_t>(Low(extra));
  // Written into the shared trade buffer itself, not just the copy that is sent, so the partner
  // stays known to whatever reads the buffer later.
  WriteU16(trade + kTradePartner, partner);
  uint8_t bytes[kTradeSize];
  std::memcpy(bytes, trade, kTradeSize);
  SendOwnRecord(bytes, kTradeSize, kTradeType);
  // The answer has already gone out; from here on it is only about the window. One that is open
  // keeps its labels.
  if (tradeWindow == nullptr || tradeWindow->visible != 0) return;
  auto* other = dynamic_cast<KNHuman*>(g_ObjectManager->FindNodeInGroup2(partner));
  if (other == nullptr || Player == nullptr) {
    ShowNoticeBar(StrDef(kOutOfViewEntry), kNoticeMs);
    return;
  }
  if (auto* own = dynamic_cast<SText*>(FindLayoutControl(618))) own->SetText(TradeLabel(Player->Name));
  if (auto* theirs = dynamic_cast<SText*>(FindLayoutControl(602))) theirs->SetText(TradeLabel(other->Name));
  ShowTradeWindow(true);
}

std::string KNFieldScene::TradeLabel(const char* name) {
  // Reads at most 16 bytes, so a name that fills its field without a terminator is still handled.
  // The name "Abc" gives "[Abc]:3".
  const size_t length = strnlen(name, 16);
  std::string label = "[";
  label.append(name, length);
  label += "]:";
  label += std::to_string(length);
  return label;
}

// The carried item put on another: it leaves its grid and the server hears its slot.
void KNFieldScene::SendItemOnItem() {
  SGridControlItem* item = g_PendingGridItem;
  SGridControl* grid = item != nullptr ? item->ownerGrid : nullptr;
  // Items in locked or storage grids are refused, and so is an item that lies in no grid.
  if (grid == nullptr || grid->gridKind == kGridLocked || grid->gridKind == kGridStorage) return;
  // Slot and index are read while the item still exists, since the request is sent after the
  // delete.
  const int32_t slot = CellSlot(grid, item->column, item->row, true);
  const int32_t index = IndexOf(item);
  grid->RemoveItemByOrigin(item->column, item->row);
  // The pending pointer and the cursor both have to forget the item before it is deleted.
  g_PendingGridItem = nullptr;
  ReleaseFromCursor(item);
  delete item;
  SendValues(kItemOnItemType, 20, slot, index);
}

// The item the shop's question asked about, sold to the shop's merchant.
void KNFieldScene::ConfirmSale() {
  SGridControlItem* item = g_PendingGridItem;
  SGridControl* from = item != nullptr ? item->ownerGrid : nullptr;
  if (currentInventoryGrid == nullptr || shopGrid == nullptr || from == nullptr) return;
  // Source kinds are numbered as for item uses: 0 equipment, 2 storage, 1 inventory.
  const int32_t kind = GridEquipSlot(from) >= 0 ? 0 : from->gridKind == kGridStorage ? 2 : 1;
  SendSellItem(static_cast<uint16_t>(shopGrid->merchantId), static_cast<uint16_t>(kind),
               static_cast<uint16_t>(CellSlot(from, item->column, item->row, true)));
  // The item stays in its grid here; only the pending reference is dropped, so a second OK finds
  // nothing to sell.
  g_PendingGridItem = nullptr;
}

// The store tab's goods go to the first inventory page with a free block of their size.
void KNFieldScene::BuyFromStore(int tab, int32_t extra) {
  // Tab 1, for instance, is kind 2 and needs a free block two columns wide and three rows high.
  const StoreSize& size = kStoreSizes[tab];
  for (SGridControl* page : inventoryGrids) {
    const CellPosition cell = page != nullptr ? page->FindFreeArea(size.columns, size.rows) : CellPosition{};
    // A negative column means no free block, so the next page is tried. The warning below appears
    // only after all pages have failed.
    if (cell.column < 0) continue;
    uint8_t bytes[24] = {};
    WriteU16(bytes + 12, static_cast<uint16_t>(Low(extra)));
    WriteU16(bytes + 14, static_cast<uint16_t>(size.kind));
    // The cell is numbered five to a row: column 3 of row 1 gives 3 + 1 * 5 = 8.
    WriteU16(bytes + 16, static_cast<uint16_t>(cell.column + cell.row * 5));
    SendOwnRecord(bytes, 24, kStoreBuyType);
    PlaySoundIndex(kStoreBuySound);
    return;
  }
  WarnInChat(kNoRoomEntry);
}

// The prepared item groups: A needs its six items when the NPC asked for all of them; B
// needs its two; neither goes out with every slot empty.
void KNFieldScene::SendItemGroupA() {
  if (g_ObjectManager == nullptr) return;
  uint8_t* record = g_ObjectManager->FixedMessages[0];
  // The six items lie 8 bytes apart from +12, so the last is at 12 + 40 = 52. Without the flag,
  // gaps are allowed and only the slot check below applies.
  if (g_ItemGroupNeedsAll == 1)
    for (int i = 0; i < 6; ++i)
      if (!HasItem(record, 12 + 8 * i)) {
        ShowNoticeBar(StrDef(kMissingItemEntry), kNoticeMs);
        return;
      }
  // Returns without a notice when all eight slot bytes are 255.
  if (!AnySlotSet(record)) return;
  SendOwnRecord(record, kItemGroupSize, kItemGroupAType);
}

void KNFieldScene::SendItemGroupB() {
  if (g_ObjectManager == nullptr) return;
  uint8_t* record = g_ObjectManager->FixedMessages[1];
  // Both items are required here, whatever g_ItemGroupNeedsAll says, and their absence is reported
  // before the slots are looked at.
  if (!HasItem(record, 12) || !HasItem(record, 20)) {
    ShowNoticeBar(StrDef(kMissingItemEntry), kNoticeMs);
    return;
  }
  if (!AnySlotSet(record)) return;
  SendOwnRecord(record, kItemGroupSize, kItemGroupBType);
}
