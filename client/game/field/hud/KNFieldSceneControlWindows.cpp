// The control rows of the windows and HUD buttons: toggles of the large windows, the
// system menu, the help and quest pages, the destination window and the multi-selection
// panel, and the questions some buttons ask first.
#include <cstring>
#include <string>

#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/TextLines.h"
#include "game/core/scene/TextLists.h"
#include "game/field/KNFieldScene.h"
#include "game/field/combat/SkillCast.h"
#include "game/field/hud/FieldControlRows.h"
#include "game/field/hud/FieldWindowPlaces.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/render/RenderDevice.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/grids/GridActionSupport.h"
#include "game/windows/options/AddSettingsPanel.h"
#include "game/windows/options/SettingsPanel.h"

namespace {

using namespace fieldcontrolevents;
using fieldplacing::Hide;
using fieldplacing::Show;
using fieldwindows::Shown;
using gridaction::Ask;
using S = KNFieldScene;

constexpr uint32_t kSystemMenu = fieldwindows::kSystemMenu, kHudMenu = 65788, kHudMenuToggle = 67022;
constexpr uint32_t kCharacterCheck = 65790, kInventoryCheck = 65791, kHelpCheck = 65795, kQuestCheck = 65793;
constexpr uint32_t kNoticeWindow = 669, kNoticeList = 670, kEventPanel = 475136, kEventCheck = 5742;
constexpr uint32_t kItemChoicePanel = 8705, kFirstItemChoice = 8706;
// 228 does double duty in row 878: it is the number of the text entry and also the purpose given
// to the question.
constexpr int kCityQuestion = 228, kCityQuestionLine2 = 229, kAskEntry = 319;

SControl* C(S& s, uint32_t id) { return FindControl(s, id); }

// Rows that end by giving the chat line the focus back.
int Refocused(S& s) {
  RefocusChatLine(s);
  return 0;
}

// The help window's four pages: the panels beside their buttons 867, 869, 871 and 873.
void ShowHelpPage(S& s, uint32_t button) {
  // A page's panel has the id after its button's: 873 shows 874 and hides 868, 870 and 872.
  for (uint32_t page : {867u, 869u, 871u, 873u}) {
    if (page == button) Show(C(s, page + 1));
    else Hide(C(s, page + 1));
  }
}

// The mount panel and the 66 attribute controls against the two panels they replace.
void ShowMountPanels(S& s, bool mountShown) {
  // When mountShown is true, 67658 is hidden and 65768, 65771 and 65701 to 65766 are shown; false
  // reverses all of it.
  SControl* outer = C(s, 67658);
  if (mountShown) Hide(outer);
  else Show(outer);
  for (uint32_t id : {65768u, 65771u}) mountShown ? Show(C(s, id)) : Hide(C(s, id));
  for (uint32_t id = 65701; id <= 65766; ++id) mountShown ? Show(C(s, id)) : Hide(C(s, id));
}

void ShowNoticeWindow(S& s) {
  SControl* window = C(s, kNoticeWindow);
  // Without the window nothing is changed, and control 1054273 stays visible so it can be pressed
  // again.
  if (window == nullptr) return;
  FillListFromColorText(dynamic_cast<SListBox*>(C(s, kNoticeList)), "notice.txt");
  const float w = g_RenderDevice != nullptr ? static_cast<float>(g_RenderDevice->width) : 0;
  const float h = g_RenderDevice != nullptr ? static_cast<float>(g_RenderDevice->height) : 0;
  // Centred across, with three tenths of the spare height above it. On a 1024 by 768 screen, a
  // window of 400 by 300 lands at 312 and 140.4.
  window->SetPos((w - window->width) * 0.5f, (h - window->height) * 0.3f);
  Show(window);
  Hide(s.control1054273);
}

// The switch is set from the menu's state after the flip. Both buttons that run this therefore
// keep it in step with the menu.
int ToggleHudMenu(S& s, uint32_t, int, uint32_t) {
  FlipVisible(C(s, kHudMenu));
  s.ShowSwitch(kHudMenuToggle, Shown(C(s, kHudMenu)));
  return 0;
}

// Buttons whose action waits for the question box's OK, asked with their id as purpose.
int AskFirst(S&, uint32_t id, int, uint32_t) {
  // Nothing is done yet. The OK comes back as an event of the question box, where OnConfirmDialog
  // takes over, so the id must stay distinct from other purposes.
  Ask(StrDef(kAskEntry), static_cast<int32_t>(id), nullptr);
  return 1;
}

// This table is searched first, so its ranges take precedence over the chat and panel rows. Rows
// that merely return 0 or 1 have a use: they keep their ids from falling through to
// ConfirmDestination, which could use up a pending item.
constexpr ControlRow kRows[] = {
    {296, 296, [](S& s, uint32_t, int, uint32_t) { return s.CycleMinimapMode(), 0; }},
    {298, 298, [](S& s, uint32_t, int, uint32_t) { return s.OnDisplayToggleKey('r'), 0; }},
    {306, 306, [](S& s, uint32_t, int, uint32_t) { return s.TogglePkMode(), 1; }},
    {65785, 65785, [](S& s, uint32_t, int, uint32_t) { return s.TogglePkMode(), 0; }},
    {307, 307, [](S& s, uint32_t, int, uint32_t) { return s.ToggleNKeyOption(), 1; }},
    {308, 308, [](S& s, uint32_t, int, uint32_t) { return s.CycleCameraView(), 1; }},
    {312, 312, [](S& s, uint32_t, int, uint32_t) { return s.ToggleAutoAttack(), 1; }},
    {1045, 1045, [](S& s, uint32_t, int, uint32_t) { return s.UseHpPotion(), 1; }},
    {1046, 1046, [](S& s, uint32_t, int, uint32_t) { return s.UseMpPotion(), 1; }},
    {1047, 1047, [](S&, uint32_t, int, uint32_t) { return 1; }},
    {65562, 65562,
     [](S& s, uint32_t, int, uint32_t) {
       s.ToggleInventoryWindow();
       // Set from the window itself after the toggle, so the switch is right even if the toggle
       // had no effect.
       s.ShowSwitch(kInventoryCheck, Shown(s.inventoryWindow));
       return Refocused(s);
     }},
    {65568, 65568, [](S& s, uint32_t, int, uint32_t) { return s.ToggleSkillWindow(), Refocused(s); }},
    {65769, 65769,
     [](S& s, uint32_t, int, uint32_t) {
       s.ToggleCharacterWindow();
       s.ShowSwitch(kCharacterCheck, Shown(s.characterWindow));
       return Refocused(s);
     }},
    {kCharacterCheck, kCharacterCheck,
     [](S& s, uint32_t id, int, uint32_t) {
       // While the shop or trade window is open the press is swallowed, and neither the switch nor
       // the window changes.
       if (Shown(s.shopWindow) || Shown(s.tradeWindow)) return 1;
       // Pressing the switch itself inverts its own state, unlike 65769, which copies the state of
       // the window.
       s.ShowSwitch(id, !SwitchOn(C(s, id)));
       s.ToggleCharacterWindow();
       return 0;
     }},
    {kInventoryCheck, kInventoryCheck,
     [](S& s, uint32_t id, int, uint32_t) {
       s.ShowSwitch(id, !SwitchOn(C(s, id)));
       s.ToggleInventoryWindow();
       return 0;
     }},
    {ExchangeWindow::kToggleControl, ExchangeWindow::kToggleControl,
     [](S& s, uint32_t, int, uint32_t) {
       s.exchangeWindow.Create(s.ControlContainer);
       s.exchangeWindow.Toggle();
       return 1;
     }},
    {kHelpCheck, kHelpCheck,
     [](S& s, uint32_t, int, uint32_t) {
       DropFocus(s);
       s.ToggleHelpWindow('h');
       return 0;
     }},
    // The system menu over a drag: the cursor lets go of its item, which stays in its grid.
    {65796, 65796, [](S& s, uint32_t, int, uint32_t) { return Show(C(s, kSystemMenu)), gridaction::DropCarried(), 1; }},
    {65883, 65883, [](S& s, uint32_t, int, uint32_t) { return Hide(C(s, kSystemMenu)), 1; }},
    {67020, 67020,
     [](S& s, uint32_t, int, uint32_t) {
       Hide(C(s, kSystemMenu));
       // Created on first use and then kept in the scene for later presses. Without a container
       // there is no panel to open, and the press only hides the menu.
       if (s.settingsPanel == nullptr && s.ControlContainer != nullptr)
         s.settingsPanel = AddSettingsPanel(s.ControlContainer);
       if (s.settingsPanel != nullptr) s.settingsPanel->Open();
       return 1;
     }},
    {InspectWindow::kCloseButton, InspectWindow::kCloseButton,
     [](S& s, uint32_t, int, uint32_t) { return s.inspectWindow.Hide(), 1; }},
    {67025, 67025, [](S& s, uint32_t, int, uint32_t) { return s.RequestInspect(FindFieldHuman(s.menuTargetId)), 1; }},
    {65787, 65787, ToggleHudMenu},
    {kHudMenuToggle, kHudMenuToggle, ToggleHudMenu},
    {671, 671, [](S& s, uint32_t, int, uint32_t) { return Hide(C(s, kNoticeWindow)), DropFocus(s), 1; }},
    {kEventCheck, kEventCheck,
     [](S& s, uint32_t id, int, uint32_t) {
       FlipVisible(C(s, kEventPanel));
       // Inverted from its own state and not read from the panel, so the two agree only if they
       // did before the press.
       s.ShowSwitch(id, !SwitchOn(C(s, id)));
       return 1;
     }},
    {6068, 6069,
     [](S& s, uint32_t id, int, uint32_t) {
       // 6069 goes forward and 6068 back through pages 0 to 2, whose panels are 6064 to 6066.
       const int32_t page = s.interfacePageIndex + (id == 6069 ? 1 : -1);
       // Tested before anything is hidden, so a press at either end leaves the present page on
       // screen.
       if (page < 0 || page > 2) return 0;
       Hide(C(s, 6064 + static_cast<uint32_t>(s.interfacePageIndex)));
       s.interfacePageIndex = page;
       Show(C(s, 6064 + static_cast<uint32_t>(page)));
       return 0;
     }},
    // Whether party invitations are answered as they come.
    {7602194, 7602194, [](S& s, uint32_t, int, uint32_t) { return s.autoPartyAnswer = s.autoPartyAnswer != 0 ? 0 : 1, 1; }},
    {67651, 67651, [](S& s, uint32_t, int, uint32_t now) { return ShowMountPanels(s, true), s.ConfirmDestination(now); }},
    {67654, 67654, [](S& s, uint32_t, int, uint32_t now) { return ShowMountPanels(s, false), s.ConfirmDestination(now); }},
    {866, 866, [](S& s, uint32_t, int, uint32_t) { return Hide(s.helpWindow), s.ShowSwitch(kHelpCheck, false), 0; }},
    {867, 867, [](S& s, uint32_t id, int, uint32_t) { return ShowHelpPage(s, id), 1; }},
    {869, 869, [](S& s, uint32_t id, int, uint32_t) { return ShowHelpPage(s, id), 1; }},
    {871, 871, [](S& s, uint32_t id, int, uint32_t) { return ShowHelpPage(s, id), 1; }},
    {873, 873, [](S& s, uint32_t id, int, uint32_t) { return ShowHelpPage(s, id), 1; }},
    {875, 875,
     [](S& s, uint32_t id, int, uint32_t) {
       Show(s.helpWindow);
       s.ShowSwitch(kHelpCheck, true);
       // Opens the help window at its last page, as if button 873 had been pressed; the button
       // used is then hidden.
       ShowHelpPage(s, 873);
       Hide(C(s, id));
       return 1;
     }},
    {878, 878,
     [](S& s, uint32_t id, int, uint32_t) {
       // strnlen stops at the end of the array, so the text needs no terminating zero when it
       // fills the array.
       const std::string server(s.serverText, strnlen(s.serverText, sizeof s.serverText));
       Ask(FillPattern(StrDef(kCityQuestion), {server}), kCityQuestion, StrDef(kCityQuestionLine2));
       Hide(C(s, id));
       return 0;
     }},
    {879, 879, [](S& s, uint32_t, int, uint32_t) { return Hide(s.helpWindow), 1; }},
    {1054257, 1054257, [](S& s, uint32_t, int, uint32_t) { return Hide(s.questWindow), s.ShowSwitch(kQuestCheck, false), 0; }},
    {1054273, 1054273, [](S& s, uint32_t, int, uint32_t) { return ShowNoticeWindow(s), 1; }},
    {7602210, 7602210,
     [](S& s, uint32_t, int code, uint32_t now) {
       // Only code 0 asks about the cleanup; other codes are treated as a destination
       // confirmation.
       if (code != 0) return s.ConfirmDestination(now);
       s.PromptTrashCleanup();
       return 1;
     }},
    {65859, 65859, AskFirst},
    {6434, 6434, AskFirst},
    {CItemMix::kMixButton, CItemMix::kMixButton, AskFirst},
    {CMission::kCloseButton, CMission::kCloseButton, AskFirst},
    {6421, 6421, [](S& s, uint32_t, int, uint32_t) { return s.ShowItemTargetWindow(false, 0), 0; }},
    {12545, 12545,
     [](S& s, uint32_t, int code, uint32_t) {
       // For the built-in list nothing is stored, as ConfirmDestination reads the selected row
       // from the list itself.
       if (s.builtInPortalListShown == 1) return 1;
       // With no item use pending there is nothing to choose for, and the list closes. Otherwise
       // row 0 is stored as 1, since 0 stands for no choice.
       if (ReadU16(s.pendingItemUse + 4) == 0) s.ShowPortalListWindow(0, 0);
       else s.chosenDestination = code + 1;
       return 1;
     }},
    {12549, 12549, [](S& s, uint32_t, int, uint32_t) { return s.ShowPortalListWindow(0, 0), 1; }},
    {12546, 12546, [](S&, uint32_t, int, uint32_t) { return 0; }},
    {kFirstItemChoice, 8806, [](S& s, uint32_t id, int, uint32_t) { return s.ToggleItemChoice(static_cast<int>(id - kFirstItemChoice)), 1; }},
    {8807, 8807,
     [](S& s, uint32_t, int, uint32_t) {
       Hide(C(s, kItemChoicePanel));
       // Cancelling forgets both item slots; 0xFFFF marks them as empty, as 0 could be a real
       // slot.
       s.pendingItemSlotA = s.pendingItemSlotB = 0xFFFF;
       return 1;
     }},
    {8809, 8809, [](S& s, uint32_t, int, uint32_t) { return Hide(C(s, kItemChoicePanel)), s.UseItemWithChoices(), 1; }},
    {8810, 8810, [](S& s, uint32_t, int, uint32_t) { return s.ClearItemChoices(), 1; }},
    {8811, 8815, [](S&, uint32_t, int, uint32_t) { return 1; }},
    {8964, 8964, [](S&, uint32_t, int, uint32_t) { return 1; }},
    {8966, 8966, [](S&, uint32_t, int, uint32_t) { return 1; }},
    {8978, 8978, [](S&, uint32_t, int, uint32_t) { return 1; }},
};

}  // namespace

std::span<const fieldcontrolevents::ControlRow> fieldcontrolevents::WindowRows() { return kRows; }
