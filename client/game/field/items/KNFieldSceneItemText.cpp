// Inventory items used from their grid, and the items that need a typed word first: the
// item's record waits in the scene while the text-input box asks, and goes out with the
// word once it passes the name rules. Also the sub-guild name prompt.
#include <cstring>
#include <string>

#include "game/characters/KNHuman.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/SkillRules.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/hud/FieldWindowPlaces.h"
#include "game/field/scene/FieldRequests.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/GridActionSupport.h"
#include "game/ui/grids/ItemGridRules.h"
#include "game/ui/grids/ItemRequests.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"

using namespace gridaction;

namespace {

constexpr uint16_t kItemTextType = 0x3CC;
// The word field runs from byte 34 to byte 49 (34 + 16 = 50), so two bytes of the 52 remain behind
// even the longest word.
constexpr int kItemTextSize = 52, kItemTextAt = 34, kItemTextMax = 16;
constexpr uint32_t kTextInputFrame = 574;
constexpr uint32_t kItemUseGapMs = 200;
constexpr int kShortTextEntry = 15, kBadTextEntry = 17, kItemTextEntry = 349, kSubGuildEntry = 363;
constexpr int32_t kItemTextPurpose = 6, kSubGuildPurpose = 8, kSubGuildMax = 20;

// The cell of an item on its grid, or the equipment slot it stands for, with the page.
int32_t SlotOnGrid(SGridControlItem* item, int32_t column, int32_t row) {
  return CellSlot(item != nullptr ? item->ownerGrid : nullptr, column, row, true);
}

// Whether the text holds the double-byte blank (0xA1 0xA1) of the wide character sets.
bool HasWideBlank(const std::string& text) {
  return text.find("\xA1\xA1") != std::string::npos;
}

}  // namespace

void KNFieldScene::OpenTextInputBox(int32_t purpose, int entry, int32_t maxChars) {
  OpenTextInputBox(purpose, entry);
  // The limit is set after the two-argument overload has run, so this value stands whatever that
  // one left in the edit. A layout without the edit or the frame skips that step.
  if (auto* edit = dynamic_cast<SEditableText*>(FindLayoutControl(fieldwindows::kTextInputEdit)))
    edit->maxLength = static_cast<uint32_t>(maxChars);
  if (SControl* frame = FindLayoutControl(kTextInputFrame)) frame->SetVisible(1);
}

void KNFieldScene::UseItemFromGrid(SGridControlItem* item, int32_t useKind, int32_t itemIndex, int32_t column,
                                   int32_t row) {
  const uint32_t now = UINow();
  // All refusals come before the send, so a press within 200 ms of the last use changes nothing
  // and does not restart the wait.
  if (currentInventoryGrid == nullptr || item == nullptr || !SinceAtLeast(now, lastItemUseTime, kItemUseGapMs)) return;
  PacketItemUse use;
  use.SrcKind = 1;
  use.SrcSlot = SlotOnGrid(item, column, row);
  // Use kind 15 is mount food, which is aimed at equipment slot 14, the mount's; other kinds name
  // slot 0.
  use.DestSlot = useKind == 15 ? 14 : 0;
  // The record's Y carries the player's z, the second ground axis.
  if (Player != nullptr) use.X = static_cast<int16_t>(Player->x), use.Y = static_cast<int16_t>(Player->z);
  SendItemUse(use);
  lastItemUseTime = now;
  if (g_EventTranslator != nullptr) g_EventTranslator->RightPressUsed = 1;
  // A stack of item 4049 goes ten at a time.
  UseUpOne(item, 1, use.SrcSlot, itemIndex == 4049 ? 10 : 1);
  // Kinds 11 to 13 play sound 54, kind 19 stays silent here and the rest play sound 41.
  if (useKind >= 11 && useKind <= 13) PlaySoundIndex(54);
  else if (useKind != 19) PlaySoundIndex(41);
  RefreshStatusDisplay(0);
}

