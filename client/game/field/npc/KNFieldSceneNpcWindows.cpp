// The NPC-side windows beside the inventory (the two NPC item windows, item mixing and
// missions), the resets of their request buffers, the item-target window and the
// text-input box's close. These windows play no sound of their own.
#include <cstring>

#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/hud/FieldWindowPlaces.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/grids/GridRules.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/windows/mixing/CItemMix.h"
#include "game/windows/options/OptionGlobals.h"

using namespace fieldwindows;

namespace {

constexpr int kRequestSize = 84;
constexpr int kRequestTrailA = 76, kRequestTrailB = 80;
constexpr int32_t kNoParkedItem = -1;

void SetShown(SControl* window, bool shown) {
  if (window != nullptr) window->SetVisible(shown ? 1 : 0);
}

// Clears an 84-byte NPC item request, with its header and its two trailing "none" fields.
void ResetRequest(uint8_t* request, uint16_t type) {
  std::memset(request, 0, kRequestSize);
  WriteRequestHeader(request, type);
  std::memset(request + kRequestTrailA, 0xFF, 4);
  std::memset(request + kRequestTrailB, 0xFF, 4);
}

}  // namespace

namespace fieldwindows {

void ClearReservations(SGridControl& page) {
  for (SGridControlItem* item : page.items)
    if (item->sprite.color == kReservedItemColour) item->sprite.color = kFreeItemColour;
}

bool IsReelBusy(const SPanel* reel) {
  const auto* panel = dynamic_cast<const SReelPanel*>(reel);
  return panel != nullptr && (panel->state[0] != 0 || static_cast<uint8_t>(panel->state[1]) == 1);
}

void ReserveRightWidth(int32_t width) {
  if (g_RenderDevice != nullptr) g_RenderDevice->viewInsetWidth = width;
}

}  // namespace fieldwindows

// The shape the four NPC-side windows share: opening closes the skill, character and
// storage windows, opens the inventory beside the window and sets the pages' mode;
// closing closes the inventory and resets the window's request.
void KNFieldScene::ShowNpcSideWindow(SControl* window, bool show, const NpcSideWindow& kind) {
  g_FieldHoverItemIndex = -1;
  if (Shown(textInputBox)) CloseTextInputBox();
  if (!show) {
    if (Shown(inventoryWindow)) ToggleInventoryWindow();
    ReserveRightWidth(0);
    SetShown(window, false);
    (this->*kind.reset)();
    return;
  }
  if (Shown(skillWindow)) ToggleSkillWindow();
  if (Shown(characterWindow)) ToggleCharacterWindow();
  // Storage stays open beside the window.
  if (Shown(storageWindow)) ShowStorageWindow(true);
  if (Shown(storageWindow2)) ShowStorageWindow(true);
  if (!Shown(inventoryWindow)) ToggleInventoryWindow();
  SetShown(window, true);
  if (kind.placesInventory) PlaceWindow(inventoryWindow, kInventoryX, kWindowY);
  ReserveRightWidth(0);
  ReleaseCursor();
  SetPageGridMode(kind.pageMode);
  SetInventoryGridMode(false);
}

void KNFieldScene::ShowNpcItemWindowA(bool show) {
  ShowNpcSideWindow(Control(kNpcItemWindowA), show, {kGridInventoryForA, false, &KNFieldScene::ResetNpcItemRequestA});
}

void KNFieldScene::ShowNpcItemWindowB(bool show) {
  ShowNpcSideWindow(Control(kNpcItemWindowB), show, {kGridInventoryForB, false, &KNFieldScene::ResetNpcItemRequestB});
}

void KNFieldScene::ShowItemMixWindow(bool show) {
  ShowNpcSideWindow(itemMix.panel, show, {kGridInventoryForMix, true, &KNFieldScene::ResetItemMixRequest});
}

void KNFieldScene::ShowMissionWindow(bool show) {
  ShowNpcSideWindow(mission.panel, show, {kGridInventoryForA, true, &KNFieldScene::ResetMissionRequest});
}

