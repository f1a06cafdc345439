// The field's large windows: the inventory, character, skill and skill-master toggles, the
// NPC shop, the storage and the player trade. Each operation shows and hides its windows,
// puts them at their places, gives the inventory and equipment grids their interaction
// mode and ends with the window sound.
#include <cstring>

#include "game/core/TimerManager.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/hud/FieldWindowPlaces.h"
#include "game/field/scene/FieldRequests.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SText.h"
#include "game/ui/controls/SWindowPanel.h"
#include "game/ui/grids/GridRules.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/ui/layout/UILayout.h"
#include "game/ui/touch/TouchHud.h"

using namespace fieldwindows;

namespace {

constexpr uint32_t kOwnConfirm = 617, kPartnerConfirm = 601;
constexpr uint32_t kCharacterCheck = 65790, kInventoryCheck = 65791;
constexpr uint32_t kOwnGoldText = 619, kPartnerGoldText = 603;
// The trade buffer's tail: three i32, a u16 and a u8 that mean "nothing offered" at -1.
constexpr int kTradeTailOffset = 132, kTradeTailSize = 15;
// These two offsets are into TradeBuffer, while CloseTrade applies the tail offset above to
// TradeMessage.
constexpr int kTradeConfirmByte = 152, kTradeConfirmCounter = 154;

// Gives 0 while there is no timer manager.
uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

void SetShown(SControl* window, bool shown) {
  if (window != nullptr) window->SetVisible(shown ? 1 : 0);
}

}  // namespace

namespace fieldwindows {

// Looks at the control's own flag only, not at its parents', and counts a missing control as not
// shown.
bool Shown(const SControl* control) { return control != nullptr && control->visible != 0; }

void PlaceWindow(SControl* window, float x, float y) { SetPanelPosScaled(window, x, y); }

void ReleaseCursor() {
  if (g_SCursor != nullptr) g_SCursor->TakeCarried();
}

// The grid gives the item up and it is deleted here, so callers must not keep a pointer to it.
void DestroyItemAt(SGridControl* grid, int32_t column, int32_t row) {
  if (grid == nullptr) return;
  // Deleting an item also drops the cursor's reference to it.
  delete grid->RemoveItemAt(column, row);
}

// Fills bytes 4 to 7 only: the type, then the low 16 bits of the own object id, so 70000 would be
// written as 4464. Without an object manager the id is 0. The other bytes are the caller's to set.
void WriteRequestHeader(uint8_t* request, uint16_t type) {
  WriteU16(request + 4, type);
  WriteU16(request + 6, static_cast<uint16_t>(g_ObjectManager != nullptr ? g_ObjectManager->OwnObjectId : 0));
}

}  // namespace fieldwindows

// Works on the equipment grids, not the inventory pages, which SetPageGridMode handles. False
// locks every equipment grid; true makes them plain except the one that stays locked.
void KNFieldScene::SetInventoryGridMode(bool normal) {
  for (int i = 0; i < kEquipmentGridCount; ++i) {
    SGridControl* grid = equipmentGrids[i];
    if (grid == nullptr) continue;
    // Grid 65547 (the fifteenth) never takes a drop of its own.
    grid->gridKind = normal && i != kLockedEquipmentGrid ? kGridPlain : kGridLocked;
  }
}

void KNFieldScene::SetPageGridMode(int32_t mode) {
  for (SGridControl* page : inventoryGrids)
    if (page != nullptr) page->gridKind = mode;
}

void KNFieldScene::ToggleInventoryWindow() {
  g_FieldHoverItemIndex = -1;
  SControl* target = Control(kItemTargetWindow);
  // With the item target window up, the inventory is marked hidden first, so the test below comes
  // out as "open": one press puts the target window away and leaves the inventory showing. While
  // the reel is busy the target window stays.
  if (Shown(target)) {
    if (inventoryWindow != nullptr) inventoryWindow->visible = 0;
    if (characterWindow != nullptr) characterWindow->visible = 0;
    if (!IsReelBusy(reelPanelB)) {
      if (Shown(textInputBox)) CloseTextInputBox();
      target->SetVisible(0);
      ReserveRightWidth(0);
    }
  }
  // Decided once, before the closing steps. ShowShopWindow(false) hides the inventory itself, so a
  // test made after it would find the window closed and open it again.
  const bool open = !Shown(inventoryWindow);
  if (!open) {
    ResetNpcItemRequestA();
    ResetNpcItemRequestB();
    ResetItemMixRequest();
    SetShown(itemMix.panel, false);
    ResetMissionRequest();
    SetShown(mission.panel, false);
    ShowShopWindow(false);
    for (SControl* window : {storageWindow, Control(kNpcItemWindowA), Control(kNpcItemWindowB), Control(kGoodsWindow)})
      SetShown(window, false);
    SetPageGridMode(kGridPlain);
    SetInventoryGridMode(true);
    SetShown(textInputBox, false);
    // Tested first because CloseTrade clears the offers and the trade message even when no trade
    // window is open.
    if (Shown(tradeWindow)) ShowTradeWindow(false);
    ReleaseCursor();
  }
  SetShown(inventoryWindow, open);
  SetShown(trashClearButton, open);
  PlaySoundIndex(kWindowSound);
}

