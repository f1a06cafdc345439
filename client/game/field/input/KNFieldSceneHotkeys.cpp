// The field's single-key handlers: each checks that the character is its own (0 for any
// other) and then answers 1, even when there was nothing to do.
#include <cstring>

#include "game/characters/KNHuman.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/scene/FieldRequests.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SCheckBox.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SListBox.h"
#include "game/world/terrain/KNGround.h"

int32_t g_AltDisplayFlag = 1;

namespace {

constexpr int kWindowSound = 51;
constexpr uint32_t kSkillBarSwitch1 = 65646, kSkillBarSwitch2 = 65647, kQuestButton = 65793, kQuoteButton = 299;
constexpr uint32_t kAutoRunCheck = 316, kInventoryCheck = 65791, kCharacterCheck = 65790, kHelpCheck = 65795;
constexpr uint32_t kSidePanel = 475136;
using fieldcontrols::kChatFrame, fieldcontrols::kChatLinePanel;
// Map fields where automatic running is not allowed.
constexpr int kNoAutoRunFields[][2] = {{13, 31}, {14, 30}, {15, 31}, {9, 28}, {8, 27}, {10, 27}};

// Character 0 is refused first because strchr would match it with the string's terminator.
bool Is(int character, const char* own) { return character > 0 && std::strchr(own, character) != nullptr; }
bool Shown(const SControl* control) { return control != nullptr && control->visible != 0; }
// Any one of the three signs is enough, so a body in motion 11 or 12 counts as dead even with
// Dying at 0.
bool IsDead(const KNHuman& h) { return h.Dying != 0 || h.Motion == 11 || h.Motion == 12; }

}  // namespace

// Serves both kinds of switch. A missing control fails both casts and nothing happens, so callers
// need not check the id.
void KNFieldScene::ShowSwitch(uint32_t controlId, bool on) {
  SControl* control = Control(controlId);
  if (auto* box = dynamic_cast<SCheckBox*>(control)) {
    box->isChecked = on ? 1 : 0;
    box->Update();  // its picture (or colour) follows the state, as a click's toggle does
  } else if (auto* button = dynamic_cast<SButton*>(control)) button->ShowSelected(on ? 1 : 0);
}

void KNFieldScene::StepAutoAttackLevel() {
  // Level 10 wraps to 1 and not to 0, so at least one pip stays lit; with the automatic attack off
  // the key changes nothing.
  if (autoAttackOn == 1) SetAutoAttackLevel(autoAttackLevel >= 10 ? 1 : autoAttackLevel + 1);
}

// Inspects the selected player or closes the window. With the window open, the same player or no
// valid one closes it, while a different player sends a new request.
int KNFieldScene::OnInspectKey(int character) {
  if (!Is(character, "yY")) return 0;
  KNHuman* target = nullptr;
  if (selectedTargetId != 0 && g_ObjectManager != nullptr) {
    target = dynamic_cast<KNHuman*>(g_ObjectManager->FindNodeInGroup2(selectedTargetId));
    // A selection that is gone or dead is dropped here, and the target panel is refreshed after
    // the id is cleared so that it shows the new state.
    if (target == nullptr || IsDead(*target)) {
      target = nullptr;
      selectedTargetId = 0;
      RefreshTargetPanel();
    }
  }
  // Only ids 1 to 999 other than the own player can be inspected; any other living target still
  // becomes the focus object below.
  const bool player = target != nullptr && target != Player && target->Id >= 1 && target->Id <= 999;
  if (target != nullptr) focusObject = target;
  const bool windowShown = Shown(inspectWindow.panel);
  if (windowShown && (!player || target->Id == inspectTargetId)) {
    CloseInspectWindow();
  } else if (!player) {
    ShowNoticeBar("Selecione um jogador para inspecionar.", 2000);
  } else {
    RequestInspect(target);
  }
  return 1;
}

int KNFieldScene::ToggleHelpWindow(int character) {
  if (!Is(character, "hH")) return 0;
  if (helpWindow != nullptr) {
    helpWindow->SetVisible(helpWindow->visible != 0 ? 0 : 1);
    ShowSwitch(kHelpCheck, helpWindow->visible != 0);
  }
  PlaySoundIndex(kWindowSound);
  return 1;
}

int KNFieldScene::OnDisplayToggleKey(int character) {
  if (!Is(character, "rR")) return 0;
  ToggleMountFlag();
  return 1;
}

int KNFieldScene::OnFeedMountKey(int character) { return Is(character, "vV") ? FeedMount() : 0; }

int KNFieldScene::OnSkillBarSwitchKey(int character) {
  if (!Is(character, "zZ")) return 0;
  // With the first grid shown it switches to the second bar, otherwise back to the first.
  OnControlEvent(Shown(skillBarGrids[0]) ? kSkillBarSwitch2 : kSkillBarSwitch1, 0);
  return 1;
}

