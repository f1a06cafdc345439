// The character scene's control events: the numeric password on its shuffled keypad, the
// creation, the entry, the two deletions and the scene's own buttons.
#include <cstring>
#include <string>

#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/SkillRules.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/profile/LoginProfile.h"
#include "game/core/profile/SessionSecret.h"
#include "game/core/scene/ObjectManager.h"
#include "game/pregame/CharacterRequests.h"
#include "game/pregame/KNSelectCharScene.h"
#include "game/pregame/KNSelectServerScene.h"
#include "game/ui/IEventListener.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/layout/UILayout.h"
#include "game/windows/options/SettingsPanel.h"
#include "platform/Process.h"
#include "platform/Random.h"

namespace {

// Turns the scene's control events into requests to the server. OnControlEvent filters each event
// by roster, pending request and numeric password, then runs the matching step. A create, enter or
// delete request sets PendingRequest, which blocks further controls until the packet handlers
// clear it; the name-confirmed deletion waits on NameDeletePending instead. NumericPasswordStage
// links the keypad to the server's verdicts: 0 asks, 1 is passed, 2 awaits the check, and 3 to 5
// are the steps of a change.
constexpr uint32_t kEnterGuardMs = 2000;
constexpr int kNumericDigits = 6, kMinNumeric = 4, kMinName = 4, kMaxName = 12;
// AskQuestion stores one of these in the message box and OnMessageBoxAnswer reads it back to know
// what was confirmed, so the values must stay distinct. OnPicked passes the name deletion's 1 as a
// literal.
constexpr int kBackContext = 65796, kDeleteContext = 4615, kSiteContext = 65875, kNameDeleteContext = 1;
constexpr int kPromptText = 236, kConfirmText = 239;
constexpr int kNameDeleteWait = 206, kDeleteQuestion = 18, kBackQuestion = 11;

uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }

const char* EditText(const SEditableText* edit) { return edit != nullptr ? edit->GetEditText() : ""; }

// A name the server takes: 4..12 characters of the allowed set without the 0xA1 0xA1 pair;
// the string-table entry of the refusal, or 0.
int NameRefusal(const char* name) {
  const size_t length = std::strlen(name);
  // Length is counted in bytes and tested before the character set: 3 bytes give 15 whatever they
  // are, 12 pass on to the set test, and 13 give 16.
  if (length < kMinName) return 15;
  if (length > kMaxName) return 16;
  if (!IsValidCharacterName(name) || std::strstr(name, "\xA1\xA1") != nullptr) return 17;
  return 0;
}

}  // namespace

void KeepNumericPassword(const char* text) {
  if (g_LoginProfile.SaveCredentials == 0 || text[0] == '\0') return;
  // The whole field is zeroed first because the copy brings no terminator: without this, "1234"
  // stored over "567890" would read "123490". The copy stops one byte short of the field to keep a
  // final zero.
  std::memset(g_LoginProfile.NumericPassword, 0, sizeof g_LoginProfile.NumericPassword);
  std::memcpy(g_LoginProfile.NumericPassword, text, strnlen(text, sizeof g_LoginProfile.NumericPassword - 1));
  SaveLoginProfile();
}

