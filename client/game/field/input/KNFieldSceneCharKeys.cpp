// The field's typed characters: Escape closes the topmost of the field's windows, then the
// key goes to the interface, and what no window takes is tried against the hotkey table in
// its order; the first handler that owns the character ends the event.
#include <cstring>
#include <iterator>

#include "game/core/TimerManager.h"
#include "game/core/data/CharacterRecord.h"
#include "game/field/KNFieldScene.h"
#include "game/field/scene/FieldRequests.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/touch/TouchHud.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/windows/options/SettingsPanel.h"

namespace {

constexpr int kEscape = 27, kEnter = 13, kTab = 9;
constexpr uint16_t kResurrectCancelType = 0x3DA;
constexpr int kResurrectCancelSize = 12;
constexpr uint32_t kOverlayPanel = 258;

// A missing record counts as dead, which switches the Alive rows off.
bool OwnAlive() {
  const CharacterRecord* record = OwnCharacterRecord();
  return record != nullptr && record->Status.Hp > 0;
}

bool Shown(const SControl* control) { return control != nullptr && control->visible != 0; }

using Scene = KNFieldScene;
using When = KNFieldScene::HotkeyWhen;

// Digits with Shift on the layouts the game was made for.
constexpr const char* kShiftedDigits = ")!@#$%^&*(";

// clang-format off
constexpr KNFieldScene::HotkeyRow kHotkeys[] = {
    {"", When::Always, [](Scene& s, int c) { return s.UseHotkeyItem(c); }},
    {kShiftedDigits, When::SkillWindowShown, [](Scene& s, int c) { return s.AssignSkillHotkey(c); }},
    {"-_", When::Always, [](Scene& s, int) { s.StepAutoAttackLevel(); return 1; }},
    {"+=", When::Always, [](Scene& s, int c) { return s.CycleChatSize(c); }},
    {"kK", When::Always, [](Scene& s, int) { s.TogglePkMode(); return 1; }},
    {"nN", When::OutsideArenaBox, [](Scene& s, int) { return s.ToggleNKeyOption(); }},
    {"yY", When::Always, [](Scene& s, int c) { return s.OnInspectKey(c); }},
    {"hH", When::Always, [](Scene& s, int c) { return s.ToggleHelpWindow(c); }},
    {"rR", When::Always, [](Scene& s, int c) { return s.OnDisplayToggleKey(c); }},
    {"vV", When::Always, [](Scene& s, int c) { return s.OnFeedMountKey(c); }},
    {"qQ", When::Alive, [](Scene& s, int) { return s.UseHpPotion(); }},
    {"wW", When::Alive, [](Scene& s, int) { return s.UseMpPotion(); }},
    {"eE", When::Alive, [](Scene&, int) { return 1; }},
    {"zZ", When::Alive, [](Scene& s, int c) { return s.OnSkillBarSwitchKey(c); }},
    {"xX", When::Alive, [](Scene& s, int c) { return s.OnQuestKey(c); }},
    {"]}", When::Alive, [](Scene& s, int c) { return s.ToggleAutoRun(c); }},
    {"'\"", When::Alive, [](Scene& s, int c) { return s.OnQuoteKey(c); }},
    {"0123456789)!@#$%^&*(?", When::Alive, [](Scene& s, int c) { return s.OnSkillSlotKey(c); }},
    {" ", When::Alive, [](Scene& s, int c) { return s.OnSpaceAttack(c); }},
    {"sS", When::Always, [](Scene& s, int c) { return s.OnSkillWindowKey(c); }},
    {"iIgG", When::Always, [](Scene& s, int c) { return s.OnInventoryKey(c); }},
    {"cC", When::Always, [](Scene& s, int c) { return s.OnCharacterKey(c); }},
    {"mM", When::Always, [](Scene& s, int c) { return s.OnMinimapKey(c); }},
    {"pP", When::Always, [](Scene& s, int c) { return s.OnPanelKey(c); }},
    {"\r", When::Always, [](Scene& s, int c) { return s.ToggleChatInput(c); }},
};
// clang-format on
static_assert(std::size(kHotkeys) == 25);

// A row with an empty string takes every character. The test for a character above 0 is needed
// because strchr also finds the string's terminator, so 0 would match every row.
bool Takes(const KNFieldScene::HotkeyRow& row, int character) {
  return row.characters[0] == '\0' || (character > 0 && std::strchr(row.characters, character) != nullptr);
}

}  // namespace

std::span<const KNFieldScene::HotkeyRow> KNFieldScene::HotkeyRows() { return kHotkeys; }

