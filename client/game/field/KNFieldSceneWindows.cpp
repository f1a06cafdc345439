// The field scene's window operations the character records call, over the windows the
// layout binds (none are bound yet, so most only switch what exists).
#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/GridRules.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/SGridControl.h"
#include "game/ui/SGridControlItem.h"
#include "game/ui/UIScale.h"

namespace {

constexpr uint32_t kTradeWindow = 576;

// Any non-zero `visible` counts as shown, so a toggle always leaves exactly 0 or 1; an unbound
// window is ignored.
void Toggle(SControl* window) {
  if (window != nullptr) window->SetVisible(window->visible != 0 ? 0 : 1);
}

}  // namespace

void KNFieldScene::ShowShopWindow(bool show) {
  if (shopWindow != nullptr) shopWindow->SetVisible(show ? 1 : 0);
}

void KNFieldScene::CloseTextInputBox() {
  if (textInputBox != nullptr) textInputBox->SetVisible(0);
}

void KNFieldScene::ToggleInventoryWindow() { Toggle(inventoryWindow); }
void KNFieldScene::ToggleCharacterWindow() { Toggle(characterWindow); }
void KNFieldScene::ToggleSkillWindow() { Toggle(skillWindow); }

// Hiding does more than showing: while the 16-bit value at byte 154 of the trade buffer is
// non-zero, it also sends a header-only TradeCancel under the own object id. This happens even
// when no trade window is found.
void KNFieldScene::ShowTradeWindow(bool show) {
  SControl* window = ControlContainer != nullptr ? ControlContainer->FindControl(kTradeWindow) : nullptr;
  if (window != nullptr) window->SetVisible(show ? 1 : 0);
  if (show || g_ObjectManager == nullptr) return;
  uint8_t* trade = g_ObjectManager->TradeBuffer;
  if (ReadU16(trade + 154) == 0) return;
  uint8_t cancel[kPacketHeaderSize] = {};
  PacketHeader header;
  header.Size = kPacketHeaderSize;
  header.Type = PacketType::TradeCancel;
  header.ID = static_cast<uint16_t>(g_ObjectManager->OwnObjectId);
  header.Write(cancel);
  SendPacket(cancel, kPacketHeaderSize);
  // Clearing the value tested above makes a second hide return early, so one trade is not
  // cancelled twice.
  WriteU16(trade + 154, 0);
  trade[152] = 0;
}

void KNFieldScene::ShowItemMixWindow(bool show) {
  if (itemMix.panel != nullptr) itemMix.panel->SetVisible(show ? 1 : 0);
  if (inventoryWindow != nullptr) {
    // Placed only on opening, in scaled pixels: at a scale of 2 the window goes to 1300, 70.
    // Closing leaves it there.
    if (show) inventoryWindow->SetPos(650 * g_UIScale, 35 * g_UIScale);
    inventoryWindow->SetVisible(show ? 1 : 0);
  }
  if (show)
    for (SControl* window : {skillWindow, characterWindow, storageWindow})
      if (window != nullptr) window->SetVisible(0);
  for (SGridControl* page : inventoryGrids) {
    if (page == nullptr) continue;
    page->gridKind = show ? kGridInventoryForMix : kGridPlain;
    if (show) continue;
    // Only items tinted as taken for the mix turn white again; any other tint stays. It runs on
    // closing alone, after the page is back to its plain kind.
    for (SGridControlItem* item : page->items)
      if (item->sprite.color == kMixTakenColour) item->sprite.color = 0xFFFFFFFF;
  }
  if (!show) itemMix.ClearRecipeGrid();
}

void KNFieldScene::ShowMissionWindow(bool show) {
  if (mission.panel != nullptr) mission.panel->SetVisible(show ? 1 : 0);
}
