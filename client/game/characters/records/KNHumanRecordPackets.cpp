// Records about the own character's data: the record update (0x337) that may empty
// skill-bar slots, the inventory reload (0x185), the affect refresh (0x3B9) with the hourly
// "day" request, and the partner's trade offer (0x383).
#include <cstdio>
#include <cstring>
#include <memory>

#include "game/characters/CurrentFieldScene.h"
#include "game/characters/KNHuman.h"
#include "game/characters/records/HumanRecordHelpers.h"
#include "game/core/TimerManager.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemData.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/TextLines.h"
#include "game/core/net/ChatCommand.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/pregame/CharacterPage.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/ItemRequests.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"

namespace {

constexpr uint32_t kDayRequestInterval = 3600000;
constexpr int kPageCells = 15, kPageColumns = 5, kShownSlots = 60, kFirstShownItem = 41;
constexpr int kTradeWindow = 576, kPartnerConfirm = 601, kPartnerName = 602, kPartnerGold = 603;
constexpr int kOwnConfirm = 617, kOwnName = 618, kFirstOfferGrid = 8192, kOfferGrids = 15;
constexpr int kTradeQuestion = 64, kTradeSecondLine = 28, kTradeContext = 601;

// A bit outside 0 to 31 counts as not set. The range test must come first, since shifting a 32-bit
// value by a negative count or by 32 and more is undefined.
bool BitSet(uint32_t bits, int bit) { return bit >= 0 && bit <= 31 && (bits >> bit & 1) != 0; }

// Whether a skill-bar byte is still learned under the new bits.
bool SlotLearned(uint8_t slot, uint32_t learned, uint32_t second, int characterClass) {
  if (slot == 103) return BitSet(learned, 31);
  if (slot == 104) return BitSet(second, 12);
  if (slot >= 96 && slot <= 102) return BitSet(learned, slot - 72);
  return BitSet(learned, slot - 24 * characterClass);
}

// Takes a grid's item out, off the cursor, and deletes it.
void DropItem(SGridControlItem* item) {
  if (item == nullptr) return;
  // The cursor may still carry this very item, so its pointer is cleared before the delete;
  // otherwise it would point at freed memory.
  if (g_SCursor != nullptr && g_SCursor->carried == item) g_SCursor->carried = nullptr;
  delete item;
}

// The item gets a heap copy of its own, so it does not point into the inventory record or at a
// caller's local value.
SGridControlItem* NewGridItem(const ItemData& data) { return new SGridControlItem(0, 0, new ItemData(data)); }

// The length is bounded by the array, because a name that fills it has no closing zero.
std::string NameOf(const KNHuman& human) { return std::string(human.Name, strnlen(human.Name, sizeof human.Name)); }

// The label shows the name and its length in bytes: "abc" becomes "[abc]:3". A control that is
// missing or is not a text is skipped.
void SetLabel(uint32_t id, const std::string& name) {
  auto* label = dynamic_cast<SText*>(CurrentSceneControl(id));
  if (label == nullptr) return;
  char text[128] = {};
  std::snprintf(text, sizeof text, "[%s]:%d", name.c_str(), static_cast<int>(name.size()));
  label->SetText(text, 1);
}

}  // namespace

int KNHuman::OnRecordFlagsPacket(const uint8_t* packet) {
  if (!IsLocalPlayer() || g_ObjectManager == nullptr) return 1;
  CharacterRecord& record = g_ObjectManager->OwnCharacter;
  const uint32_t learned = ReadU32(packet + 24), second = ReadU32(packet + 28);
  // This comparison needs the old bits, so it must run before the record is overwritten below. An
  // unchanged word costs no sound and no pass over the bar.
  if (learned != record.LearnedSkills) {
    PlaySoundIndex(31);
    bool emptied = false;
    for (uint8_t& slot : g_ObjectManager->SkillBar) {
      // 255 marks an empty slot and is not forgettable itself, so slots that are already empty do
      // not cause a send.
      const bool forgettable = slot < 24 || slot == 103 || slot == 104;
      if (forgettable && !SlotLearned(slot, learned, second, record.Class)) slot = 255, emptied = true;
    }
    // The bar is sent once after the loop, however many slots were emptied.
    if (emptied) SendQuickSlots();
  }
  record.LearnedSkills = learned, record.SkillFlags2 = second;
  // The low half is at +16 and the high half at +20. The high half is widened before the shift, as
  // a 32-bit value cannot be shifted by 32: low 5 and high 1 give 4294967301.
  record.Experience = static_cast<uint64_t>(ReadU32(packet + 16)) | static_cast<uint64_t>(ReadU32(packet + 20)) << 32;
  for (int i = 0; i < 3; ++i) record.RecordValues[i] = ReadU16(packet + 32 + 2 * i);
  record.Gold = ReadI32(packet + 40);
  // The character page holds a gold amount for each character, so the selected one is updated too.
  // The test keeps the index within the page.
  if (g_ObjectManager->SelectedSlotIndex < kPageCharacters)
    page::SetGold(g_ObjectManager->CharacterPage, g_ObjectManager->SelectedSlotIndex, record.Gold);
  g_ObjectManager->Cp = ReadI32(packet + 12);
  if (KNFieldScene* field = CurrentFieldScene()) field->RefreshStatusDisplay(0);
  return 1;
}