int KNSelectCharScene::OnControlEvent(uint32_t controlId, int code) {
  const bool always = controlId == kIdCharOptions || controlId == kIdCharBack;
  // Before the roster arrives or while a request is open, other controls are swallowed: 1 is
  // returned and nothing happens.
  if ((RosterLoaded == 0 || PendingRequest != 0) && !always) return 1;
  const bool keypad = controlId >= kIdKeypadFirst && controlId < kIdKeypadFirst + 10;
  if (always || keypad || controlId == kIdKeypadOk || controlId == kIdKeypadChange) return HandleGateControl(controlId, code);
  if (controlId == kIdKeypadClose) {
    if (numericPanel != nullptr) numericPanel->SetVisible(0);
  } else if (controlId == kIdCharMessageBox) {
    OnMessageBoxAnswer(code);
  }
  // Until the password is given, any control that gets this far brings up the prompt instead of
  // its own action. Closing the keypad at this stage therefore shows it again, reshuffled. A
  // layout without the panel or its edit skips this gate.
  if (NumericPasswordStage == 0 && numericPanel != nullptr && numericEdit != nullptr) {
    ShowNumericPrompt();
    return 1;
  }
  if (controlId == kIdCharMessageBox || controlId == kIdKeypadClose) return 1;
  switch (controlId) {
    case kIdCardCreate:
      if (FirstFreeSlot() >= 0) OnControlEvent(kIdOpenCreation, 0);
      break;
    case kIdCardDelete:
      if (SelectedIndex >= 0) OnControlEvent(kIdDeleteButton, 0);
      break;
    case kIdOpenCreation: PlayCameraAction(0); break;
    case kIdDeleteButton: AskQuestion(kDeleteContext, StrDef(kDeleteQuestion)); break;
    case kIdCreateCancel:
      for (KNHuman* human : Showcase)
        if (human != nullptr) human->Selected = 0;
      PlayCameraAction(1);
      break;
    case kIdCreateButton: RequestCreate(); break;
    case kIdEnterButton4612: RequestEnter(); break;
    case kIdDeleteOk: RequestDelete(); break;
    case kIdDeleteCancel:
      if (deletePanel != nullptr) deletePanel->SetVisible(0);
      ControlContainer->SetFocus(nullptr);
      break;
    case kIdRenameOk: OnRenameOk(); break;
    case kIdRenameCancel:
      if (renamePanel != nullptr) renamePanel->SetVisible(0);
      // Giving up the typed name ends the wait, so OnPicked may ask about a character again.
      NameDeletePending = 0;
      break;
    case kIdImeToggle: ToggleFocusedEditIme(); break;
    default:
      if (controlId >= kIdCardFirst && controlId < kIdCardFirst + kCharacterCards) {
        // Cards show a window into the list: with CardOffset 3, the third card (2) means listed
        // position 5. A card past the end of the list does nothing.
        const int listed = CardOffset + static_cast<int>(controlId - kIdCardFirst);
        if (listed < ListedCount) SelectSlot(ListedSlots[listed], true);
      }
      break;
  }
  return 1;
}

// The controls that answer before the numeric password is given.
int KNSelectCharScene::HandleGateControl(uint32_t controlId, int) {
  if (controlId == kIdCharOptions) {
    if (settingsPanel != nullptr) settingsPanel->Open();
  } else if (controlId == kIdCharBack) {
    if (ViewMode == 1) AskQuestion(kBackContext, StrDef(kBackQuestion));
    else PlayCameraAction(1);
  } else if (controlId == kIdKeypadOk) {
    OnKeypadOk();
  } else if (controlId == kIdKeypadChange) {
    OnKeypadChange();
  } else {
    // OnControlEvent lets just the ten keypad buttons reach this branch, so the difference is a
    // button index of 0 to 9, not the digit on it.
    OnKeypadDigit(static_cast<int>(controlId - kIdKeypadFirst));
  }
  return 1;
}

void KNSelectCharScene::OnMessageBoxAnswer(int code) {
  if (QuestionBox == nullptr) return;
  if (code == kMessageBoxCancel) {
    QuestionBox->SetVisible(0);
    return;
  }
  const int32_t context = QuestionBox->GetContext();
  QuestionBox->SetVisible(0);
  if (context == kBackContext) {
    if (g_ObjectManager != nullptr) g_ObjectManager->ChangeScene(kSceneSelectServer);
  } else if (context == kDeleteContext) {
    // Confirming does not delete yet: it opens the panel whose OK runs RequestDelete with the text
    // of deleteEdit.
    if (SelectedIndex >= 0 && deletePanel != nullptr) {
      deletePanel->SetVisible(1);
      if (deleteEdit != nullptr) ControlContainer->SetFocus(deleteEdit);
    }
  } else if (context == kSiteContext) {
    platform::OpenInBrowser(kGameSiteAddress);
  } else if (context == kNameDeleteContext) {
    const std::string name = SelectedIndex >= 0 ? page::Name(Pages[SelectedIndex / kPageCharacters].data(), SelectedIndex % kPageCharacters) : "";
    if (SelectedIndex >= 0 && !name.empty()) {
      // In this first step the page's name fills both name fields; OnRenameOk later sends the
      // typed name in the second.
      SendRequest(CharSlotActionRequest(SelectedIndex, name, name));
      NameDeletePending = 1;
      NameDeleteTime = Now();
      Notice(StrDef(kNameDeleteWait), 0);
    }
  }
}

