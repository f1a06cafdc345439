// The character scene's keyboard and mouse: Enter and Esc, Up and Down through the listed
// characters, Insert's "time" command, the keypad's re-prompt, turning the selected
// character with a right drag, and picking characters in the set.
#include <cstdlib>

#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/TextLines.h"
#include "game/core/net/ChatCommand.h"
#include "game/pregame/KNSelectCharScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/layout/UIScale.h"
#include "game/windows/options/SettingsPanel.h"
#include "platform/Messages.h"

namespace {

// Turns keyboard and mouse input into the control events and slot selections that the buttons and
// cards also use, so the checks in OnControlEvent apply to both. A return of 1 means the input was
// taken. In ViewMode 1 the listed characters are walked and picked in ListedSlots order; otherwise
// the Showcase figures are picked. Mouse input passes the base scene, the open panels and the
// numeric password before it can turn or pick a character.
constexpr int kKeyUp = 0x26, kKeyDown = 0x28, kKeyInsert = 0x2D;
constexpr uint32_t kRightButtonHeld = 0x0002;
constexpr int kDragThreshold = 4;
constexpr float kDragRadiansPerPixel = 0.01f;
constexpr uint32_t kNumericRepromptMs = 500, kNameDeleteAskMs = 1000;
constexpr int kAskDeleteEntry = 149, kAskDeleteSecondLine = 200;

uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

}  // namespace

int KNSelectCharScene::OnChar(char ch, intptr_t lParam) {
  if (ch == 13) {
    // Enter in the class name edit submits the creation and still goes on to the control container
    // below; in the roster view it is used up here, even with nothing selected.
    if (classNameEdit != nullptr && ControlContainer->focused == classNameEdit) {
      OnControlEvent(kIdCreateButton, 0);
    } else if (ViewMode == 1 && !IsInputBlocked()) {
      if (SelectedIndex >= 0) OnControlEvent(kIdEnterButton4612, 0);
      return 1;
    }
  } else if (ch == 27) {
    // Esc closes the settings panel first; in the creation view it then cancels an open creation
    // panel, and otherwise it acts as the back button.
    if (settingsPanel != nullptr && settingsPanel->visible) settingsPanel->Close();
    else if (ViewMode == 1 || createPanel == nullptr || createPanel->visible == 0) OnControlEvent(kIdCharBack, 0);
    else OnControlEvent(kIdCreateCancel, 0);
    return 1;
  }
  if (!IsCurrent() || ControlContainer == nullptr) return 0;
  return ControlContainer->OnCharEvent(ch, lParam) == 1 ? 1 : 0;
}

int KNSelectCharScene::OnKeyDown(int key) {
  if ((key == kKeyUp || key == kKeyDown) && ViewMode == 1 && ListedCount > 0 && !IsInputBlocked() && PendingRequest == 0) {
    int position = 0;
    while (position < ListedCount && ListedSlots[position] != SelectedIndex) ++position;
    // A selection that is not listed, such as -1, counts as the first position.
    if (position == ListedCount) position = 0;
    // Up adds ListedCount - 1 so the sum stays non-negative: with 3 listed, position 0 gives (0 +
    // 2) % 3 = 2, the last one.
    const int step = key == kKeyUp ? ListedCount - 1 : 1;
    SelectSlot(ListedSlots[(position + step) % ListedCount], true);
    return 1;
  }
  if (IsCurrent() && ControlContainer != nullptr && ControlContainer->OnKeyDownEvent(key) == 1) return 1;
  if (key == kKeyInsert) SendChatCommand("time", "");
  return 0;
}

int KNSelectCharScene::OnMouseEvent(uint32_t message, uintptr_t wParam, int x, int y) {
  if (KNScene::OnMouseEvent(message, wParam, x, y) == 1) return 1;
  if ((QuestionBox != nullptr && QuestionBox->visible != 0) || (deletePanel != nullptr && deletePanel->visible != 0) ||
      (renamePanel != nullptr && renamePanel->visible != 0) || DataErrorShown())
    return 0;
  const uint32_t now = Now();
  // While the numeric password is still to be given and its panel is hidden, no drag or pick gets
  // through; a left press reopens the keypad once 500 ms have passed since a password was last
  // sent.
  if (NumericPasswordStage == 0 && numericPanel != nullptr && numericPanel->visible == 0) {
    if (message == platform::WM_LBUTTONDOWN && now - LastNumericTime >= kNumericRepromptMs) {
      ShowNumericPrompt();
      return 1;
    }
    return 0;
  }
  if (ViewMode == 1 && SelectedIndex >= 0) {
    if (message == platform::WM_RBUTTONDOWN) {
      DragPressed = 1, DragMoved = 0, DragLastX = x;
    } else if (message == platform::WM_MOUSEMOVE && DragPressed != 0 && (wParam & kRightButtonHeld) != 0) {
      // DragLastX stays at the press point until the pointer is more than 4 pixels away, so the
      // first turn covers the whole distance: 100 to 105 adds 5 * 0.01 = 0.05 radians.
      if (DragMoved == 0 && std::abs(x - DragLastX) > kDragThreshold) DragMoved = 1;
      if (DragMoved != 0) {
        DragRotation += static_cast<float>(x - DragLastX) * kDragRadiansPerPixel;
        DragLastX = x;
      }
    } else if (message == platform::WM_RBUTTONUP) {
      DragPressed = 0;
    }
  }
  const bool inside = x >= g_UIOffsetX && x < ScreenWidth() - g_UIOffsetX && y >= g_UIOffsetY && y < ScreenHeight() - g_UIOffsetY;
  if (message != platform::WM_LBUTTONUP || !inside) return 0;
  if (ViewMode == 1) {
    for (int i = 0; i < ListedCount; ++i) {
      KNHuman* human = Characters[ListedSlots[i]];
      if (human == nullptr || human->HitTestCursor(x, y) == 0) continue;
      OnPicked(human, now);
      return 1;
    }
  } else if (createPanel == nullptr || createPanel->visible == 0) {
    for (int p = 0; p < kShowcaseClasses; ++p)
      if (Showcase[p] != nullptr && Showcase[p]->HitTestCursor(x, y) != 0) {
        PickClass(p);
        return 1;
      }
  }
  return 0;
}

// A listed character under the cursor: selected, or, in the name-confirmed deletion mode,
// the player is asked whether to delete it.
void KNSelectCharScene::OnPicked(TreeNode* picked, uint32_t now) {
  int slot = 0;
  while (slot < kRosterSlots && Characters[slot] != picked) ++slot;
  if (slot == kRosterSlots) return;
  if (NumericPasswordStage == 1 && RosterLoaded != 0 && PendingRequest == 0) SelectSlot(slot, true);
  // The question names the picked slot but its answer acts on SelectedIndex, which is why the
  // selection comes first.
  if (g_NameDeleteMode != 0 && NameDeletePending == 0 && now - NameDeleteTime >= kNameDeleteAskMs) {
    const std::string question = FillPattern(StrDef(kAskDeleteEntry), {Characters[slot]->Name});
    // The context 1 has to equal kNameDeleteContext, by which OnMessageBoxAnswer recognises this
    // question.
    AskQuestion(1, question.c_str(), StrDef(kAskDeleteSecondLine));
  }
}