// Replaces the whole inventory by first emptying the grids, then decoding each slot into the
// record and placing its item. Without a field scene the record, gold and trade state are still
// updated and only the display is skipped.
int KNHuman::OnGridRefreshPacket(const uint8_t* packet) {
  KNFieldScene* field = CurrentFieldScene();
  if (field != nullptr) field->RefreshInventoryPageTabs();
  if (!IsLocalPlayer() || g_ObjectManager == nullptr) return 1;
  if (field != nullptr) {
    // Each slot maps to a page of 15 cells in rows of 5: slot 37 is page 2, cell 7, so column 2,
    // row 1. Items go one by one through DropItem, which also frees the cursor of them, before the
    // pages are cleared.
    for (int slot = 0; slot < kShownSlots; ++slot) {
      SGridControl* page = field->inventoryGrids[slot / kPageCells];
      const int cell = slot % kPageCells;
      if (page != nullptr) DropItem(page->RemoveItemByOrigin(cell % kPageColumns, cell / kPageColumns));
    }
    for (SGridControl* page : field->inventoryGrids)
      if (page != nullptr) page->Clear();
  }
  CharacterRecord& record = g_ObjectManager->OwnCharacter;
  for (int slot = 0; slot < kInventorySlots; ++slot) {
    record.Inventory[slot] = DecodeItemData(packet + 12 + kItemDataSize * slot);
    SGridControl* page = field != nullptr && slot < kShownSlots ? field->inventoryGrids[slot / kPageCells] : nullptr;
    const int cell = slot % kPageCells;
    // Every slot is stored, but an item is created only for the first 60 slots and for item
    // indices from 41 up.
    if (page != nullptr && record.Inventory[slot].ItemIndex >= kFirstShownItem)
      page->PlaceItem(NewGridItem(record.Inventory[slot]), cell % kPageColumns, cell / kPageColumns);
  }
  record.Gold = ReadI32(packet + 524);
  // A reload also ends a running trade: partner id and confirmation are zeroed as on a cancel, and
  // the window is closed below.
  WriteU16(g_ObjectManager->TradeBuffer + 154, 0);
  g_ObjectManager->TradeBuffer[152] = 0;
  if (field != nullptr) {
    field->ShowTradeWindow(false);
    field->ToggleInventoryWindow();
    field->RefreshStatusDisplay(0);
  }
  return 1;
}

int KNHuman::OnAffectRefreshPacket(const uint8_t* packet) {
  KNFieldScene* field = CurrentFieldScene();
  if (field == nullptr || !IsLocalPlayer()) return 1;
  // The order matters: position b answers to bit b of the entry's third byte. All five are cleared
  // first, so a switch whose entry is gone goes off.
  uint8_t* switches[] = {&AffectFlag8, &Affect8Bit1, &SeeInvisible, &Affect8Bit3, &Affect8Bit4};
  for (uint8_t* s : switches) *s = 0;
  const uint32_t now = ServerNow();
  for (int i = 0; i < kAffectSlots; ++i) {
    const uint8_t* entry = packet + 12 + 8 * i;
    std::memcpy(AffectDetails[i], entry, 8);
    field->affectChangeTimes[i] = now;
    if (entry[0] == 8)
      for (int b = 0; b < 5; ++b)
        if ((entry[2] >> b & 1) != 0) *switches[b] = 1;
    // The type goes into the high byte over a low byte of 255: type 8 gives 2303. A type of 0
    // gives an empty word.
    Affects.Words[i] = entry[0] != 0 ? static_cast<uint16_t>(entry[0] * 256 + 255) : 0;
  }
  ApplyAffects();
  UpdateMoveSpeed();
  field->RefreshToggleSkillIcons();
  const bool noCounters = field->dayCounters[0] == 0 && field->dayCounters[1] == 0;
  // With both counters at zero the request goes out on every refresh; otherwise only when more
  // than an hour has passed since an earlier one. The unsigned difference stays right when the
  // clock wraps past 32 bits.
  if (noCounters || (field->dayRequestTime != 0 && now - field->dayRequestTime > kDayRequestInterval)) {
    field->dayRequestTime = now;
    SendChatCommand("day", "");
  }
  field->RefreshStatusDisplay(1);
  return 1;
}