// The NPC item windows reserve items of pages 1..3 only; mixing and missions of all four.
void KNFieldScene::ClearPageReservations(int firstPage) {
  for (int i = firstPage; i < kInventoryPages; ++i)
    if (inventoryGrids[i] != nullptr) ClearReservations(*inventoryGrids[i]);
}

void KNFieldScene::FinishRequestReset() {
  SetPageGridMode(kGridPlain);
  SetInventoryGridMode(true);
}

void KNFieldScene::ResetNpcItemRequestA() {
  ClearPageReservations(1);
  if (g_ObjectManager != nullptr) ResetRequest(g_ObjectManager->FixedMessages[0], kNpcRequestAType);
  for (uint32_t i = 0; i < kNpcSlotCountA; ++i) DestroyItemAt(As<SGridControl>(kNpcSlotGridsA + i), 0, 0);
  FinishRequestReset();
}

void KNFieldScene::ResetNpcItemRequestB() {
  ClearPageReservations(1);
  if (g_ObjectManager != nullptr) ResetRequest(g_ObjectManager->FixedMessages[1], kNpcRequestBType);
  for (uint32_t i = 0; i < kNpcSlotCountB; ++i) DestroyItemAt(As<SGridControl>(kNpcSlotGridsB + i), 0, 0);
  FinishRequestReset();
}

void KNFieldScene::ResetItemMixRequest() {
  ClearPageReservations(0);
  itemMix.ClearRecipeGrid();
  WriteRequestHeader(itemMix.request, kNpcRequestBType);
  FinishRequestReset();
}

void KNFieldScene::ResetMissionRequest() {
  ClearPageReservations(0);
  WriteRequestHeader(mission.request, kNpcRequestBType);
  FinishRequestReset();
}

void KNFieldScene::ShowItemTargetWindow(bool show, int mode) {
  g_FieldHoverItemIndex = -1;
  SControl* window = Control(kItemTargetWindow);
  if (!show && Shown(window) && IsReelBusy(reelPanelB)) return;
  if (Shown(textInputBox)) CloseTextInputBox();
  if (!show) {
    SetShown(window, false);
    ReserveRightWidth(0);
    return;
  }
  if (Shown(skillWindow)) ToggleSkillWindow();
  if (Shown(characterWindow)) ToggleCharacterWindow();
  if (Shown(storageWindow) || Shown(storageWindow2)) ShowStorageWindow(false);
  if (Shown(inventoryWindow)) ToggleInventoryWindow();
  if (Shown(shopWindow)) ShowShopWindow(false);
  SetShown(window, true);
  if (mode == 1 || mode == 2) {
    SetShown(reelPanelA, mode == 1);
    SetShown(reelPanelB, mode == 2);
  }
  if (equipmentGrids[0] != nullptr) equipmentGrids[0]->gridKind = kGridLocked;
  SetInventoryGridMode(false);
}

void KNFieldScene::CloseTextInputBox() {
  if (savedGridIndex >= 0 && savedGridIndex < kInventoryPages * kInventoryPageCells) {
    SGridControl* page = inventoryGrids[savedGridIndex / kInventoryPageCells];
    SGridControlItem* item =
        page != nullptr ? page->GetItemByOrigin(savedGridIndex % 5, savedGridIndex % kInventoryPageCells / 5) : nullptr;
    uint8_t identity[kItemDataSize] = {};
    if (item != nullptr && item->GetItemData() != nullptr) EncodeItemData(*item->GetItemData(), identity);
    if (item != nullptr && std::memcmp(identity, savedGridItem, kItemDataSize) == 0)
      item->sprite.color = static_cast<uint32_t>(savedGridState);
  }
  savedGridIndex = kNoParkedItem;
  if (ControlContainer != nullptr) ControlContainer->SetFocus(nullptr);
  SetShown(textInputBox, false);
  if (auto* edit = As<SEditableText>(kTextInputEdit)) edit->SetEditText("");
  // With the chat-line key type the chat line takes the keys back.
  if (g_FocusEditOnly == 1 && ControlContainer != nullptr && control65671 != nullptr)
    ControlContainer->SetFocus(control65671);
}
