// The item grid's own mouse and key handling: where the pointer is, which presses count,
// and which action a message leads to on the grid's kind.
#include "game/core/data/CharacterRecord.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/grids/GridActionSupport.h"
#include "game/ui/grids/ItemGridRules.h"
#include "game/ui/grids/ItemRequests.h"
#include "game/ui/grids/ItemTooltip.h"
#include "game/ui/grids/SGridControl.h"
#include "game/windows/mixing/CItemMix.h"

using namespace gridaction;

namespace {

constexpr uint32_t kMove = 512, kLeftPress = 513, kLeftRelease = 514;
constexpr uint32_t kRightPress = 516, kRightRelease = 517;
constexpr uint32_t kPressGateMs = 500;
constexpr int kDeleteKey = 46;
constexpr int32_t kHighlightedSet = 200, kHighlightedPlain = 2;
constexpr int32_t kSkillBarColumns = 10;

// The two item lists whose hover the field scene times.
bool IsHoverTimedList(uint32_t id) {
  return id == 65546 || id == 1048976;
}
bool Shown(const SControl* control) {
  return control != nullptr && control->visible != 0;
}

// A missing character record counts as dead, so the grid ignores the mouse until there is one.
bool PlayerAlive() {
  const CharacterRecord* me = OwnCharacterRecord();
  return me != nullptr && me->Status.Hp > 0;
}

// Only the press action is held back for these kinds; their left release still goes through
// OnLeftRelease.
bool PressesIgnored(int32_t kind) {
  return kind == kGridDisplay || kind == kGridTrade || kind == kGridLocked || kind == kGridPrice ||
         kind == kGridInventoryForA;
}

// The helpers answer 2 for "carry on with the next step". A mouse move has no next step, so 2
// becomes 0 and other results pass unchanged.
int NotGoOn(int result) {
  return result == 2 ? 0 : result;
}

}  // namespace

int SGridControl::OnMouseEvent(uint32_t message, uintptr_t wParam, int px, int py) {
  if (acceptsMouse == 0 || !PlayerAlive() || enabled == 0) return 0;
  int32_t column = 0, row = 0;
  if (!CellAt(px, py, column, row)) return 0;
  const bool inside = Contains(static_cast<float>(px), static_cast<float>(py));
  if (!inside)
    for (SGridControlItem* item : items) item->hovered = 0;
  switch (message) {
    case kMove:
      if (KNFieldScene* field = FieldScene();
          field != nullptr && inside && IsHoverTimedList(controlID))
        field->gridHoverTime = UINow();
      RefitTooltipPanel(FieldScene());
      // A carried item turns the move into a check of the drop target; the tooltip is built only
      // with an empty cursor.
      if (!CursorEmpty()) return NotGoOn(UpdateDropVerdict(column, row));
      return NotGoOn(BuildItemTooltip(column, row, inside));
    case kLeftPress:
      return OnLeftPress(inside, column, row);
    case kLeftRelease:
      return OnLeftRelease(inside, column, row, wParam);
    case kRightPress:
      // With the auction panel showing, this returns before OnCellRightPress, so one right press
      // can't both offer the item and trigger its ordinary action.
      if (CtrlHeld() && inside && IsInventoryPageId(controlID) && FieldScene() != nullptr &&
          Shown(FieldScene()->auctionWindow.panel))
        return OfferToAuction(column, row);
      OnCellRightPress(column, row, inside);
      return 0;
    case kRightRelease:
      if (inside && CursorEmpty() && (gridKind == kGridPlain || gridKind == kGridStorage) &&
          FieldScene() != nullptr)
        QuickEquip(column, row);
      return 0;
    default:
      return 0;
  }
}

int SGridControl::OnLeftPress(bool inside, int32_t column, int32_t row) {
  if (SGridControlItem* carried = CarriedItem();
      carried != nullptr &&
      (carried->column < 0 || carried->column > 16 || carried->row < 0 || carried->row > 16))
    return 0;
  if (!CursorEmpty() || !inside) return 0;
  // The gate runs from the grid's last accepted press. A grid never pressed (stamp 0) has
  // none: the server's clock may read under half a second (it starts at 0 with the client
  // and is then the server's own, which can be as young or wrap), and the first press
  // would be lost.
  const uint32_t now = UINow();
  // With a stamp of 10000, a press at 10500 is still dropped and one at 10501 counts. A dropped
  // press leaves the stamp alone, so rapid clicking doesn't prolong the gate.
  const bool gated = lastClickTime != 0 && now - lastClickTime <= kPressGateMs;
  if (!gated && !PressesIgnored(gridKind)) {
    OnCellPress(column, row);
    lastClickTime = now;
  }
  // This test stands outside the gate, so Shift can open the split even when the press itself was
  // dropped.
  if (ShiftHeld() && FieldScene() != nullptr && IsInventoryPageId(controlID)) BeginStackSplit(column, row);
  return 0;
}

