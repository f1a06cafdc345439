// Set-up of the field scene's item grids: their kinds and pages, and the own character's
// equipment, inventory and storage items placed into them.
#include <memory>

#include "game/characters/look/EquipmentRules.h"
#include "game/core/data/ItemRules.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/layout/UILayout.h"

using namespace fieldcontrols;
using namespace fieldplacing;

namespace {

constexpr int32_t kLowestShownItem = 40;  // items up to this number are not shown in a grid
constexpr int kFaceSlot = 0, kSecondHandSlot = 1;
// A face item with this class value carries a two-handed look: slot 1 then stays empty.
constexpr int32_t kTwoHandedFaceClass = 21;

void SetKind(SGridControl* grid, int32_t kind, int32_t showCells) {
  if (grid == nullptr) return;
  grid->gridKind = kind;
  grid->showCells = showCells;
}

void PlaceCopy(SGridControl* grid, const ItemData& item, int32_t column, int32_t row) {
  if (grid == nullptr) return;
  grid->PlaceItem(new SGridControlItem(0, 0, new ItemData(item)), column, row);
}

// Shows the first page of a set of pages and makes it the current one.
template <size_t N>
SGridControl* ShowFirstPage(SGridControl* (&pages)[N]) {
  for (SGridControl* page : pages) Hide(page);
  Show(pages[0]);
  return pages[0];
}

}  // namespace

void KNFieldScene::SetUpGrids() {
  for (uint32_t i = 0; i < kOfferGrids; ++i) SetKind(As<SGridControl>(kFirstOfferGrid + i), kGridPrice, 0);
  for (uint32_t i = 0; i < kDisplayGrids; ++i) SetKind(As<SGridControl>(kFirstDisplayGrid + i), kGridDisplay, 0);
  currentStorageGrid = ShowFirstPage(storageGrids);
  for (SGridControl* page : storageGrids) SetKind(page, kGridStorage, 1);
  currentInventoryGrid = ShowFirstPage(inventoryGrids);
  for (SGridControl* page : inventoryGrids)
    if (page != nullptr) page->showCells = 1;
  SetKind(As<SGridControl>(67080), kGridConfirmDrop, 0);
  SetKind(As<SGridControl>(6208), kGridShop, 0);
  SetKind(shopGrid, kGridShop, 1);
  SetKind(equipmentGrids[14], kGridLocked, 0);
  SetKind(skillShopGrid, kGridSkillShop, 0);
  for (SGridControl* bar : skillBarGrids) SetKind(bar, kGridSkillBar, 0);
  Hide(skillBarGrids[1]);
  for (int i = 0; i < 5; ++i) SetKind(itemHotkeyGrids[i], 18 + i, 0);
  if (inventoryWindow != nullptr) {
    trashClearButton = new SButton(-1, 155, 248, 60, 18, 0xAA442222, 1, "Limpar");
    trashClearButton->SetControlID(7602210);
    trashClearButton->SetEventListener(ControlContainer);
    inventoryWindow->AddChild(trashClearButton);
  }
  if (SControl* panel = Control(kHudButtonPanel)) {
    const struct { uint32_t id; int32_t texture; const char* caption; float x; } buttons[2] = {
        {656434, 593, "Drop", 0}, {656433, 592, "Store", 28}};
    for (const auto& b : buttons) {
      auto* button = new SButton(b.texture, b.x, 0, 26, 26, 0xFFFFFFFF, 1, b.caption);
      button->SetControlID(b.id);
      button->SetEventListener(ControlContainer);
      button->blink = 1;
      button->SetVisible(0);
      panel->AddChild(button);
    }
  }
  if (auto* first = As<SButton>(65646)) first->SetSelected(1);
  OnControlEvent(65646, 0);
  miscState2[2] = 0;
}

void KNFieldScene::PlaceRecordItems() {
  const CharacterRecord* record = OwnCharacterRecord();
  if (record == nullptr) return;
  // Equipment, by the slot's grid.
  const bool twoHandedFace = GetItemAbility(&record->Equipment[kFaceSlot], 18) == kTwoHandedFaceClass;
  for (int slot = 1; slot <= kEquipmentGridCount; ++slot) {
    const ItemData& item = record->Equipment[slot];
    if (RecordItem(item) <= kLowestShownItem || (slot == kSecondHandSlot && twoHandedFace)) continue;
    PlaceCopy(As<SGridControl>(kEquipmentSlotGrid[slot]), item, 0, 0);
  }
  // Inventory: four pages of 5 x 3; slots 60..63 belong to no page.
  for (int slot = 0; slot < kInventoryPages * kInventoryPageCells; ++slot) {
    const ItemData& item = record->Inventory[slot];
    if (RecordItem(item) <= kLowestShownItem) continue;
    const int cell = slot % kInventoryPageCells;
    PlaceCopy(inventoryGrids[slot / kInventoryPageCells], item, cell % 5, cell / 5);
  }
  // Storage: three pages of 5 x 8.
  if (g_ObjectManager == nullptr) return;
  for (int index = 0; index < kStoragePages * kStoragePageCells; ++index) {
    const ItemData item = DecodeItemData(g_ObjectManager->StorageItems[index]);
    if (item.ItemIndex == 0) continue;
    const int cell = index % kStoragePageCells;
    PlaceCopy(storageGrids[index / kStoragePageCells], item, cell % 5, cell / 5);
  }
}
