// A left release while the cursor carries an item: selling it, showing it in a preview
// slot, putting a skill on a skill bar, applying it to another item, or moving it; the
// verdict shown while it is dragged; and the move request itself.
#include <algorithm>

#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/TextLines.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/combat/SkillSlots.h"
#include "game/ui/grids/GridActionSupport.h"
#include "game/ui/grids/ItemGridRules.h"
#include "game/ui/grids/ItemRequests.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SText.h"

using namespace gridaction;

SGridControlItem* g_PendingMoveItem = nullptr;
SGridControlItem* g_PendingGridItem = nullptr;

namespace {

constexpr int kUseKindAbility = 38, kCellSizeAbility = 33, kMaskAbility = 17;
constexpr int kWeaponKindAbility = 21, kGradeAbility = 87;
constexpr int32_t kTypedTextPurpose = 11, kSalePurpose = 890, kConfirmDropPurpose = 740;
constexpr int kSaleEntry = 342, kSaleSecondEntry = 343, kConfirmDropEntry = 18;
constexpr int kTypedTextEntry = 405, kRefusedStoneEntry = 303;
constexpr uint32_t kSecondSkillBar = 65645;
constexpr int32_t kSkillBarOffset = 10;
constexpr int32_t kHighlightedIcon = 200;
constexpr int kSkillBarSound = 31;
constexpr uint32_t kTextLabel = 65888, kTextLine = 65889, kTextBox = 65885, kTextBoxBack = 574;
constexpr int kTypedTextLength = 12;
constexpr int32_t kAlwaysAppliedItem = 3465;

// The cell's target, the carried item's use kind, the target's use kind and the grid's
// slot kind: what decides between applying and moving.
struct DropContext {
  SGridControlItem* carried = nullptr;
  SGridControlItem* target = nullptr;
  int32_t r = 0, q = -1, dk = 0;
};

DropContext ContextAt(SGridControl& grid, int32_t column, int32_t row) {
  DropContext c;
  c.carried = CarriedItem();
  c.target = grid.GetItemAt(column, row);
  c.r = AbilityOf(c.carried, kUseKindAbility);
  c.q = c.target != nullptr ? AbilityOf(c.target, kUseKindAbility) : -1;
  c.dk = DropKind(grid.equipSlotBit, grid.gridKind);
  return c;
}

bool AppliesByDrop(const DropContext& c, uint32_t verdict) {
  if (c.target == nullptr) return false;
  return (IsApplyUseKind(c.r) && c.dk == 0 && c.q == 0) ||
         (c.r == 190 && c.dk == 1 && verdict == kVerdictAccept && c.q == 0) ||
         (c.r == 241 && c.dk == 1 && c.q == 16) ||
         ((c.r == 4 || c.r == 5) && c.dk == 1 && verdict == kVerdictApply) ||
         IndexOf(c.carried) == kAlwaysAppliedItem;
}

// The stone refused for the target (a refined-stone drop on a non-blue verdict).
bool StoneRefused(const DropContext& c, uint32_t verdict) {
  return c.r == 190 && c.dk == 1 && verdict != kVerdictAccept && c.target != nullptr;
}

// The carried item's source: its slot kind and its slot without the page offset.
struct Source {
  int32_t kind = 0, slot = 0, pageOffset = 0;
};
Source SourceOf(SGridControlItem* item) {
  SGridControl* from = item->GetOwnerGrid();
  Source s;
  s.kind = from != nullptr ? DropKind(from->equipSlotBit, from->gridKind) : 1;
  s.slot = ItemSlot(item, false);
  s.pageOffset = GridEquipSlot(from) >= 0 ? 0 : GridPageOffset(from);
  return s;
}

// The item is used up by one after an application; the record slot of an equipped item
// is its equipment slot, else the slot with its page offset.
void UseUpApplied(SGridControlItem* carried, const Source& source) {
  UseUpOne(carried, source.kind, source.slot + (source.kind == 0 ? 0 : source.pageOffset));
  DropCarried();
}

void ShowTypedTextBox() {
  SControlContainer* container = CurrentContainer();
  if (container == nullptr) return;
  if (auto* label = dynamic_cast<SText*>(container->FindControl(kTextLabel))) label->SetText(StrDef(kTypedTextEntry));
  if (auto* line = dynamic_cast<SEditableText*>(container->FindControl(kTextLine))) {
    container->SetFocus(line);
    line->maxLength = kTypedTextLength;
  }
  for (uint32_t id : {kTextBox, kTextBoxBack})
    if (SControl* control = container->FindControl(id)) control->SetVisible(1);
}

// Sends the move of the pending item once more as a left release at the cursor.
void RedispatchMove(SGridControlItem* carried, uint32_t message, uintptr_t wParam) {
  g_PendingMoveItem = carried;
  if (g_CurrentScene != nullptr && g_SCursor != nullptr)
    g_CurrentScene->OnMouseEvent(message, wParam, static_cast<int>(g_SCursor->x), static_cast<int>(g_SCursor->y));
}


// Kinds 18..22: a copy of a preview item, 0.9 of its size, becomes the only item of the
// field's preview grid of this kind; items of a larger block are kept on the cursor.
int DropOnPreview(SGridControl& grid, int32_t column, int32_t row) {
  SGridControlItem* carried = CarriedItem();
  if (carried == nullptr || !IsPreviewItem(IndexOf(carried))) {
    DropCarried();
    return 1;
  }
  if (AbilityOf(carried, kCellSizeAbility) != 0) return 1;
  KNFieldScene* field = FieldScene();
  SGridControl* preview = field != nullptr ? field->previewGrids[grid.gridKind - kGridPreviewFirst] : &grid;
  if (preview == nullptr) preview = &grid;
  preview->Clear();
  auto* copy = new SGridControlItem(0, 0, new ItemData(*DataOf(carried)));
  preview->PlaceItem(copy, column, row);
  copy->width *= 0.9f, copy->height *= 0.9f;
  DropCarried();
  return 2;
}

// Kind 5: the carried skill takes the cell's place on the bar, and the server hears the
// bar's slots.
int DropOnSkillBar(SGridControl& bar, int32_t column, int32_t row) {
  SGridControlItem* carried = CarriedItem();
  if (!IsSkillIcon(IndexOf(carried))) return 1;
  const int32_t barOffset = bar.controlID == kSecondSkillBar ? kSkillBarOffset : 0;
  SGridControlItem* replaced = bar.RemoveItemAt(column, row);
  auto* copy = new SGridControlItem(0, 0, new ItemData(*DataOf(carried)));
  bar.PlaceItemAsIcon(copy, column, row);
  if (g_ObjectManager != nullptr && g_ObjectManager->SelectedSkillBarSlot - barOffset == column)
    copy->sprite.textureIndex = kHighlightedIcon;
  DropCarried();
  delete replaced;
  if (g_ObjectManager != nullptr && column >= 0 && barOffset + column < kQuickSlotCount)
    g_ObjectManager->SkillBar[barOffset + column] = SlotByteOfSkill(SkillOfIconItem(IndexOf(copy)));
  SendQuickSlots();
  PlaySoundIndex(kSkillBarSound);
  if (KNFieldScene* field = FieldScene()) field->RefreshStatusDisplay(0), field->RebuildSkillBar();
  return 2;
}

// Applies the carried item to the target: the typed-text stones wait for their text, the
// others go to the server at once; either way the item is used up by one.
int ApplyCarried(SGridControl& grid, const DropContext& c, int32_t column, int32_t row, uintptr_t wParam) {
  const uint32_t now = UINow();
  if (!ItemUseGapPassed(now)) return 1;
  const Source source = SourceOf(c.carried);
  if (source.kind == 2) return 0;
  const int32_t destSlot = CellSlot(&grid, c.target->column, c.target->row, false);
  if (c.r == 239 || c.r == 240) {
    grid.pendingColumn = column, grid.pendingRow = row;
    grid.pendingParam = static_cast<int32_t>(wParam);
    grid.pendingMessage = 514;
    if (KNFieldScene* field = FieldScene()) field->pendingDropGrid = &grid, field->textInputPurpose = kTypedTextPurpose;
    ShowTypedTextBox();
    return 1;
  }
  PacketItemUse use;
  use.SrcKind = source.kind, use.SrcSlot = source.slot + source.pageOffset;
  use.DestKind = c.dk;
  use.DestSlot = destSlot + (GridEquipSlot(&grid) >= 0 ? 0 : GridPageOffset(&grid));
  SendItemUse(use);
  StampItemUse(now);
  UseUpApplied(c.carried, source);
  return 2;
}

}  // namespace

