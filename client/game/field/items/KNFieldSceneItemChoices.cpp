// Items used after a question or with a choice: the confirmed use of grid 65554, the item
// choice panel's hundred buttons and the use that carries them, and the mount display
// switch. These go through the send gate like the grids' other requests.
#include <cstring>

#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/net/SendPacket.h"
#include "game/field/KNFieldScene.h"
#include "game/field/scene/FieldRequests.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/grids/GridActionSupport.h"
#include "game/ui/grids/ItemGridRules.h"
#include "game/ui/grids/ItemRequests.h"
#include "game/ui/grids/SGridControl.h"

// The mount display flag is the status panel's second display: one switch, two names.
int32_t& g_MountFlag = g_AltDisplayFlag;

namespace {

constexpr uint32_t kConfirmedUseGrid = 65554;
constexpr int kUseKindAbility = 38;
constexpr int32_t kConfirmedUseKind = 14, kMountFoodUseKind = 15;
constexpr int32_t kMountSlot = 14;
constexpr int kConfirmedSound = 47, kUseSound = 41, kScrollSound = 54;
constexpr uint16_t kPacketItemChoiceUse = 0x3C9;
constexpr int kPacketItemChoiceUseSize = 52, kChoicesAt = 34;

// Gives 0 without a timer manager, so callers need no check of their own.
uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

int32_t UseKindOf(SGridControlItem* item) { return gridaction::AbilityOf(item, kUseKindAbility); }

// A result of 0 means no sound, which the caller has to test before playing it.
int SoundOfChoiceUse(int32_t useKind) {
  if (useKind >= 11 && useKind <= 13) return kScrollSound;
  return useKind == 19 ? 0 : kUseSound;
}

}  // namespace

// Looks the item up again from its cell and checks its kind, so a cell that is now empty or holds
// something else ends the use without a request.
void KNFieldScene::UseConfirmedItem(int32_t column, int32_t row) {
  auto* grid = ControlContainer != nullptr ? dynamic_cast<SGridControl*>(ControlContainer->FindControl(kConfirmedUseGrid))
                                           : nullptr;
  SGridControlItem* item = grid != nullptr ? grid->GetItemAt(column, row) : nullptr;
  if (item == nullptr || UseKindOf(item) != kConfirmedUseKind) return;
  const uint32_t now = Now();
  if (!ItemUseGuardPassed(now)) return;
  // The request is built while the item is still untouched; UseUpOne comes after it.
  SendItemUse(OwnItemUse(item, 1, 0, false));  // the grid's own slot, without a page
  lastItemUseTime = now;
  if (g_EventTranslator != nullptr) g_EventTranslator->RightPressUsed = 1;
  gridaction::UseUpOne(item, 1, ItemSlot(item, false));
  PlaySoundIndex(kConfirmedSound);
  RefreshStatusDisplay(0);
}

// Flips one button. The selected flags of the buttons are the only store of the choice, and
// UseItemWithChoices reads them when it builds its packet.
void KNFieldScene::ToggleItemChoice(int32_t index) {
  if (index < 0 || index >= kHotkeyItemButtons || Control(fieldcontrols::kItemButtonPanel) == nullptr) return;
  SButton* button = hotkeyItemButtons[index];
  if (button == nullptr) return;
  button->SetSelected(button->selected != 0 ? 0 : 1);
  button->Update();
}

void KNFieldScene::ClearItemChoices() {
  if (Control(fieldcontrols::kItemButtonPanel) == nullptr) return;
  for (SButton* button : hotkeyItemButtons) {
    if (button == nullptr) continue;
    button->SetSelected(0);
    button->Update();
  }
}

// Sends the pending item together with the chosen buttons. The cell comes from pendingItemSlotA
// and pendingItemSlotB, which must have been set before the call.
void KNFieldScene::UseItemWithChoices() {
  // The cast to 16 signed bits turns the empty mark 0xFFFF into -1, which the next check refuses.
  const auto column = static_cast<int16_t>(pendingItemSlotA), row = static_cast<int16_t>(pendingItemSlotB);
  if (Control(fieldcontrols::kItemButtonPanel) == nullptr || column < 0 || row < 0 || currentInventoryGrid == nullptr) return;
  const uint32_t now = Now();
  SGridControlItem* item = currentInventoryGrid->GetItemAt(column, row);
  if (!ItemUseGuardPassed(now) || item == nullptr) return;
  // Read before UseUpOne, so the choice of sound at the end does not need the item any more.
  const int32_t useKind = UseKindOf(item);
  uint8_t bytes[kPacketItemChoiceUseSize] = {};
  // Writes an ordinary item use first; the lines below turn it into this packet by replacing the
  // type at byte 4.
  EncodeItemUse(OwnItemUse(item, 1, useKind == kMountFoodUseKind ? kMountSlot : 0), OwnObjectId(), bytes);
  WriteU16(bytes + 4, kPacketItemChoiceUse);
  // Has to stay ahead of the loop: these four bytes reach to 35, and the choice bits begin at 34.
  WriteU32(bytes + 32, 0);  // the plain use's item index is not part of this record
  // One bit per button, lowest bit first: button 13 sets bit 5 of byte 35. A hundred buttons fill
  // bytes 34 to 46 of the 52.
  for (int i = 0; i < kHotkeyItemButtons; ++i)
    if (hotkeyItemButtons[i] != nullptr && hotkeyItemButtons[i]->selected != 0)
      bytes[kChoicesAt + i / 8] |= static_cast<uint8_t>(1u << (i % 8));
  SendPacketThrottled(bytes, kPacketItemChoiceUseSize);
  // Back to the empty mark, so a second call without a new pending item does nothing.
  pendingItemSlotA = pendingItemSlotB = 0xFFFF;
  lastItemUseTime = now;
  gridaction::UseUpOne(item, 1, ItemSlot(item, true), 1, false);
  if (const int sound = SoundOfChoiceUse(useKind); sound != 0) PlaySoundIndex(sound);
  RefreshStatusDisplay(0);
}

// Without such a mount the flag keeps its value. Subtracting from 1 swaps 0 and 1, so the flag has
// to hold one of the two.
void KNFieldScene::ToggleMountFlag() {
  if (!HasAltDisplayMount()) return;
  g_AltDisplayFlag = 1 - g_AltDisplayFlag;
  RefreshStatusDisplay(0);
}
