// The text-input box: the gold buttons open it for a purpose, its OK reads the typed amount
// or text and sends what the purpose asks; and the quit and channel buttons beside it.
#include <cstdio>
#include <cstring>
#include <string>

#include "game/characters/KNHuman.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/SkillRules.h"
#include "game/core/net/ChatCommand.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/combat/SkillCast.h"
#include "game/field/hud/FieldControlRows.h"
#include "game/field/hud/FieldWindowPlaces.h"
#include "game/field/items/TypedAmount.h"
#include "game/field/scene/FieldRequests.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/GridActionSupport.h"
#include "game/ui/grids/GridRules.h"
#include "game/ui/grids/ItemRequests.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/ui/text/UIText.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

using fieldplacing::Hide;
using fieldwindows::Shown;

// The box and its parts, the buttons that open and answer it.
constexpr uint32_t kLabel = 65888, kEdit = fieldwindows::kTextInputEdit, kChannelButtonPanel = 90113;
constexpr uint32_t kGoldButton = 65563, kStorageGoldButton = 65688, kOkButton = 65886, kCancelButton = 65887;
constexpr uint32_t kQuitButton = 65882, kServerSelectButton = 12291, kChannelButton = 65880, kChannelList = 12289;
constexpr uint32_t kChannelWindow = 12288, kSystemMenu = fieldwindows::kSystemMenu;
constexpr uint32_t kTradeOwnAccept = 617, kTradePartnerAccept = 601, kTradeOwnGold = 619;

// Stored in textInputPurpose when the box opens; SubmitTextInput reads it to choose the checks and
// the record to send.
enum Purpose : int32_t {
  kDeposit = 0, kTradeGold = 1, kWithdraw = 2, kItemText = 6, kAmountC = 7, kSubGuild = 8,
  kAmountA = 9, kAmountB = 10, kCursorItemText = 11, kStackSplit = 12,
};
constexpr int kDepositLabel = 136, kTradeLabel = 137, kWithdrawLabel = 138;
constexpr int kBadAmountEntry = 34, kBadSplitEntry = 409, kBadNameEntry = 370;
constexpr uint16_t kDepositType = 904, kWithdrawType = 903, kAmountCType = 977, kAmountAType = 3799;
constexpr uint16_t kAmountBType = 3800, kItemSplitType = 741, kTradeType = 899;
constexpr int kAmountSize = 16, kItemSplitSize = 24, kTradeSize = 156, kTradeGoldOffset = 148;
constexpr size_t kCursorTextLength = 15, kSubGuildCut = 14, kSubGuildLimit = 16;

// False without an own record too, so the gold buttons do nothing until there is one.
bool OwnAlive() {
  const CharacterRecord* record = OwnCharacterRecord();
  return record != nullptr && record->Status.Hp > 0;
}

int32_t CarriedGold() {
  const CharacterRecord* record = OwnCharacterRecord();
  return record != nullptr ? record->Gold : 0;
}

int32_t StorageGold() { return g_ObjectManager != nullptr ? g_ObjectManager->storageGold : 0; }

// Fills in the type and the own object id itself and hands the packet straight to SendPacket,
// unlike the server button, which goes through SendOwnValueRecord.
void SendQuitDirect() {
  uint8_t quit[kPacketQuitSize] = {};
  WriteU16(quit + 4, kPacketQuit);
  WriteU16(quit + 6, OwnObjectId());
  SendPacket(quit, sizeof quit);
}

// The purposes whose OK sends the typed amount alone, with their record types.
uint16_t AmountRecordType(int32_t purpose) {
  // 0 marks a purpose that needs more than the bare amount; SubmitTextInput then tries its other
  // branches.
  switch (purpose) {
    case kDeposit: return kDepositType;
    case kWithdraw: return kWithdrawType;
    case kAmountC: return kAmountCType;
    case kAmountA: return kAmountAType;
    case kAmountB: return kAmountBType;
    default: return 0;
  }
}

}  // namespace