int SGridControl::OnCursorDrop(int32_t column, int32_t row, uint32_t message, uintptr_t wParam) {
  SGridControlItem* carried = CarriedItem();
  KNFieldScene* field = FieldScene();
  switch (gridKind) {
    case kGridShop:
      g_PendingGridItem = carried;
      if (carried == nullptr || (field != nullptr && field->ownShopOpen != 0)) return 1;
      if (CtrlHeld()) {
        const Source source = SourceOf(carried);
        SendSellItem(static_cast<uint16_t>(merchantId), static_cast<uint16_t>(source.kind),
                     static_cast<uint16_t>(source.slot + source.pageOffset));
        g_PendingGridItem = nullptr;
      } else {
        Ask(FillPattern(StrDef(kSaleEntry), {ItemName(carried)}), kSalePurpose, StrDef(kSaleSecondEntry));
        DropCarried();
      }
      dropVerdict = 0;
      return 2;
    case kGridConfirmDrop:
      g_PendingGridItem = carried;
      Ask(ItemName(carried), kConfirmDropPurpose, StrDef(kConfirmDropEntry));
      DropCarried();
      return 2;
    case kGridSkillBar:
      return DropOnSkillBar(*this, column, row);
    case kGridClearOnDrop:
      if (DataOf(carried) != nullptr) delete RemoveItemAt(column, row);
      if (field != nullptr) field->RefreshStatusDisplay(0), field->RebuildSkillBar();
      return 2;
    default:
      break;
  }
  if (gridKind >= kGridPreviewFirst && gridKind <= kGridPreviewLast) return DropOnPreview(*this, column, row);
  const DropContext c = ContextAt(*this, column, row);
  if (carried == nullptr) return 2;
  if (AppliesByDrop(c, dropVerdict)) return ApplyCarried(*this, c, column, row, wParam);
  if (StoneRefused(c, dropVerdict)) Notice(kRefusedStoneEntry, 3000);
  else if (CanAccept(carried, 0) != 0) RedispatchMove(carried, message, wParam);
  return 2;
}