int SGridControl::OnLeftRelease(bool inside, int32_t column, int32_t row, uintptr_t wParam) {
  // Ctrl claims the whole release: with or without a visible storage window it returns here, so no
  // pick-up or drop follows. The cursor is emptied before the transfer starts.
  if (CtrlHeld()) {
    KNFieldScene* field = FieldScene();
    if (field != nullptr && Shown(field->storageWindow)) {
      if (g_SCursor != nullptr) g_SCursor->TakeCarried();
      QuickTransfer(column, row);
    }
    return 0;
  }
  if (!inside) return 0;
  if (CursorEmpty()) {
    if (gridKind == kGridSkillBar) {
      if (SControlContainer* container = CurrentContainer()) container->SetFocus(nullptr);
      // Columns 0 to 8 become the characters '1' to '9' and the last column becomes '0', like a
      // keyboard's number row; column 3 selects '4'.
      if (KNFieldScene* field = FieldScene())
        field->SelectSkillBarSlot(column < 9 ? '1' + column : '0');
      return 1;
    }
    if (gridKind == kGridLocked || gridKind == kGridPrice) return 1;
    const int result = OnCellRelease(column, row);
    // Anything but 2 means OnCellRelease has finished the job; 2 lets the steps below run.
    if (result != 2) return result;
    KNFieldScene* field = FieldScene();
    // The recipe comes from the hovered item's index, not from the cell, and the range test keeps
    // out an index that names no recipe item.
    if (gridKind == kGridMixRecipe && field != nullptr && g_FieldHoverItemIndex >= 1 &&
        g_FieldHoverItemIndex <= 11499) {
      field->itemMix.SelectRecipe(g_FieldHoverItemIndex);
      field->itemMix.MatchInventory(field->inventoryGrids);
    }
    if (g_SCursor != nullptr) g_SCursor->carried = nullptr;
  } else if (g_PendingMoveItem == nullptr) {
    // The drop is judged only while no move is pending. With one pending, control goes straight to
    // MoveCarriedItem below.
    const int result = OnCursorDrop(column, row, kLeftRelease, wParam);
    if (result != 2) return result;
  }
  if (CarriedItem() != nullptr && g_PendingMoveItem != nullptr) MoveCarriedItem(column, row);
  return 0;
}

int SGridControl::OnKeyDownEvent(int key) {
  SControlContainer* container = CurrentContainer();
  // A focused control keeps the Delete key for itself, so editing text can't empty a skill slot.
  if (enabled == 0 || key != kDeleteKey || gridKind != kGridSkillBar ||
      (container != nullptr && container->focused != nullptr))
    return 0;
  KNFieldScene* field = FieldScene();
  for (int32_t column = 0; column < kSkillBarColumns; ++column) {
    const size_t index = IndexCovering(column, 0);
    if (index >= items.size()) continue;
    const int32_t look = items[index]->sprite.textureIndex;
    // The highlighted icon is recognised by its texture set alone. The scan runs from the left and
    // stops at the first match, so one key press removes at most one skill.
    if (look != kHighlightedSet && look != kHighlightedPlain) continue;
    DeleteItem(RemoveItemAt(column, 0));
    const bool secondBar = field != nullptr && Shown(field->skillBarGrids[1]);
    // The second bar shares the array after the first: its column 3 is entry 13. The value 255
    // marks the slot as empty.
    if (g_ObjectManager != nullptr)
      g_ObjectManager->SkillBar[column + (secondBar ? kSkillBarColumns : 0)] = 255;
    break;
  }
  SendQuickSlots();
  if (field != nullptr) {
    field->RefreshStatusDisplay(0);
    field->RebuildSkillBar();
  }
  return 0;
}