// Returns -1 for a control that isn't handled here; handled ones return 0 or 1.
int KNFieldScene::OnTextInputControl(uint32_t controlId, int code, uint32_t now) {
  switch (controlId) {
    case kQuitButton:
      OnDisplayToggleKey('r');
      // A non-zero g_QuitRequestTime means the quit was already sent, so a second press sends
      // nothing. That is why a clock of 0 is stored as 1.
      if (g_QuitRequestTime != 0) return 1;
      g_QuitRequestTime = now != 0 ? now : 1;
      SendQuitDirect();
      return 0;
    case kServerSelectButton:
      actionStamp2 = now;
      SendOwnValueRecord(kPacketQuit, kPacketQuitSize, 0);
      return 1;
    case kChannelButton:
      // Without a channel window there is nothing to choose from, so the button sends the quit at
      // once.
      if (Control(kChannelWindow) == nullptr) {
        actionStamp2 = now;
        SendQuitDirect();
        return 1;
      }
      Hide(Control(kSystemMenu));
      ShowChannelWindow();
      return ConfirmDestination(now);
    case kChannelList:
      ChooseChannelRow(code, now);
      return 1;
    case kGoldButton:
      if (!OwnAlive()) return 0;
      // The open window decides what the gold is for, storage before trade; with neither open the
      // button hides the box.
      if (Shown(storageWindow)) {
        OpenTextInputBox(kDeposit, kDepositLabel);
      } else if (Shown(tradeWindow)) {
        // Once the trade record holds a gold amount the box doesn't open again for it;
        // SubmitTextInput writes that field.
        if (g_ObjectManager != nullptr && ReadU32(g_ObjectManager->TradeBuffer + kTradeGoldOffset) != 0) return 0;
        OpenTextInputBox(kTradeGold, kTradeLabel);
      } else {
        Hide(textInputBox);
      }
      Hide(Control(kChannelButtonPanel));
      return 0;
    case kStorageGoldButton:
      if (OwnAlive() && Shown(storageWindow)) OpenTextInputBox(kWithdraw, kWithdrawLabel);
      return 1;
    case kOkButton: return SubmitTextInput(now);
    case kCancelButton: CloseTextInputBox(); return 0;
    case kEdit:
      // An event from the edit field submits just as OK does, except for purpose 5.
      if (OwnAlive() && textInputPurpose != 5) return SubmitTextInput(now);
      return 1;
    default: return -1;
  }
}

// Sets the purpose before the box is shown, since the later OK knows only textInputPurpose.
void KNFieldScene::OpenTextInputBox(int32_t purpose, int labelEntry) {
  textInputPurpose = purpose;
  fieldplacing::SetText(fieldcontrolevents::FindControl(*this, kLabel), StrDef(labelEntry));
  if (ControlContainer != nullptr && Control(kEdit) != nullptr) ControlContainer->SetFocus(Control(kEdit));
  fieldplacing::Show(textInputBox);
  Hide(Control(kChannelButtonPanel));
}