int SGridControl::CommitCursorDrop() {
  const int32_t column = pendingColumn, row = pendingRow;
  if (gridKind == kGridShop || gridKind == kGridSkillBar)
    return OnCursorDrop(column, row, static_cast<uint32_t>(pendingMessage), static_cast<uintptr_t>(pendingParam));
  const DropContext c = ContextAt(*this, column, row);
  if (c.carried == nullptr) return 2;
  const bool applies = c.target != nullptr && c.q == 0 &&
                       ((IsApplyUseKind(c.r) && c.dk == 0) || (c.r == 190 && c.dk == 1 && dropVerdict == kVerdictAccept));
  if (applies) {
    // The field scene sent its own request with the typed text: only the local use is left.
    const uint32_t now = UINow();
    if (!ItemUseGapPassed(now)) return 1;
    StampItemUse(now);
    UseUpApplied(c.carried, SourceOf(c.carried));
  } else if (StoneRefused(c, dropVerdict)) {
    Notice(kRefusedStoneEntry, 3000);
  } else if (CanAccept(c.carried, 0) != 0) {
    RedispatchMove(c.carried, static_cast<uint32_t>(pendingMessage), static_cast<uintptr_t>(pendingParam));
  }
  return 2;
}

void SGridControl::MoveCarriedItem(int32_t column, int32_t row) {
  SGridControlItem* item = g_PendingMoveItem;
  g_PendingMoveItem = nullptr;
  if (item == nullptr) return;
  const Source source = SourceOf(item);
  PacketItemMove move;
  move.NpcId = g_StorageNpcId;
  move.SrcKind = static_cast<uint8_t>(source.kind);
  move.SrcSlot = static_cast<uint8_t>(source.slot + source.pageOffset);
  if (equipSlotBit == 0) {
    move.DestKind = static_cast<uint8_t>(gridKind == kGridStorage ? 2 : 1);
    move.DestSlot = static_cast<uint8_t>(CellSlot(this, column, row, true));
    if (move.SrcSlot != move.DestSlot || move.SrcKind != move.DestKind) SendItemRequestDedup(move);
    return;
  }
  const SGridControl* from = item->GetOwnerGrid();
  const bool fromEquipment = from == nullptr || from->equipSlotBit != 0;
  if ((AbilityOf(item, kMaskAbility) & equipSlotBit) == 0 || fromEquipment) return;
  move.DestKind = 0;
  move.DestSlot = static_cast<uint8_t>(GridEquipSlot(this));
  move.SrcKind = static_cast<uint8_t>(from->gridKind == kGridStorage ? 2 : 1);
  SendItemRequestDedup(move);
}

int SGridControl::UpdateDropVerdict(int32_t column, int32_t row) {
  SGridControlItem* carried = CarriedItem();
  if (g_SCursor == nullptr || g_SCursor->carryState != 2 || carried == nullptr) return 2;
  if (g_CurrentScene != nullptr && g_CurrentScene->TooltipPanel != nullptr) g_CurrentScene->TooltipPanel->SetVisible(0);
  if (column < 0 || row < 0 || column >= columns || row >= rows) {
    dropVerdict = 0;
    return 2;
  }
  SGridControlItem* target = GetItemAt(column, row);
  const ItemListEntry* targetRow = FindItemRow(IndexOf(target));
  DropVerdictInput in;
  in.gridKind = gridKind;
  in.gridAccepts = CanAccept(carried, 1) != 0;
  in.useKind = AbilityOf(carried, kUseKindAbility);
  in.carriedIndex = IndexOf(carried);
  in.hasTarget = target != nullptr;
  in.targetUseKind = target != nullptr ? AbilityOf(target, kUseKindAbility) : -1;
  in.dropKind = DropKind(equipSlotBit, gridKind);
  in.refine = DataOf(target) != nullptr ? GetItemRefineLevel(DataOf(target)) : 0;
  in.badge = targetRow != nullptr ? static_cast<uint8_t>(targetRow->Look) : 0;
  in.classWord = targetRow != nullptr ? targetRow->Class : 0;
  in.slotBit = equipSlotBit;
  in.targetWeaponKind = AbilityOf(target, kWeaponKindAbility);
  in.targetMask = AbilityOf(target, kMaskAbility);
  in.targetGrade = AbilityOf(target, kGradeAbility);
  dropVerdict = ComputeDropVerdict(in);
  return 2;
}
