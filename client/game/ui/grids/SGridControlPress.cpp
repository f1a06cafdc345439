// A left press with an empty cursor: buying at the NPC shop, asking to learn a skill at
// the skill shop, casting the two toggle skills from their grid; Shift splits a stack and
// Ctrl with a right press offers an item to the auction.
#include <cstring>

#include "game/characters/KNHuman.h"
#include "game/characters/combat/PacketAttack.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/SkillRules.h"
#include "game/core/data/TextLines.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/grids/GridActionSupport.h"
#include "game/ui/grids/ItemGridRules.h"
#include "game/ui/grids/ItemRequests.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SText.h"

using namespace gridaction;

namespace {

constexpr int32_t kSpecialCellColumn = 4, kSpecialCellRow = 7;
constexpr int32_t kSpecialCellItem = 4998, kTextPurchaseItem = 4147;
constexpr uint16_t kTextPurchaseType = 0x3CE;
constexpr int kNoRoomEntry = 1, kLearnEntry = 47, kSplitEntry = 408;
constexpr int32_t kLearnPurpose = 4, kSplitPurpose = 12;
constexpr uint32_t kToggleSkillGrid = 65598;
constexpr uint32_t kSplitLabel = 65888, kSplitLine = 65889, kSplitBox = 65885;
constexpr uint32_t kSplitColour = 0xFFFF00FF;
constexpr int32_t kLastPageSlot = 59;

// Object ids travel as 16 bits in the requests, so the upper half is cut off; without an object
// manager the id is 0.
uint16_t OwnId() {
  return g_ObjectManager != nullptr ? static_cast<uint16_t>(g_ObjectManager->OwnObjectId) : 0;
}

// The cell at (4, 7) of the shop: the special store, or a click on the shop's NPC.
void PressSpecialCell(KNFieldScene& field, SGridControlItem* item) {
  // The cell's item decides which record goes out. For item 4998 nothing else changes, while the
  // ordinary click also notes the merchant on the shop grid and stamps the time.
  const uint32_t npc = static_cast<uint32_t>(g_ClickedNpcId) & 0xFFFF;
  if (IndexOf(item) == kSpecialCellItem) {
    SendOwnValueRecord(kPacketShopSpecialCell, kPacketShopSpecialCellSize, npc);
    return;
  }
  SendOwnValueRecord(kPacketClickObject, kPacketClickObjectSize, npc);
  if (field.shopGrid != nullptr) field.shopGrid->merchantId = static_cast<int32_t>(npc);
  field.shopCellTime = UINow();
}

// The text-purchase item waits for its window; the shop closes while it is filled in.
void KeepTextPurchase(KNFieldScene& field, const uint8_t* request) {
  // The copy length is that of the field's buffer, so the request passed in must be at least that
  // long. The type at offset 4 is then replaced, leaving the rest of the purchase as Buy encoded
  // it.
  std::memcpy(field.pendingTextPurchase, request, sizeof field.pendingTextPurchase);
  WriteU16(field.pendingTextPurchase + 4, kTextPurchaseType);
  // Without the window the request stays stored and the shop stays open.
  if (field.textPurchaseWindow == nullptr) return;
  if (field.shopWindow != nullptr && field.shopWindow->visible != 0) field.ShowShopWindow(false);
  if (field.TooltipPanel != nullptr) field.TooltipPanel->SetVisible(0);
  field.textPurchaseWindow->SetVisible(1);
  for (SEditableText* line : field.textPurchaseLines)
    if (line != nullptr) line->SetEditText("");
  if (SControlContainer* container = CurrentContainer(); container != nullptr && field.textPurchaseLines[0] != nullptr)
    container->SetFocus(field.textPurchaseLines[0]);
}

void Buy(KNFieldScene& field, SGridControlItem* item, int32_t column, int32_t row) {
  // The target slot is part of the request, so room is looked for first; a negative result ends in
  // a chat warning and nothing is sent.
  const int32_t destSlot = FindFreeSlot(item, field.currentInventoryGrid, field.inventoryGrids, kInventoryPages);
  if (destSlot < 0) {
    WarnInChat(kNoRoomEntry);
    return;
  }
  // With a player's own shop open the seller is the player, not the NPC clicked last.
  const uint16_t npc = field.ownShopOpen != 0 ? OwnId() : static_cast<uint16_t>(g_ClickedNpcId);
  uint8_t request[kPacketBuyItemSize];
  // Shop cells are numbered along rows of five, so column 3 of row 2 is cell 13, which ShopSlotOf
  // then turns into the slot to send.
  EncodeBuyItem(npc, static_cast<uint16_t>(ShopSlotOf(row * 5 + column)), static_cast<uint16_t>(destSlot), OwnId(),
                request);
  // The text purchase is held back in the field; other items are sent at once.
  if (IndexOf(item) == kTextPurchaseItem) KeepTextPurchase(field, request);
  else SendPacketThrottled(request, kPacketBuyItemSize);
}

// The toggle skills 103 and 104 cast from their own grid, at the aimed cell when one is.
void CastToggleSkill(KNFieldScene& field, SGridControlItem* item) {
  const int32_t index = IndexOf(item);
  if (!IsSkillIcon(index)) return;
  const int32_t skill = SkillOfIcon(index);
  KNHuman* player = field.Player;
  if ((skill != 103 && skill != 104) || !CanUseSkill(skill) || player == nullptr) return;
  const uint32_t now = UINow();
  int32_t x = static_cast<int32_t>(player->x), z = static_cast<int32_t>(player->z);
  // Both values at zero mean no aimed cell, and the cast falls back to the player's position cut
  // to whole numbers. One value other than zero is enough to use the pair.
  if (field.skillCastState[3] != 0 || field.skillCastState[4] != 0) x = field.skillCastState[3], z = field.skillCastState[4];
  CastFromGrid(skill, kPacketAttackSingle, x, z);
  field.lastAttackTime = now;
  // The use time is stored before the icons are refreshed, so the refresh already sees this cast.
  field.skillLastUseTime[skill] = now;
  field.RefreshToggleSkillIcons();
}

}  // namespace