// Answers 1 when the character is used up and 0 when it is left over. The checks run from the most
// urgent to the hotkey table, and each early return keeps the later ones from seeing the key.
int KNFieldScene::OnCharEvent(int character, intptr_t lParam) {
  character &= 0xFF;
  if (touchHud != nullptr) touchHud->UpdateTargetPicker();
  // Comes before the ride and input gates, so Escape closes these windows even while other keys
  // are held back.
  if (character == kEscape && CloseTopWindowOnEscape()) return 1;
  if (rideActive == 1) return 0;
  const uint32_t now = g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0;
  if (IsInputGated(now)) return 1;
  // With either of these questions shown, Enter is swallowed here, so it neither reaches the
  // interface nor opens the chat line through the table's last row.
  if (character == kEnter && QuestionBox != nullptr && QuestionBox->visible != 0 &&
      (QuestionBox->GetContext() == 601 || QuestionBox->GetContext() == 927))
    return 1;
  const bool chatKeys = g_FocusEditOnly == 1;
  // While typing goes to the chat line, Escape is handled before the interface sees it; in hotkey
  // mode the interface has the first chance and Escape is handled only if it declines.
  if (chatKeys && character == kEscape) return OnEscapeKey(), 1;
  if (KNScene::OnCharEvent(character, lParam) == 1) return 1;
  if (!chatKeys && character == kEscape) return OnEscapeKey(), 1;
  if (FieldHalted == 1) return 1;
  if (character == kTab) return CycleCameraView(), 1;
  // In chat mode the interface has already had the character, so the single-letter hotkeys must
  // not act on it as well.
  if (chatKeys) return 0;
  const bool alive = OwnAlive();
  for (const HotkeyRow& row : kHotkeys) {
    // A row that does not fit, or whose handler does not answer 1, passes the character on. With
    // the skill window shown, '!' goes to AssignSkillHotkey first and, if that declines, to
    // OnSkillSlotKey for a living character; moving rows changes who wins.
    if (!Takes(row, character)) continue;
    if (row.when == HotkeyWhen::Alive && !alive) continue;
    if (row.when == HotkeyWhen::SkillWindowShown && !Shown(skillWindow)) continue;
    if (row.when == HotkeyWhen::OutsideArenaBox && g_ArenaBoxFlag == 1) continue;
    if (row.handle(*this, character) == 1) return 1;
  }
  return 0;
}

// The target id is cleared with the window because OnInspectKey compares against it to tell a
// second press on the same player from a new request.
void KNFieldScene::CloseInspectWindow() {
  inspectWindow.Hide();
  inspectTargetId = 0;
  if (SControl* overlay = Control(kOverlayPanel)) overlay->SetVisible(0);
}

// Closes or cancels at most one thing per key press, in the order of the tests, and answers true
// for it. False lets OnCharEvent carry on with the same Escape.
bool KNFieldScene::CloseTopWindowOnEscape() {
  if (settingsPanel != nullptr && IsCurrent() && settingsPanel->visible != 0) {
    settingsPanel->Close();
    return true;
  }
  if (contextMenu.openLevels > 0) {
    contextMenu.CloseFrom(0);
    return true;
  }
  if (Shown(inspectWindow.panel)) {
    CloseInspectWindow();
    return true;
  }
  if (readyCheckWindow.AnswerOnEscape()) return true;
  if (pendingResurrectTarget != 0 || resurrectionTargetId != 0) {
    pendingResurrectTarget = 0;
    // Only a resurrection already under way has a target id here and needs the cancel record; a
    // pending one is just forgotten. The record is sent before the id, start and duration are
    // cleared.
    if (resurrectionTargetId != 0) {
      uint8_t cancel[kResurrectCancelSize] = {};
      SendOwnRecord(cancel, kResurrectCancelSize, kResurrectCancelType);
      resurrectionTargetId = 0, resurrectionStart = 0, resurrectionDuration = 0;
      if (resurrectionBar != nullptr) resurrectionBar->SetVisible(0);
    }
    return true;
  }
  if (Shown(auctionWindow.panel)) {
    // An open dialog goes first, so closing the auction window from there takes a second Escape.
    if (auctionWindow.DialogShown()) auctionWindow.CloseDialog();
    else auctionWindow.Close();
    return true;
  }
  if (Shown(exchangeWindow.panel)) {
    // The window itself closes only when CloseOrderPanel reports that it had nothing to close.
    if (!exchangeWindow.CloseOrderPanel()) exchangeWindow.Close();
    return true;
  }
  return false;
}