// Works in two stages, told apart by the partner id in the trade buffer. While it is zero, an
// offer only raises the question; once it is set, each record updates the partner's items, gold
// and mark and opens the window if it is hidden.
int KNHuman::OnTradePacket(const uint8_t* packet) {
  KNFieldScene* field = CurrentFieldScene();
  if (field == nullptr || !IsLocalPlayer() || g_ObjectManager == nullptr) return 1;
  uint8_t* trade = g_ObjectManager->TradeBuffer;
  auto* partnerConfirm = dynamic_cast<SButton*>(CurrentSceneControl(kPartnerConfirm));
  auto* ownConfirm = dynamic_cast<SButton*>(CurrentSceneControl(kOwnConfirm));
  // The marks are the server's to set: each shows at once, not at the pointer's next pass.
  if (partnerConfirm != nullptr) partnerConfirm->ShowSelected(packet[152]);
  const uint16_t partnerId = ReadU16(packet + 154);
  if (ReadU16(trade + 154) == 0 && partnerId != 0) {
    auto* partner = dynamic_cast<KNHuman*>(g_ObjectManager->FindNodeInGroup2(partnerId));
    if (partner == nullptr) return 1;
    char text[128] = {};
    const std::string question =
        FillPattern(StrDef(kTradeQuestion), {NameOf(*partner), std::to_string(partner->Status.Level + 1)});
    std::snprintf(text, sizeof text, "%s", question.c_str());
    if (SMessageBox* box = field->QuestionBox) {
      box->SetMessage(text, kTradeContext, StrDef(kTradeSecondLine));
      box->TargetId = partnerId;
      box->SetVisible(1);
    }
    if (g_SCursor != nullptr) g_SCursor->TakeCarried();
    std::memcpy(trade, packet, sizeof g_ObjectManager->TradeBuffer);
    // The offer is kept, but with partner id and gold zeroed, so the trade does not count as
    // running yet and a further offer asks again.
    WriteU16(trade + 154, 0);
    WriteU32(trade + 148, 0);
    return 1;
  }
  bool changed = false;
  for (int i = 0; i < kOfferGrids; ++i) {
    auto* grid = dynamic_cast<SGridControl*>(CurrentSceneControl(static_cast<uint32_t>(kFirstOfferGrid + i)));
    if (grid == nullptr) continue;
    const ItemData offered = DecodeItemData(packet + 12 + kItemDataSize * i);
    SGridControlItem* removed = grid->RemoveItemAt(0, 0);
    const ItemData* before = removed != nullptr ? removed->GetItemData() : nullptr;
    // With an old item, any differing byte of its data is a change; with an empty cell, only a
    // real item is. The comparison must precede DropItem, because `before` belongs to the removed
    // item.
    if (before != nullptr ? std::memcmp(before, &offered, sizeof offered) != 0 : offered.ItemIndex > 0) changed = true;
    DropItem(removed);
    if (offered.ItemIndex > 0) grid->PlaceItem(NewGridItem(offered), 0, 0);
  }
  char gold[32] = {};
  // The amount is padded to ten places, so 500 gets seven leading blanks. The comparison below is
  // between texts, so it relies on the label having been written with this same format.
  std::snprintf(gold, sizeof gold, "%10d", ReadI32(packet + 148));
  auto* goldText = dynamic_cast<SText*>(CurrentSceneControl(kPartnerGold));
  if (changed || (goldText != nullptr && std::strcmp(goldText->GetText(), gold) != 0)) {
    // A changed offer takes back both confirmations, since they were given for the earlier one.
    // The buffer then copies the mark from the own button, or 0 without one.
    if (ownConfirm != nullptr) ownConfirm->ShowSelected(0);
    if (partnerConfirm != nullptr) partnerConfirm->ShowSelected(0);
    field->tradeChangeTime = ServerNow();
    trade[152] = static_cast<uint8_t>(ownConfirm != nullptr ? ownConfirm->selected : 0);
  }
  if (goldText != nullptr) goldText->SetText(gold, 0);
  SControl* window = CurrentSceneControl(kTradeWindow);
  if (window != nullptr && window->visible == 0) {
    // The partner is looked up by the id in the trade buffer, not the packet's. If that character
    // is not found, the window stays hidden.
    if (auto* partner = dynamic_cast<KNHuman*>(g_ObjectManager->FindNodeInGroup2(ReadU16(trade + 154)))) {
      SetLabel(kOwnName, NameOf(*this));
      SetLabel(kPartnerName, NameOf(*partner));
      field->ShowTradeWindow(true);
    }
  }
  return 1;
}
