// The keys the field takes on key-down: the server's time (Insert), the four inventory
// pages (F1..F4), the item teleport (F11), the numpad motions (sit, rest, the gestures)
// and the chat's paging keys.
#include <algorithm>

#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/ChatCommand.h"
#include "game/core/net/PacketType.h"
#include "game/field/KNFieldScene.h"
#include "game/field/scene/FieldRequests.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/UIControlType.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/grids/SGridControl.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

// Each key passes a chain of early exits: the shared input gate, the base scene, then the field's
// own keys. Inventory and paging keys act on the windows at once. Numpad keys only ask the server
// for a motion, and the player's PendingMotionRequest keeps a second request back while one is
// outstanding.
constexpr int kInsertKey = 45, kF1 = 112, kF4 = 115, kF11 = 122, kNumpad0 = 96, kNumpad9 = 105;
constexpr int kPageUp = 33, kPageDown = 34;
constexpr uint32_t kOtherList = 670, kOtherListGate = 669;
constexpr uint32_t kPageTabFirst = 67076;
constexpr int kActivePageTexture = 527, kPageTexture = 528;
constexpr uint32_t kKeyActionGuard = 500;
constexpr int kMotionRequestSize = 20;

bool IsDead(const KNHuman& h) { return h.Dying != 0 || h.Motion == 11 || h.Motion == 12; }

}  // namespace

int KNFieldScene::OnKeyDownEvent(int key) {
  const uint32_t now = g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0;
  if (IsInputGated(now)) return 1;
  // The base scene sees the key first; when it answers 1, none of the field's keys below run.
  if (KNScene::OnKeyDownEvent(key) == 1) return 1;
  if (key == kInsertKey) {
    SendChatCommand("time", "");
    return 0;
  }
  // The codes are consecutive, so F3 gives 114 - 112 = page 2.
  if (key >= kF1 && key <= kF4) {
    ShowInventoryPage(key - kF1);
    return 0;
  }
  if (key == kF11) {
    UseTeleportItem(now);
    return 1;
  }
  if (key >= kNumpad0 && key <= kNumpad9) return OnNumpadMotionKey(key, now);
  if (key == kPageUp || key == kPageDown) {
    PageChatList(key == kPageUp);
    return 1;
  }
  return 0;
}

// A shown list pages by its visible rows; the list of control 670 takes the keys while
// control 669 is hidden.
void KNFieldScene::PageChatList(bool up) {
  // The other list needs a gate control that exists and is hidden; a missing gate leaves chatList
  // in charge.
  const SControl* gate = Control(kOtherListGate);
  SListBox* list = gate != nullptr && gate->visible == 0 ? As<SListBox>(kOtherList) : chatList;
  if (list == nullptr || list->visible == 0 || list->scrollBar == nullptr) return;
  // At least one row, so a list reporting no visible rows still scrolls.
  const int32_t page = std::max(list->visibleRows, 1);
  list->scrollBar->SetValue(list->scrollBar->GetValue() + (up ? -page : page));
}

// Opens a hidden window but leaves a shown one open, so a repeated key only selects the page.
void KNFieldScene::ShowInventoryPage(int page) {
  if (inventoryWindow != nullptr && inventoryWindow->visible == 0) ToggleInventoryWindow();
  SelectInventoryTab(page);
  RefreshInventoryPageTabs();
}

void KNFieldScene::SelectInventoryTab(int page) {
  for (int i = 0; i < kInventoryPages; ++i) {
    if (inventoryGrids[i] != nullptr) inventoryGrids[i]->SetVisible(i == page ? 1 : 0);
    if (auto* tab = As<SButton>(kPageTabFirst + static_cast<uint32_t>(i)))
      tab->SetTextureIndex(i == page ? kActivePageTexture : kPageTexture);
  }
  // The page indexes the array unchecked, so callers must pass 0 to kInventoryPages - 1.
  if (inventoryGrids[page] != nullptr) currentInventoryGrid = inventoryGrids[page];
}

int KNFieldScene::OnNumpadMotionKey(int key, uint32_t now) {
  if (key < kNumpad0 || key > kNumpad9) return 0;
  const SControl* focused = ControlContainer != nullptr ? ControlContainer->focused : nullptr;
  // Digits typed into a focused text field must not start a motion.
  if (focused != nullptr && focused->controlType == kControlEditableText && g_FocusEditOnly == 0) return 1;
  KNHuman* p = Player;
  if (p == nullptr || p->Mounted != 0 || IsDead(*p) || p->PendingMotionRequest != -1) return 1;
  if (now < lastKeyActionTime + kKeyActionGuard) return 1;
  const int state = p->Motion;
  // These are codes the 9 and 0 keys request themselves, so a change under way is not asked for
  // twice.
  if (state == 13 || state == 15 || state == 25 || state == 27) return 1;
  // Numpad 1 is 97 and gives 16; numpad 8 gives 23.
  int code = key - 81;
  // From motion 24 this key asks for 25, from 26 it does nothing, otherwise it asks for 13. Numpad
  // 0 mirrors it with 26, 27 and 24.
  if (key == kNumpad9) code = state == 24 ? 25 : state == 26 ? -1 : 13;
  if (key == kNumpad0) code = state == 26 ? 27 : state == 24 ? -1 : 15;
  if (code < 0) return 1;
  uint8_t request[kMotionRequestSize] = {};
  WriteU16(request + 12, static_cast<uint16_t>(code));
  SendOwnRecord(request, kMotionRequestSize, PacketType::MotionRequest);
  p->PendingMotionRequest = code;
  lastKeyActionTime = now;
  swallowNextDigit = 1;
  return 1;
}