int KNFieldScene::OnQuestKey(int character) {
  if (!Is(character, "xX")) return 0;
  OnControlEvent(kQuestButton, 0);
  return 1;
}

int KNFieldScene::OnQuoteKey(int character) {
  if (!Is(character, "'\"")) return 0;
  OnControlEvent(kQuoteButton, 0);
  return 1;
}

int KNFieldScene::ToggleAutoRun(int character) {
  if (!Is(character, "]}")) return 0;
  // Answers 0 although the key is its own, so the character is offered to the later hotkey rows.
  if (Player != nullptr && Player->ActionLock != 0) return 0;
  // On a listed field the key is used up without changing keyWalkActive, so a run already on is
  // not stopped by it either.
  if (Ground != nullptr)
    for (const auto& field : kNoAutoRunFields)
      if (Ground->fieldX == field[0] && Ground->fieldY == field[1]) return 1;
  // Relies on the value being 0 or 1.
  keyWalkActive = 1 - keyWalkActive;
  ShowSwitch(kAutoRunCheck, keyWalkActive != 0);
  return 1;
}

int KNFieldScene::OnSkillWindowKey(int character) {
  if (!Is(character, "sS")) return 0;
  // The skill window is left as it is while the shop is shown, but the key still counts as
  // handled.
  if (!Shown(shopWindow)) ToggleSkillWindow();
  return 1;
}

int KNFieldScene::OnInventoryKey(int character) {
  if (!Is(character, "iIgG")) return 0;
  ToggleInventoryWindow();
  // The switch is read from the window after the toggle, so it matches what is really shown even
  // if the toggle changed nothing.
  ShowSwitch(kInventoryCheck, Shown(inventoryWindow));
  return 1;
}

int KNFieldScene::OnCharacterKey(int character) {
  if (!Is(character, "cC")) return 0;
  if (Shown(shopWindow) || Shown(tradeWindow)) return 1;
  ToggleCharacterWindow();
  ShowSwitch(kCharacterCheck, Shown(characterWindow));
  return 1;
}

int KNFieldScene::OnMinimapKey(int character) {
  if (!Is(character, "mM")) return 0;
  CycleMinimapMode();
  return 1;
}

int KNFieldScene::OnPanelKey(int character) {
  if (!Is(character, "pP")) return 0;
  if (SControl* panel = Control(kSidePanel)) panel->SetVisible(panel->visible != 0 ? 0 : 1);
  return 1;
}

// Enter opens the chat line with the channel's prefix, or closes it when it is being typed in.
int KNFieldScene::ToggleChatInput(int character) {
  if (character != '\r') return 0;
  auto* edit = dynamic_cast<SEditableText*>(control65671);
  SControl* line = Control(kChatLinePanel);
  // Without the panel the edit control itself is shown and hidden. Past the next check line cannot
  // be null, since edit was cast from that same control.
  if (line == nullptr) line = control65671;
  if (edit == nullptr || ControlContainer == nullptr) return 0;
  // Focus decides between opening and closing, and the channel bar is always set opposite to the
  // line. On opening, the prefix is put in after the edit has the focus.
  if (ControlContainer->focused == edit) {
    line->SetVisible(0);
    if (chatChannelBar != nullptr) chatChannelBar->SetVisible(1);
    ControlContainer->SetFocus(nullptr);
  } else {
    line->SetVisible(1);
    if (chatChannelBar != nullptr) chatChannelBar->SetVisible(0);
    ControlContainer->SetFocus(edit);
    SetChatPrefix();
  }
  return 1;
}

// The chat grows in three steps of 140 units, then hides; its list shows 5, 15 or 25 rows,
// the newest ones: left where the smaller list stood, its top row would show the newest
// rows at the top of the grown list over empty rows.
int KNFieldScene::CycleChatSize(int character) {
  if (!Is(character, "+=")) return 0;
  // Steps 0, 1 and 2 give 5, 15 and 25 rows and step 3 hides the list; the next press returns to
  // 0. The step advances even when there is no list, and the key is then passed on.
  chatSizeStep = (chatSizeStep + 1) % 4;
  if (chatList == nullptr) return 0;
  PlaceChatList();
  chatList->capacity = SListBox::kMaxRows;
  LayoutChatPanel();
  chatList->visibleRows = chatSizeStep * 10 + 5;
  // Has to follow the new row count, because which rows are the newest ones in view depends on how
  // many fit.
  chatList->ShowNewestRows();
  const int shown = chatSizeStep == 3 ? 0 : 1;
  chatList->SetVisible(shown);
  if (SControl* frame = Control(kChatFrame)) frame->SetVisible(shown);
  PlaySoundIndex(kWindowSound);
  return 1;
}
