// Escape's window order, the two HUD switches of the K and N keys, the inventory's page
// tabs and the automatic attack's level pips.
#include <iterator>

#include "game/core/net/PacketType.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/data/LittleEndian.h"
#include "game/field/scene/FieldRequests.h"
#include "game/field/hud/FieldWindowPlaces.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SCheckBox.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/touch/TouchHud.h"
#include "game/windows/options/SettingsPanel.h"

using namespace fieldwindows;

namespace {

constexpr int kPkModeRecordSize = 16;
constexpr uint32_t kPkModeCheck = 306, kNKeyCheck = 307;
constexpr uint32_t kQuestButton = 65793, kHelpButton = 65795;
constexpr uint32_t kThirdPageTab = 67078, kFourthPageTab = 67079, kThirdTabLabel = 77834, kFourthTabLabel = 77835;
constexpr int32_t kTabMarked = 527, kTabPlain = 528;
constexpr uint32_t kFirstAutoAttackPip = 65775;
constexpr int32_t kAutoAttackPips = 10;

// Needs a control that is not null, which holds for the rows because CloseTopWindow skips those
// whose window is missing.
void Hide(SControl* control) { control->SetVisible(0); }

// The cast gives null for a missing control or one that is not a button, and both are ignored.
void Unselect(SControl* button) {
  if (auto* b = dynamic_cast<SButton*>(button)) b->SetSelected(0);
}

}  // namespace

// The windows Escape closes, topmost first: the first one shown is closed and the key does
// nothing more.
std::span<const KNFieldScene::EscapeRow> KNFieldScene::EscapeRows() {
  using S = KNFieldScene;
  // The order is the priority. The system menu has to stay last: it is taken even when hidden, so
  // while it exists no row after it would get its turn.
  static const EscapeRow rows[] = {
      {[](S& s) { return s.Control(640); }, [](S&, SControl* c) { Hide(c); }},
      {[](S& s) { return s.Control(1054256); },
       [](S& s, SControl* c) { Hide(c), Unselect(s.Control(kQuestButton)), PlaySoundIndex(kWindowSound); }},
      {[](S& s) { return s.Control(8705); }, [](S&, SControl* c) { Hide(c); }},
      {[](S& s) { return s.Control(8961); }, [](S&, SControl* c) { Hide(c); }},
      {[](S& s) { return s.inventoryWindow; }, [](S& s, SControl*) { s.OnControlEvent(65562, 0); }},
      {[](S& s) { return s.skillWindow; }, [](S& s, SControl*) { s.OnControlEvent(65568, 0); }},
      {[](S& s) { return s.Control(3000011); }, [](S&, SControl* c) { Hide(c); }, false, true},
      {[](S& s) { return s.Control(478471); }, [](S&, SControl* c) { Hide(c); }, false, true},
      {[](S& s) { return s.characterWindow; }, [](S& s, SControl*) { s.OnControlEvent(65769, 0); }},
      {[](S& s) { return s.tradeWindow; }, [](S& s, SControl*) { s.ShowTradeWindow(false); }},
      {[](S& s) { return s.Control(475136); }, [](S&, SControl* c) { Hide(c); }},
      {[](S& s) { return s.shopWindow; }, [](S& s, SControl*) { s.ShowShopWindow(false); }},
      {[](S& s) { return s.storageWindow; }, [](S& s, SControl*) { s.ShowStorageWindow(false); }},
      {[](S& s) { return s.Control(kItemTargetWindow); },
       [](S& s, SControl* c) {
         // A turning reel keeps the window open.
         if (IsReelBusy(s.reelPanelB)) return;
         // Reached only with the reel at rest. With a busy reel the key is still used up, since
         // CloseTopWindow stops after the row it picked, and the windows below stay open too.
         g_FieldHoverItemIndex = -1;
         // The text box closes along with this window; left open, it would need another Escape
         // through its own row, the next one.
         if (Shown(s.textInputBox)) s.CloseTextInputBox();
         Hide(c);
         ReserveRightWidth(0);
       }},
      {[](S& s) { return s.textInputBox; }, [](S&, SControl* c) { Hide(c); }},
      {[](S& s) { return s.Control(669); },
       [](S& s, SControl* c) {
         Hide(c);
         // Without this the focus could stay on a control that is no longer visible.
         if (s.ControlContainer != nullptr) s.ControlContainer->SetFocus(nullptr);
       }},
      {[](S& s) { return s.helpWindow; },
       [](S& s, SControl* c) { Hide(c), Unselect(s.Control(kHelpButton)), PlaySoundIndex(kWindowSound); }},
      {[](S& s) { return s.Control(12288); }, [](S&, SControl* c) { Hide(c); }},
      {[](S& s) { return s.portalListWindow; }, [](S&, SControl* c) { Hide(c); }},
      {[](S& s) -> SControl* { return Shown(s.QuestionBox) ? s.QuestionBox : s.InfoBox; },
       [](S&, SControl* c) { Hide(c); }},
      // The system menu closes when shown and opens when nothing above was.
      {[](S& s) { return s.Control(kSystemMenu); },
       [](S&, SControl* c) { c->SetVisible(c->visible != 0 ? 0 : 1); }, true, true},
  };
  return rows;
}