void KNSelectCharScene::ShuffleKeypad() {
  platform::srand(Now());
  uint8_t remaining[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
  // Digits are drawn without repeats: each pick is taken out and the rest close up. If the first
  // pick is 2, button 0 gets digit 3 and 10 - 2 - 1 = 7 bytes move down, leaving nine to draw
  // from. In the last round left is 1, so pick is 0 and nothing moves.
  for (int k = 0, left = 10; k < 10; ++k, --left) {
    const int pick = platform::rand() % left;
    KeypadDigits[k] = remaining[pick];
    std::memmove(remaining + pick, remaining + pick + 1, static_cast<size_t>(left - pick - 1));
    if (keypadButtons[k] != nullptr) keypadButtons[k]->SetCaption(std::to_string(KeypadDigits[k]).c_str());
  }
  // Each shuffle also drops the digits typed so far, so a caller that still needs NumericText must
  // use it before shuffling.
  std::memset(NumericText, 0, sizeof NumericText);
  if (numericEdit != nullptr) numericEdit->SetEditText("");
}

void KNSelectCharScene::ShowNumericPrompt() {
  if (numericPanel != nullptr) {
    CentreOnScreen(numericPanel);
    numericPanel->SetVisible(1);
  }
  ShuffleKeypad();
  Notice(UIString(kPromptText).c_str(), 2000);
}

void KNSelectCharScene::OnKeypadDigit(int button) {
  const size_t length = std::strlen(NumericText);
  if (length >= kNumericDigits) return;
  // No terminator is written, so the buffer must be zero past the typed digits, as the memset
  // calls leave it. If KeypadDigits[0] is 7, button 0 appends '7' while the edit shows one more
  // star.
  NumericText[length] = static_cast<char>('0' + KeypadDigits[button]);
  if (numericEdit != nullptr) numericEdit->SetEditText(std::string(length + 1, '*').c_str());
}

void KNSelectCharScene::OnKeypadOk() {
  if (NumericPasswordStage != 0 || std::strlen(NumericText) < kMinNumeric) return;
  KeepNumericPassword(NumericText);
  SendNumericPassword(NumericText);
  // Stage 2 makes further presses of OK do nothing until OnNumericAccepted or OnNumericRefused
  // moves the stage.
  NumericPasswordStage = 2;
}

// A change of the numeric password: the old one is checked, then the new one is typed
// twice; a confirmation that differs starts the typing again.
void KNSelectCharScene::OnKeypadChange() {
  if (std::strlen(NumericText) < kMinNumeric) return;
  if (NumericPasswordStage == 0) {
    SetSessionSecretTail(NumericText);
    SendRequest(NumericPasswordRequest(NumericText, 0));
    if (numericPanel != nullptr) numericPanel->SetVisible(0);
    // The request equals a plain login check; stage 3 is what makes OnNumericAccepted ask for a
    // new password instead of finishing.
    NumericPasswordStage = 3;
  } else if (NumericPasswordStage == 4) {
    std::memcpy(NewNumericText, NumericText, sizeof NewNumericText);
    std::memset(NumericText, 0, sizeof NumericText);
    if (numericEdit != nullptr) numericEdit->SetEditText("");
    Notice(UIString(kConfirmText).c_str(), 2000);
    NumericPasswordStage = 5;
  } else if (NumericPasswordStage == 5) {
    if (std::strcmp(NumericText, NewNumericText) == 0) {
      SetSessionSecretTail(NumericText);
      // The 1 marks a new password, where the checks of an existing one send 0. The stage stays 5,
      // which OnNumericAccepted needs to store NewNumericText.
      SendRequest(NumericPasswordRequest(NumericText, 1));
      if (numericPanel != nullptr) numericPanel->SetVisible(0);
    } else {
      // The stage stays 5 and NewNumericText is kept, so it is the confirmation that has to be
      // typed again.
      std::memset(NumericText, 0, sizeof NumericText);
      if (numericEdit != nullptr) numericEdit->SetEditText("");
    }
  }
}

void KNSelectCharScene::SendNumericPassword(const char* text) {
  if (std::strlen(text) < kMinNumeric) return;
  SetSessionSecretTail(text);
  SendRequest(NumericPasswordRequest(text, 0));
  if (numericPanel != nullptr) numericPanel->SetVisible(0);
  // Starts the 500 ms in which OnMouseEvent does not reopen the keypad on a click.
  LastNumericTime = Now();
}

void KNSelectCharScene::RequestCreate() {
  if (PickedClass < 0) return NoticeEntry(14);
  const char* name = EditText(classNameEdit);
  if (const int refusal = NameRefusal(name); refusal != 0) return NoticeEntry(refusal);
  const int index = FirstFreeSlot();
  if (index < 0) return;
  // Remembered so that LoadRoster can select the new character once a roster shows this slot
  // filled.
  CreatedIndex = index;
  SendRequest(CreateCharacterRequest(index, name, PickedClass));
  PendingRequest = kPendingCreate;
  if (createButton != nullptr) createButton->SetEnabled(0);
  LastCreateTime = Now();
}

void KNSelectCharScene::RequestEnter() {
  const uint32_t now = Now();
  // After a first request, another is dropped for 2000 ms: entered at 10000, a press at 11999 is
  // ignored and one at 12000 goes on.
  if (EnterRequested != 0 && now - LastEnterTime < kEnterGuardMs) return;
  const uint8_t card = g_ObjectManager != nullptr ? g_ObjectManager->SelectedSlotIndex : 255;
  // SelectSlot stores 255 as the card when nothing is selected, so the range test refuses that
  // case too.
  if (SelectedIndex < 0 || card > 3) return NoticeEntry(14);
  if (page::Name(Pages[SelectedIndex / kPageCharacters].data(), card).empty()) return;
  if (g_LoginProfile.SaveCredentials != 0) {
    g_LoginProfile.CharSlot = SelectedIndex;
    SaveLoginProfile();
  }
  SaveLastSlot(SelectedIndex);
  SendRequest(EnterWorldRequest(SelectedIndex));
  PendingRequest = kPendingEnter;
  LastEnterTime = now;
  EnterRequested = 1;
  SetEnterControlsEnabled(0);
}

void KNSelectCharScene::RequestDelete() {
  if (SelectedIndex < 0) return;
  // SelectedIndex chooses the page and the object manager's card the place in it: slot 6 is page
  // 1, card 2. The modulo keeps the card inside the page even at 255.
  const uint8_t card = g_ObjectManager != nullptr ? g_ObjectManager->SelectedSlotIndex : 0;
  const std::string name = page::Name(Pages[SelectedIndex / kPageCharacters].data(), card % kPageCharacters);
  SendRequest(DeleteCharacterRequest(SelectedIndex, name, EditText(deleteEdit)));
  PendingRequest = kPendingDelete;
  // The request above has to be built from the edit's text before it is emptied here.
  if (deleteEdit != nullptr) deleteEdit->SetEditText("");
  if (deletePanel != nullptr) deletePanel->SetVisible(0);
  ControlContainer->SetFocus(nullptr);
}

// The second step of the name-confirmed deletion: the typed name goes with the page's.
void KNSelectCharScene::OnRenameOk() {
  if (renamePanel != nullptr) renamePanel->SetVisible(0);
  const char* typed = EditText(renameEdit);
  if (const int refusal = NameRefusal(typed); refusal != 0) return NoticeEntry(refusal);
  if (SelectedIndex < 0) return;
  const uint8_t card = g_ObjectManager != nullptr ? g_ObjectManager->SelectedSlotIndex : 0;
  const std::string name = page::Name(Pages[SelectedIndex / kPageCharacters].data(), card % kPageCharacters);
  // renameEdit keeps its text after sending, because OnSlotAction shows it in the notice when the
  // deletion succeeds.
  SendRequest(CharSlotActionRequest(SelectedIndex, name, typed));
  NameDeletePending = 1;
  NameDeleteTime = Now();
}

void KNSelectCharScene::Notice(const char* text, int32_t duration) {
  if (NoticePanel == nullptr) return;
  NoticePanel->SetText(text, duration);
  NoticePanel->Show(1, 1);
}

void KNSelectCharScene::NoticeEntry(int entry, int32_t duration) { Notice(StrDef(entry), duration); }

void KNSelectCharScene::AskQuestion(int32_t context, const char* text, const char* secondLine) {
  if (QuestionBox == nullptr) return;
  // There is one box, so a new question replaces the text and context of one still open.
  QuestionBox->SetMessage(text, context, secondLine);
  QuestionBox->SetVisible(1);
}