// Starts a use that SubmitItemText finishes. Until then bytes 28 and 30 of the pending record hold
// the item's cell, not a position, because the scene keeps no pointer to the item while the box is
// open. The use time is not stamped here, so a cancelled prompt costs no wait.
void KNFieldScene::PromptItemTextInput(SGridControlItem* item, int32_t column, int32_t row) {
  const uint32_t now = UINow();
  if (currentInventoryGrid == nullptr || !SinceAtLeast(now, lastItemUseTime, kItemUseGapMs)) return;
  // Clears what an earlier prompt left, including its word and position.
  std::memset(pendingItemTextPacket, 0, sizeof pendingItemTextPacket);
  WriteU32(pendingItemTextPacket + 12, 1);
  WriteU32(pendingItemTextPacket + 16, static_cast<uint32_t>(SlotOnGrid(item, column, row)));
  WriteU16(pendingItemTextPacket + 28, static_cast<uint16_t>(column));
  WriteU16(pendingItemTextPacket + 30, static_cast<uint16_t>(row));
  OpenTextInputBox(kItemTextPurpose, kItemTextEntry, kItemTextMax);
}

// Checks the typed word, completes the record that PromptItemTextInput began, sends it and takes
// the item away locally. A refused word returns before the pending record is touched, so a later
// OK can still send it.
void KNFieldScene::SubmitItemText() {
  auto* edit = dynamic_cast<SEditableText*>(FindLayoutControl(fieldwindows::kTextInputEdit));
  const std::string text = edit != nullptr ? edit->GetEditText() : "";
  // The length counts bytes, not letters. A missing edit gives an empty text and ends here too.
  if (text.size() < 4) {
    ShowNoticeBar(StrDef(kShortTextEntry), 2000);
    return;
  }
  if (!IsValidCharacterName(text.c_str()) || HasWideBlank(text)) {
    ShowNoticeBar(StrDef(kBadTextEntry), 2000);
    return;
  }
  // The cell has to be read before the next step writes the player's position over the same four
  // bytes.
  const int16_t column = ReadI16(pendingItemTextPacket + 28), row = ReadI16(pendingItemTextPacket + 30);
  if (Player != nullptr) {
    WriteU16(pendingItemTextPacket + 28, static_cast<uint16_t>(static_cast<int16_t>(Player->x)));
    WriteU16(pendingItemTextPacket + 30, static_cast<uint16_t>(static_cast<int16_t>(Player->z)));
  }
  // All 18 bytes from 34 to the end are zeroed first, so a short word such as one of 5 bytes is
  // followed by 13 zeros and not by the rest of an older one.
  std::memset(pendingItemTextPacket + kItemTextAt, 0, kItemTextSize - kItemTextAt);
  std::memcpy(pendingItemTextPacket + kItemTextAt, text.data(), std::min<size_t>(text.size(), kItemTextMax));
  // The send works on a copy, so the slot read back from the pending record further down does not
  // depend on what the send does with its buffer.
  uint8_t bytes[kItemTextSize];
  std::memcpy(bytes, pendingItemTextPacket, kItemTextSize);
  SendOwnRecord(bytes, kItemTextSize, kItemTextType);
  lastItemUseTime = UINow();
  if (g_EventTranslator != nullptr) g_EventTranslator->RightPressUsed = 1;
  if (currentInventoryGrid != nullptr)
    if (SGridControlItem* item = currentInventoryGrid->RemoveItemByOrigin(column, row)) {
      // The cursor has to let go before the delete, or it could keep pointing at a freed item.
      ReleaseFromCursor(item);
      delete item;
    }
  RefreshStatusDisplay(0);
  // The slot is checked against the inventory's size before it is used as an index, as it was
  // stored when the prompt opened.
  const int32_t slot = ReadI32(pendingItemTextPacket + 16);
  if (g_ObjectManager != nullptr && slot >= 0 && slot < kInventorySlots) g_ObjectManager->OwnCharacter.Inventory[slot] = {};
}

void KNFieldScene::PromptSubGuildName() {
  // Purpose 8 tells the box's OK that this text is a sub-guild name. Unlike the item prompt,
  // nothing is stored in the scene beforehand.
  OpenTextInputBox(kSubGuildPurpose, kSubGuildEntry, kSubGuildMax);
}