// Checks the text, then sends what the purpose asks. Refused input mostly leaves the box open so
// it can be corrected; a stack split closes it either way and returns 0 when nothing was sent.
int KNFieldScene::SubmitTextInput(uint32_t now) {
  auto* edit = As<SEditableText>(kEdit);
  if (edit == nullptr) return 1;
  const auto keepFocus = [&] {
    if (ControlContainer != nullptr) ControlContainer->SetFocus(edit);
  };
  std::string text = edit->GetEditText();
  // The word "all" only fills in the full amount, from storage for a withdrawal and from the
  // carried gold otherwise; a further OK sends it. For the remaining purposes the word is
  // swallowed and the field stays as it is.
  if (text == "all") {
    const bool storage = textInputPurpose == kWithdraw;
    if (storage || textInputPurpose == kDeposit || textInputPurpose == kTradeGold || textInputPurpose == kAmountC)
      edit->SetEditText(std::to_string(storage ? StorageGold() : CarriedGold()).c_str());
    return 1;
  }
  const TypedAmount amount = ReadTypedAmount(text);
  if (text.empty()) {
    keepFocus();
    return 1;
  }
  // These purposes take free text, so the number checks below must not apply to them.
  const bool anyText = textInputPurpose == kItemText || textInputPurpose == kSubGuild ||
                       textInputPurpose == kCursorItemText;
  if (textInputPurpose == kStackSplit && !amount.number) {
    ShowStrDefMessage(kBadSplitEntry, 0, 1000);
    keepFocus();
    return 1;
  }
  // The amount must fit, and a deposit must not exceed the carried gold: with 500 carried, 500
  // passes and 501 is refused.
  if (!anyText && textInputPurpose != kStackSplit &&
      (!amount.fits || (textInputPurpose == kDeposit && amount.value > CarriedGold()))) {
    ShowStrDefMessage(kBadAmountEntry, 0, 1000);
    keepFocus();
    Hide(Control(kChannelButtonPanel));
    return 1;
  }
  // The typed amount is the only value these records carry; type 0 falls through to the branches
  // below.
  if (const uint16_t type = AmountRecordType(textInputPurpose)) {
    SendOwnValueRecord(type, kAmountSize, static_cast<uint32_t>(amount.value));
  } else if (textInputPurpose == kTradeGold && g_ObjectManager != nullptr) {
    // The offer changes, so both accept switches are turned off before the new amount goes out.
    ShowSwitch(kTradeOwnAccept, false);
    ShowSwitch(kTradePartnerAccept, false);
    uint8_t* trade = g_ObjectManager->TradeBuffer;
    // Written into the shared trade buffer, so the whole record is sent with the items it already
    // holds, and the gold button sees that an amount is set.
    WriteU32(trade + kTradeGoldOffset, static_cast<uint32_t>(amount.value));
    SendOwnRecord(trade, kTradeSize, kTradeType);
    char shown[24];
    std::snprintf(shown, sizeof shown, "%10lld", static_cast<long long>(amount.value));
    fieldplacing::SetText(Control(kTradeOwnGold), shown);
    tradeState = now;
  } else if (textInputPurpose == kItemText) {
    SubmitItemText();
  } else if (textInputPurpose == kSubGuild) {
    const KNHuman* target = FindFieldHuman(menuTargetId);
    // The name stays empty when the menu's target can no longer be found.
    const std::string name = target != nullptr ? std::string(target->Name, strnlen(target->Name, sizeof target->Name)) : "";
    std::string line = name + " " + text;
    // A line of 16 or more characters is cut to 14, while 15 pass whole: "Alice Guardians1"
    // becomes "Alice Guardian".
    if (line.size() >= kSubGuildLimit) line.resize(kSubGuildCut);
    // Checked after the cut, on exactly the text that is sent; a refusal leaves the box open.
    if (!IsValidInputText(line.c_str(), true)) {
      ShowStrDefMessage(kBadNameEntry, 0, 2000);
      return 1;
    }
    RememberSlashWord("subcreate");
    std::vector<uint8_t> record = BuildChatCommand(OwnObjectId(), "subcreate", line);
    SendPacketThrottled(record.data(), static_cast<int>(record.size()));
  } else if (textInputPurpose == kCursorItemText) {
    // The typed text becomes the caption of the item on the cursor, then its drop goes on.
    if (SGridControlItem* item = gridaction::CarriedItem()) {
      // Copies at most 15 bytes of the text; the caption has to be rendered again afterwards to
      // show it.
      std::snprintf(item->sprite.caption, sizeof item->sprite.caption, "%.*s", static_cast<int>(kCursorTextLength),
                    text.c_str());
      RenderCaption(item->sprite, item->sprite.color);
    }
    // The pending grid is taken out of the member before the commit, so the member is already
    // clear while CommitCursorDrop runs.
    SGridControl* grid = pendingDropGrid;
    pendingDropGrid = nullptr;
    if (grid != nullptr) grid->CommitCursorDrop();
  } else if (textInputPurpose == kStackSplit) {
    const bool sent = SendStackSplit(amount);
    CloseTextInputBox();
    return sent ? 1 : 0;
  }
  CloseTextInputBox();
  return 1;
}

// The split goes only while the saved item still lies at its cell of an inventory page
// and the amount leaves at least one behind.
bool KNFieldScene::SendStackSplit(const TypedAmount& amount) {
  // savedGridIndex counts cells through all pages in turn; the quotient is the page and the
  // remainder the cell, five to a row: cell 13 is column 3, row 2.
  if (savedGridIndex < 0 || savedGridIndex >= kInventoryPages * kInventoryPageCells) return false;
  SGridControl* page = inventoryGrids[savedGridIndex / kInventoryPageCells];
  const int cell = savedGridIndex % kInventoryPageCells;
  SGridControlItem* item = page != nullptr ? page->GetItemByOrigin(cell % 5, cell / 5) : nullptr;
  const ItemData* data = item != nullptr ? item->GetItemData() : nullptr;
  if (data == nullptr || DropKind(page->equipSlotBit, page->gridKind) != 1) return false;
  uint8_t identity[kItemDataSize] = {};
  EncodeItemData(*data, identity);
  // Compares the encoded bytes with those saved earlier, so another item, or the same one changed
  // meanwhile, is not split.
  if (std::memcmp(identity, savedGridItem, kItemDataSize) != 0) return false;
  // At least one must move and one stay: a stack of 10 allows 1 to 9.
  if (!amount.fits || amount.value < 1 || amount.value >= GetItemAmount(data)) return false;
  uint8_t split[kItemSplitSize] = {};
  // The record names the source cell, the item and the amount to take off, in the last 12 of its
  // 24 bytes.
  WriteU32(split + 12, static_cast<uint32_t>(savedGridIndex));
  WriteU32(split + 16, static_cast<uint32_t>(data->ItemIndex));
  WriteU32(split + 20, static_cast<uint32_t>(amount.value));
  SendOwnRecord(split, sizeof split, kItemSplitType);
  return true;
}
