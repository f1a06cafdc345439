/*
 * Gives the item grids null-tolerant access to the scene, player, keys and cursor, and carries out
 * the effects of their actions. Most helpers build on a few lookups: FieldScene feeds LocalPlayer,
 * the item-use timer and the chat warning, while DataOf feeds the item queries. Without a scene,
 * cursor or item they return a neutral value or do nothing. UseUpOne is the one that destroys an
 * item, so it must keep grid, cursor and character record in agreement.
 */
#include "game/ui/grids/GridActionSupport.h"

#include <cstring>

#include "game/characters/combat/PacketAttack.h"
#include "game/core/data/CharacterRecord.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemEquip.h"
#include "game/core/data/ItemRules.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/grids/ItemGridRules.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/text/UIText.h"

namespace gridaction {

namespace {

constexpr uint32_t kWarningColour = 0xFFFFAAAA;
constexpr int kRefusalSound = 33;
constexpr int kPositionMaskAbility = 17;
constexpr int32_t kFirstWholeItem = 2330, kLastWholeItem = 2389;
constexpr int kStorageSlots = 128;
constexpr uint32_t kItemUseGapMs = 200;

}  // namespace

// A dynamic_cast of null gives null, so having no scene at all needs no separate check.
KNFieldScene* FieldScene() {
  return dynamic_cast<KNFieldScene*>(g_CurrentScene);
}
KNHuman* LocalPlayer() {
  KNFieldScene* field = FieldScene();
  return field != nullptr ? field->Player : nullptr;
}
bool CtrlHeld() {
  return g_EventTranslator != nullptr && g_EventTranslator->Ctrl != 0;
}
bool ShiftHeld() {
  return g_EventTranslator != nullptr && g_EventTranslator->Shift != 0;
}
SGridControlItem* CarriedItem() {
  return g_SCursor != nullptr ? dynamic_cast<SGridControlItem*>(g_SCursor->carried) : nullptr;
}
// Goes by carryState and not by CarriedItem, which is also null when the load is something other
// than a grid item.
bool CursorEmpty() {
  return g_SCursor == nullptr || g_SCursor->carryState == 0;
}
void DropCarried() {
  if (g_SCursor != nullptr) g_SCursor->TakeCarried();
}

ItemData* DataOf(SGridControlItem* item) {
  return item != nullptr ? item->GetItemData() : nullptr;
}
int32_t IndexOf(SGridControlItem* item) {
  const ItemData* data = DataOf(item);
  return data != nullptr ? data->ItemIndex : 0;
}
int32_t AbilityOf(SGridControlItem* item, int code) {
  const ItemData* data = DataOf(item);
  return data != nullptr ? GetItemAbility(data, code) : 0;
}
// The length is bounded because a name that fills its whole array has no terminator.
std::string ItemName(SGridControlItem* item) {
  const ItemListEntry* row = FindItemRow(IndexOf(item));
  return row != nullptr ? std::string(row->Name, strnlen(row->Name, sizeof row->Name)) : std::string();
}

// The unsigned difference stays right when the millisecond counter wraps: stamp 4294967196 and now
// 100 are 200 ms apart. A stamp of 0 passes at once.
bool SinceAtLeast(uint32_t now, uint32_t stamp, uint32_t ms) {
  return stamp == 0 || now - stamp >= ms;
}

// Reads the time that StampItemUse writes on the same scene. Checking does not stamp, so a caller
// has to do both.
bool ItemUseGapPassed(uint32_t now) {
  const KNFieldScene* field = FieldScene();
  return field == nullptr || SinceAtLeast(now, field->lastItemUseTime, kItemUseGapMs);
}

void StampItemUse(uint32_t now) {
  if (KNFieldScene* field = FieldScene()) field->lastItemUseTime = now;
}

// Without a scene or question box the question is dropped and the caller is not told. The text,
// purpose and target are in place before the box is shown.
void Ask(const std::string& text, int32_t purpose, const char* secondLine, int32_t targetId) {
  SMessageBox* box = g_CurrentScene != nullptr ? g_CurrentScene->QuestionBox : nullptr;
  if (box == nullptr) return;
  box->SetMessage(text, purpose, secondLine);
  box->TargetId = targetId;
  box->SetVisible(1);
}

void Notice(int entry, int32_t ms) {
  SMessagePanel* panel = g_CurrentScene != nullptr ? g_CurrentScene->NoticePanel : nullptr;
  if (panel == nullptr) return;
  panel->SetText(StrDef(entry), ms);
  panel->Layout();
  panel->Show(1, 0);
}

// The text needs the field scene, but the sound is requested in any scene.
void WarnInChat(int entry) {
  if (KNFieldScene* field = FieldScene()) field->AddSystemTextToChat(StrDef(entry), kWarningColour);
  PlaySoundIndex(kRefusalSound);
}

// The item pointer is dead after a call that takes the whole stack. With units 1, a stack of 5
// shrinks to 4 and returns 5, while a stack of 1 is deleted and returns 1; the caller can tell the
// cases apart by comparing the result with units.
int32_t UseUpOne(SGridControlItem* item, int32_t kind, int32_t recordSlot, int32_t units, bool mountsWhole) {
  ItemData* data = DataOf(item);
  if (data == nullptr) return 0;
  // An amount of 0 can't exceed a non-negative units, so an item in this range skips the shrinking
  // branch and is removed whatever count it holds.
  const bool whole = mountsWhole && data->ItemIndex >= kFirstWholeItem && data->ItemIndex <= kLastWholeItem;
  const int32_t amount = whole ? 0 : GetItemAmount(data);
  if (amount > units) {
    SetItemAmount(data, amount - units);
    // The last argument is true for worn items and for items that have an equipment position.
    FormatStackCount(item->sprite.caption, amount - units, kind == 0 || GetItemAbility(data, kPositionMaskAbility) != 0);
    RenderCaption(item->sprite, item->sprite.color);
    return amount;
  }
  // Grid and cursor must let go of the item before the delete, or they would keep a pointer to
  // freed memory.
  if (SGridControl* grid = item->ownerGrid) grid->RemoveItemByOrigin(item->column, item->row);
  if (g_SCursor != nullptr && g_SCursor->carried == item) g_SCursor->TakeCarried();
  delete item;
  // From here on just the kind and slot are used, since the item is gone. A negative recordSlot
  // leaves the records untouched.
  if (g_ObjectManager == nullptr || recordSlot < 0) return amount;
  CharacterRecord& me = g_ObjectManager->OwnCharacter;
  // Each kind checks the slot against its own array's size, so a slot past the end clears nothing.
  if (kind == 0 && recordSlot < kEquipmentSlots) me.Equipment[recordSlot] = ItemData{};
  if (kind == 1 && recordSlot < kInventorySlots) me.Inventory[recordSlot] = ItemData{};
  if (kind == 2 && recordSlot < kStorageSlots) std::memset(g_ObjectManager->StorageItems[recordSlot], 0, kItemDataSize);
  return amount;
}

// The block size comes from the item, and each page is asked for a free area that large. The page
// offset is included, so equal cells on different pages give different slots: row 1, column 2 of
// the second inventory page is 15 + 5 + 2 = 22.
int32_t FindFreeSlot(SGridControlItem* item, SGridControl* shown, SGridControl* const* pages, int count) {
  const CellSize size = ItemCellSizesOf(DataOf(item));
  auto slotOn = [&](SGridControl* page) {
    const CellPosition cell = page != nullptr ? page->FindFreeArea(size.columns, size.rows) : CellPosition{};
    return cell.column < 0 ? -1 : CellSlot(page, cell.column, cell.row, true);
  };
  if (const int32_t slot = slotOn(shown); slot >= 0) return slot;
  for (int i = 0; i < count; ++i)
    if (const int32_t slot = slotOn(pages[i]); slot >= 0) return slot;
  return -1;
}

// One encoded record serves both the local display and the send. The object ID is narrowed to the
// record's 16 bits, and is 0 without an object manager.
void CastFromGrid(int32_t skill, uint16_t type, int32_t x, int32_t z) {
  const uint16_t own = g_ObjectManager != nullptr ? static_cast<uint16_t>(g_ObjectManager->OwnObjectId) : 0;
  uint8_t bytes[kAttackRecordSize];
  EncodeAttack(SelfCastAttack(type, own, x, z, static_cast<int16_t>(skill)), bytes);
  EchoAttack(bytes, 0, 0);  // the send may encode the record in place
  SendPacketThrottled(bytes, AttackRecordSize(type));
}

}  // namespace gridaction

// The item number in equipment slot 0 serves as the class value, with 0 when there is no record.
int32_t PlayerClassValue() {
  const CharacterRecord* me = OwnCharacterRecord();
  return me != nullptr ? me->Equipment[0].ItemIndex : 0;
}

bool PlayerMayEquip(const ItemData* item, int32_t slot) {
  const CharacterRecord* me = OwnCharacterRecord();
  if (me == nullptr) return false;
  const int32_t classValue = PlayerClassValue();
  // Bit 30 of the learned skills, as 0 or 1.
  const auto tier = static_cast<uint8_t>((me->LearnedSkills >> 30) & 1);
  return CanEquipItem(item, &me->Status.Level, slot, classValue, me->Equipment, classValue, tier);
}