// Answers 1 in every case. The order is skill aim, settings panel, suspended input, touch HUD and
// then the window table, and only one of them acts per press.
int KNFieldScene::OnEscapeKey() {
  // An entry of 0 or more at index 10 or 5 means there is an aim to cancel, so Escape drops that
  // and leaves the windows alone.
  if (skillCastState[10] >= 0 || skillCastState[5] >= 0) {
    CancelSkillAim();
    skillCastState[10] = -1;
    skillCastState[13] = 0;
    return 1;
  }
  // CloseTopWindowOnEscape closes this panel only when the scene is current; this test has no such
  // condition.
  if (settingsPanel != nullptr && settingsPanel->visible != 0) {
    settingsPanel->Close();
    return 1;
  }
  if (g_InputSuspended == 1) return 1;
  if (touchHud != nullptr && touchHud->CloseOnEscape()) return 1;
  CloseTopWindow(true);
  return 1;
}

// Picks the first row that applies and stops. Without byKey the rows marked keyOnly are passed
// over, so such a call cannot open the system menu.
void KNFieldScene::CloseTopWindow(bool byKey) {
  for (const EscapeRow& row : EscapeRows()) {
    if (row.keyOnly && !byKey) continue;
    SControl* window = row.window(*this);
    // An evenHidden row needs only an existing control, the others a visible one; either way the
    // row's close gets a window that is not null.
    if (row.evenHidden ? window == nullptr : !Shown(window)) continue;
    row.close(*this, window);
    return;
  }
}

void KNFieldScene::TogglePkMode() {
  g_PkMode = g_PkMode != 0 ? 0 : 1;
  if (auto* box = dynamic_cast<SCheckBox*>(pkCheckBox)) {
    // The box is checked when the mode is off, the reverse of the switch set below: turning the
    // mode to 1 unchecks the box and shows the switch as on.
    box->isChecked = g_PkMode == 0 ? 1 : 0;
    box->Update();
  }
  uint8_t record[kPkModeRecordSize] = {};
  WriteU32(record + 12, static_cast<uint32_t>(g_PkMode));
  SendOwnRecord(record, kPkModeRecordSize, PacketType::PkMode);
  ShowSwitch(kPkModeCheck, g_PkMode != 0);
}

// The switch shows the reverse of the flag: going from 0 to 1 turns it off.
int KNFieldScene::ToggleNKeyOption() {
  OptionFlag = OptionFlag != 0 ? 0 : 1;
  ShowSwitch(kNKeyCheck, OptionFlag == 0);
  return 1;
}

void KNFieldScene::RefreshInventoryPageTabs() {
  const uint32_t tabs[2] = {kThirdPageTab, kFourthPageTab};
  // Tabs three and four read entries 2 and 3 of inventoryTabFlags, hence the offset of 2.
  for (int i = 0; i < 2; ++i)
    if (auto* tab = As<SPanel>(tabs[i])) tab->SetTextureIndex(inventoryTabFlags[2 + i] != 0 ? kTabMarked : kTabPlain);
  for (uint32_t id : {kThirdTabLabel, kFourthTabLabel})
    if (auto* label = As<SText>(id)) label->SetText("");
}

void KNFieldScene::SetAutoAttackLevel(int32_t level) {
  // The level is stored before the control is checked, so it is kept even when there are no pips
  // to update.
  autoAttackLevel = level;
  if (control65648 == nullptr) return;
  // Pips count from 1 while their ids count from 65775: level 3 shows 65775 to 65777 and hides the
  // other seven.
  for (int32_t pip = 1; pip <= kAutoAttackPips; ++pip)
    if (SControl* control = Control(kFirstAutoAttackPip + static_cast<uint32_t>(pip) - 1))
      control->SetVisible(level >= pip ? 1 : 0);
}