void KNFieldScene::ToggleCharacterWindow() {
  g_FieldHoverItemIndex = -1;
  // The touch HUD's status window stands in for the character window while the HUD is up.
  SControl* window = touchHud != nullptr ? touchHud->statusWindow : characterWindow;
  if (window != nullptr) window->SetVisible(window->visible != 0 ? 0 : 1);
  PlaySoundIndex(kWindowSound);
}

// Closing the skill window also closes the shop, storage, goods, item target and skill shop
// windows and releases the cursor; opening it leaves all of these but storage alone.
void KNFieldScene::ToggleSkillWindow() {
  g_FieldHoverItemIndex = -1;
  const bool open = !Shown(skillWindow);
  SetShown(skillWindow, open);
  if (open) {
    PlaceWindow(skillWindow, kSkillWindowX, kWindowY);
  } else {
    for (SControl* window : {shopWindow, storageWindow, Control(kGoodsWindow), Control(kItemTargetWindow),
                             skillShopWindow, Control(kOverlayPanel)})
      SetShown(window, false);
    ReleaseCursor();
  }
  PlaySoundIndex(kWindowSound);
  // Matters when the skill window opens, since the closing branch has already hidden storage.
  if (Shown(storageWindow)) storageWindow->SetVisible(0);
}

void KNFieldScene::ToggleSkillShopWindow() {
  g_FieldHoverItemIndex = -1;
  const bool open = !Shown(skillShopWindow);
  SetShown(skillWindow, open);
  if (open) {
    SetShown(Control(kSystemMenu), false);
    SetShown(storageWindow, false);
    // The trade is ended through ShowTradeWindow instead of just being hidden, so the offers are
    // cleared and the server receives the cancel.
    if (Shown(tradeWindow)) ShowTradeWindow(false);
    for (SControl* window : {inventoryWindow, characterWindow, shopWindow}) SetShown(window, false);
    SetShown(skillShopWindow, true);
    SetShown(skillWindow, true);
    SetShown(Control(kGoodsWindow), false);
    SetShown(Control(kItemTargetWindow), false);
    PlaceWindow(skillWindow, kSkillWindowX, kWindowY);
  }
  PlaySoundIndex(kWindowSound);
}

void KNFieldScene::ShowShopWindow(bool show) {
  g_FieldHoverItemIndex = -1;
  if (show) {
    ReleaseCursor();
    SetShown(characterWindow, false);
    SetShown(storageWindow, false);
    // Must come before the grid modes and the inventory are set: closing a trade turns the pages
    // plain, unlocks the equipment grids and hides the inventory, which would undo the shop's own
    // settings.
    if (Shown(tradeWindow)) ShowTradeWindow(false);
    SetPageGridMode(kGridShopInventory);
    SetInventoryGridMode(false);
    SetShown(skillWindow, false);
  } else {
    // Closing puts back what opening changed in the grids and forgets which shop was open. Other
    // operations call this for that reset, not just to hide the window.
    SetPageGridMode(kGridPlain);
    SetInventoryGridMode(true);
    if (g_ObjectManager != nullptr) g_ObjectManager->SpecialShopFlag = 0;
    shopKind = 0;
  }
  SetShown(shopWindow, show);
  PlaceWindow(shopWindow, kShopWindowX, kWindowY);
  if (show) PlaceWindow(inventoryWindow, kInventoryX, kWindowY);
  // The inventory follows the shop both ways, so closing the shop closes it as well.
  SetShown(inventoryWindow, show);
  RefreshStatusDisplay(0);
  PlaySoundIndex(kWindowSound);
}