void SGridControl::OnCellPress(int32_t column, int32_t row) {
  KNFieldScene* field = FieldScene();
  SGridControlItem* item = GetItemAt(column, row);
  if (item == nullptr) return;
  if (gridKind == kGridShop && field != nullptr) {
    // The special cell is tested before buying, so a press there never becomes a purchase of the
    // item shown in it.
    if (column == kSpecialCellColumn && row == kSpecialCellRow) PressSpecialCell(*field, item);
    else Buy(*field, item, column, row);
  } else if (gridKind == kGridSkillShop) {
    const int32_t npc = g_ClickedNpcId & 0xFFFF;
    // The question carries both numbers in one value, item index in the upper half and NPC id in
    // the lower: item 5001 and NPC 37 give 327745573. The mask above keeps the id from spilling
    // into the index.
    Ask(FillPattern(StrDef(kLearnEntry), {ItemName(item)}), kLearnPurpose, nullptr, IndexOf(item) * 65536 + npc);
  }
  // This tests the control id, not the kind, so it is checked whatever branch ran above.
  if (controlID == kToggleSkillGrid && field != nullptr) CastToggleSkill(*field, item);
}

void SGridControl::BeginStackSplit(int32_t column, int32_t row) {
  KNFieldScene* field = FieldScene();
  SControlContainer* container = CurrentContainer();
  if (field == nullptr || container == nullptr) return;
  SGridControlItem* item = HoverItemAt(column, row);
  // A stack of one can't be divided, so it leaves no pending item and opens no box.
  if (DataOf(item) == nullptr || GetItemAmount(DataOf(item)) <= 1) return;
  g_PendingGridItem = item;
  field->savedGridIndex = CellSlot(this, column, row, true);
  EncodeItemData(*DataOf(item), field->savedGridItem);
  // The old colour is saved before the split colour is painted over it; in the other order it
  // would be lost.
  field->savedGridItemB = static_cast<int32_t>(item->sprite.color);
  item->sprite.color = kSplitColour;
  field->textInputPurpose = kSplitPurpose;
  if (auto* label = dynamic_cast<SText*>(container->FindControl(kSplitLabel))) label->SetText(StrDef(kSplitEntry));
  // Each control is looked up and checked by itself, so a missing one is skipped while the others
  // are still prepared.
  if (auto* line = dynamic_cast<SEditableText*>(container->FindControl(kSplitLine))) {
    container->SetFocus(line);
    line->SetEditText("");
  }
  if (SControl* box = container->FindControl(kSplitBox)) box->SetVisible(1);
}

int SGridControl::OfferToAuction(int32_t column, int32_t row) {
  KNFieldScene* field = FieldScene();
  if (field == nullptr) return 1;
  SGridControlItem* item = GetItemAt(column, row);
  const int32_t slot = CellSlot(this, column, row, true);
  // Requiring an index above 0 also rules out an empty cell, which the later use of the item's
  // data depends on. Slots above 59 lie off the inventory pages.
  if (IndexOf(item) <= 0 || slot > kLastPageSlot) return 1;
  // The sell dialog must be open before the item is handed over; one already open in sell mode is
  // kept as it is.
  if (field->auctionWindow.dialogMode != AuctionWindow::kModeSell) {
    field->auctionWindow.CloseDialog();
    field->auctionWindow.OpenSellDialog(0);
  }
  field->auctionWindow.OnItemDropped(slot, *DataOf(item));
  return 1;
}