// A request to show that comes while the item target window is up takes the same path as a request
// to close. Grid modes are not changed here.
void KNFieldScene::ShowStorageWindow(bool show) {
  // Storage stays shut while an item is being applied to another.
  const bool open = show && !Shown(Control(kItemTargetWindow));
  g_FieldHoverItemIndex = -1;
  SetShown(storageWindow, open);
  SetShown(storageWindow2, open);
  if (open) {
    PlaceWindow(inventoryWindow, kInventoryX, kWindowY);
    PlaceWindow(storageWindow, kStorageWindowX, kWindowY);
    PlaceWindow(storageWindow2, kStorageWindowX, kWindowY);
  }
  SetShown(inventoryWindow, open);
  // The second storage panel is the shop window's control: closing storage shows it again.
  SetShown(skillWindow, !open);
  SetShown(shopWindow, !open);
  PlaySoundIndex(kWindowSound);
}

void KNFieldScene::ShowTradeWindow(bool show) {
  g_FieldHoverItemIndex = -1;
  auto* ownGold = As<SText>(kOwnGoldText);
  auto* partnerGold = As<SText>(kPartnerGoldText);
  for (SText* text : {ownGold, partnerGold})
    if (text != nullptr) text->alignment = 1;
  if (show) {
    ReleaseCursor();
    for (SControl* window : {Control(kItemTargetWindow), Control(kSystemMenu), characterWindow, storageWindow})
      SetShown(window, false);
    SetShown(tradeWindow, true);
    SetShown(inventoryWindow, true);
    // The shop is hidden directly; ShowShopWindow(false) at this point would hide the inventory
    // again, just after it was shown for the trade.
    for (SControl* window : {skillWindow, skillShopWindow, shopWindow, Control(kGoodsWindow)}) SetShown(window, false);
    for (uint32_t id : {kInventoryCheck, kCharacterCheck})
      if (auto* button = As<SButton>(id)) button->SetSelected(0);
    SetShown(skillWindow, false);
    PlaySoundIndex(kWindowSound);
    SetPageGridMode(kGridTrade);
    SetInventoryGridMode(false);
    // CloseTrade zeroes the whole message, header included, so the type and the own id are written
    // afresh each time a trade opens.
    if (g_ObjectManager != nullptr) WriteRequestHeader(g_ObjectManager->TradeMessage, kTradeMessageType);
    return;
  }
  CloseTrade(ownGold, partnerGold);
}

// Closing the trade clears both offers whether or not the window was open; only a visible
// window tells the server the trade is cancelled.
void KNFieldScene::CloseTrade(SText* ownGold, SText* partnerGold) {
  // Read before the windows are hidden below; afterwards it would always be false and no cancel
  // would be sent.
  const bool cancel = Shown(tradeWindow);
  for (SGridControl* page : inventoryGrids)
    if (page != nullptr) ClearReservations(*page);
  for (SText* text : {ownGold, partnerGold})
    if (text != nullptr) text->SetText("         0");
  for (SControl* window : {tradeWindow, inventoryWindow, textInputBox}) SetShown(window, false);
  PlaySoundIndex(kWindowSound);
  if (g_ObjectManager != nullptr && ReadU16(g_ObjectManager->TradeBuffer + kTradeConfirmCounter) > 0) {
    WriteU16(g_ObjectManager->TradeBuffer + kTradeConfirmCounter, 0);
    g_ObjectManager->TradeBuffer[kTradeConfirmByte] = 0;
  }
  tradeState = Now();
  if (cancel) {
    // The cancel carries no data of its own: the record is just a zeroed header.
    uint8_t record[kPacketHeaderSize] = {};
    SendOwnRecord(record, kPacketHeaderSize, PacketType::TradeCancel);
  }
  if (g_ObjectManager != nullptr) {
    uint8_t* message = g_ObjectManager->TradeMessage;
    // The whole message is zeroed first and the tail filled after, or the zeros would wipe it. The
    // tail covers bytes 132 to 146: i32 values at 132, 136 and 140, the u16 at 144 and the u8 at
    // 146, and all bits set reads as -1 in each. The size is taken from the member because the
    // local pointer's would be that of a pointer.
    std::memset(message, 0, sizeof g_ObjectManager->TradeMessage);
    std::memset(message + kTradeTailOffset, 0xFF, kTradeTailSize);
  }
  SetPageGridMode(kGridPlain);
  SetInventoryGridMode(true);
  // Offer grids have consecutive ids on each side, and the item in the first cell of each is
  // destroyed.
  for (uint32_t k = 0; k < kTradeOfferGrids; ++k) {
    DestroyItemAt(As<SGridControl>(kOwnOfferGrid + k), 0, 0);
    DestroyItemAt(As<SGridControl>(kPartnerOfferGrid + k), 0, 0);
  }
  for (uint32_t id : {kOwnConfirm, kPartnerConfirm})
    if (auto* button = As<SButton>(id)) button->ShowSelected(0);
  tradeState = Now();
  if (Shown(inventoryWindow)) ToggleInventoryWindow();
}
