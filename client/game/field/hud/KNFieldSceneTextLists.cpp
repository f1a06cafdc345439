// The field's lists filled from the game folder's text files at set-up: the board header,
// the help window, the interface pages, the quest window with its quest marks and the
// beginner's quests, and the destination window; and the quest window's tab names.
#include <cstring>

#include "game/core/data/GameTables.h"
#include "game/core/scene/ObjectManager.h"
#include "game/core/scene/TextLists.h"
#include "game/field/KNFieldScene.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/controls/SText.h"
#include "game/ui/layout/UIScale.h"

using namespace fieldplacing;

namespace {

// Entries of "UI\UIString.txt": the five board column titles and the missing quest message.
constexpr int32_t kBoardTitleStrings = 70, kMissingQuestMessage = 75;
constexpr uint32_t kBoard = 819, kBoardParent = 823, kBoardHeader = 824, kBoardButtons = 826;
constexpr uint32_t kHudBar = 65628, kHelpBlinker = 878;
constexpr uint32_t kHelpLists[3] = {868, 870, 872};
constexpr const char* kHelpFiles[3] = {"UI\\interface.txt", "UI\\command.txt", "UI\\etc.txt"};
// The quest arrays run in parallel: index i picks the tab, list, pane, subject file and mark
// letter of one quest type, so an entry added or moved in one must be added or moved in all. The
// ids step by three except for the last pane, so they can't be computed from the first.
constexpr uint32_t kQuestTabs[4] = {1054259, 1054262, 1054265, 1054268};
constexpr uint32_t kQuestListIds[4] = {1054260, 1054263, 1054266, 1054269};
constexpr uint32_t kQuestPanes[4] = {1054261, 1054264, 1054267, 1054271};
constexpr const char* kQuestFiles[4] = {"UI\\QuestSubjects.txt", "UI\\QuestSubjects2.txt", "UI\\QuestSubjects3.txt",
                                        "UI\\QuestSubjects4.txt"};
// 'd' is left out because BuildQuestWindow marks the entries of QuestMessage.txt with it in the
// same buffer.
constexpr uint8_t kQuestLetters[4] = {'a', 'b', 'c', 'e'};
constexpr uint32_t kPortalWindow = 12544, kPortalList = 12545, kPortalTexts[4] = {12551, 12552, 12553, 12560};

// Centred across, a little above the middle.
void CentreHigh(SControl* window) {
  // Six tenths of the window's height goes above the screen's middle line: on a screen 768 high, a
  // window 400 high gets y = 384 - 240 = 144, where exact centring would give 184. A null window
  // is skipped, so callers pass lookups unchecked.
  if (window != nullptr) window->SetPos(ScreenWidth() * 0.5f - window->width * 0.5f,
                                        ScreenHeight() * 0.5f - window->height * 0.6f);
}

// What a blinking button's caption tip does: stays as it is, stays hidden until hovered,
// or shows from the start (until the pointer leaves the button).
enum class Tip { Keep, Clear, Set };

// A null control and one that isn't a button both fail the cast and are ignored. The button blinks
// even when it has no caption tip; only the tip's place and visibility depend on one being there.
void SetBlinkingTip(SControl* control, float tipX, float tipY, Tip tip) {
  auto* button = dynamic_cast<SButton*>(control);
  if (button == nullptr) return;
  button->blink = 1;
  if (button->captionTip == nullptr) return;
  button->captionTip->SetPos(tipX, tipY);
  if (tip != Tip::Keep) button->captionTip->SetVisible(tip == Tip::Set ? 1 : 0);
}

// The quest window's tabs: place, width and name (16 high).
struct QuestTab {
  // Places and sizes are kept unscaled and multiplied by the UI scale when applied. The first four
  // ids repeat kQuestTabs in the same order; the fifth tab has no entry in the list, pane and file
  // arrays.
  uint32_t id;
  float x, width;
  const char* text;
};
constexpr QuestTab kQuestTabTable[] = {{1054259, 32, 82, "Quest Mortal"},
                                       {1054262, 118, 82, "Quest Evento"},
                                       {1054265, 204, 72, "Quest Arch"},
                                       {1054268, 280, 110, "Quest Celestial"},
                                       {1054278, 396, 70, "Diaria"}};
constexpr float kQuestTabHeight = 16;
// The subject lists' size inside the quest window.
constexpr float kQuestListWidth = 460, kQuestListHeight = 280;

// Shared by BuildTextLists and ShowQuestTypeNames so that both give a tab the same size.
void SizeQuestTab(SControl& control, const QuestTab& tab) {
  control.SetSize(tab.width * g_UIScaleX, kQuestTabHeight * g_UIScaleY);
}

}  // namespace

// An id the container doesn't know leaves its entry in controls_ as it was, so no null is stored
// here.
void KNFieldScene::LookUpMoreControls(std::initializer_list<uint32_t> ids) {
  if (ControlContainer == nullptr) return;
  for (uint32_t id : ids)
    if (SControl* control = ControlContainer->FindControl(id)) controls_[id] = control;
}

void KNFieldScene::BuildTextLists() {
  // Registered before anything else because the builders below ask for these controls by id.
  LookUpMoreControls({kBoardParent, 865, 867, 868, 869, 870, 871, 872, 873, 875, kHelpBlinker, 6064,
                      6065, 6066, 6067, 6074, 6075, 6076, kQuestTabs[0], kQuestTabs[1], kQuestTabs[2], kQuestTabs[3],
                      kQuestListIds[0], kQuestListIds[1], kQuestListIds[2], kQuestListIds[3], kQuestPanes[0],
                      kQuestPanes[1], kQuestPanes[2], kQuestPanes[3], kPortalWindow, kPortalList, kPortalTexts[0],
                      kPortalTexts[1], kPortalTexts[2], kPortalTexts[3], 1054278, 771, 12841});
  BuildBoardHeader();
  BuildHelpWindow();
  for (int i = 0; i < 3; ++i) {
    // Page 0 keeps its visibility and pages 1 and 2 are hidden, which agrees with the page index
    // of 0 set after the loop. All three lists are filled now, hidden or not.
    if (i > 0) Hide(Control(6064 + static_cast<uint32_t>(i)));
    static constexpr const char* kPages[3] = {"UI\\interface1.txt", "UI\\interface2.txt", "UI\\interface3.txt"};
    LoadTextListFile(As<SListBox>(6074 + static_cast<uint32_t>(i)), kPages[i]);
  }
  interfacePageIndex = 0;
  // The quest window is built before the beginner's quests, which read the questLists pointers and
  // the marks in textListScratch that it sets up.
  BuildQuestWindow();
  BuildBeginnerQuests();
  portalListWindow = Control(kPortalWindow);
  portalList = As<SListBox>(kPortalList);
  for (int i = 0; i < 4; ++i) portalLists[i] = As<SText>(kPortalTexts[i]);
  CentreHigh(portalListWindow);
  if (portalList != nullptr) portalList->SetEventListener(ControlContainer);
  Hide(portalListWindow);
  // Runs after BuildQuestWindow, which is what fills questLists; a list that wasn't found is null
  // and skipped.
  for (SListBox* list : questLists)
    if (list != nullptr) list->SetSize(kQuestListWidth * g_UIScaleX, kQuestListHeight * g_UIScaleY);
  for (const QuestTab& tab : kQuestTabTable)
    if (SControl* control = Control(tab.id)) SizeQuestTab(*control, tab);
}

// Needs both the board and its parent; if either is missing nothing is created. The titles are
// five consecutive strings, entries 70 to 74.
void KNFieldScene::BuildBoardHeader() {
  SControl* parent = Control(kBoardParent);
  if (Control(kBoard) == nullptr || parent == nullptr) return;
  std::string titles[5];
  for (int i = 0; i < 5; ++i) titles[i] = UIString(kBoardTitleStrings + i);
  auto* header = new SListBoxBoardItem(titles[0].c_str(), titles[1].c_str(), titles[2].c_str(), titles[3].c_str(),
                                       titles[4].c_str());
  header->SetControlID(kBoardHeader);
  header->SetPos(4 * g_UIScale, 28 * g_UIScale);
  // The header and the button box are handed to the parent, and no pointer to them is kept here;
  // later code has to reach them by the control ids set above.
  parent->AddChild(header);
  auto* buttons = new SButtonBox(4, 320, 500, 16);
  buttons->SetControlID(kBoardButtons);
  buttons->SetEventListener(ControlContainer);
  parent->AddChild(buttons);
  Hide(Control(kBoard));
}

// Without a help window the whole step is skipped, including the placing of the message log notice
// and the help blinker.
void KNFieldScene::BuildHelpWindow() {
  if (helpWindow == nullptr) return;
  SControl* hud = Control(kHudBar);
  SetBlinkingTip(messageLogNotice, -26 * g_UIScaleX, -17 * g_UIScaleY, Tip::Keep);
  SetBlinkingTip(Control(kHelpBlinker), -26 * g_UIScaleX, -17 * g_UIScaleY, Tip::Clear);
  // Both notices are placed from the HUD bar's own position, so the bar must already be where it
  // belongs: with the bar at x 100 and a scale of 1, the message notice lands at x 765.
  if (hud != nullptr && messageLogNotice != nullptr)
    messageLogNotice->SetPos(hud->x + 665 * g_UIScaleX, hud->y - 105 * g_UIScaleY);
  if (hud != nullptr && Control(kHelpBlinker) != nullptr)
    Control(kHelpBlinker)->SetPos(hud->x + 616 * g_UIScaleX, hud->y - 90 * g_UIScaleY);
  for (int i = 0; i < 3; ++i) LoadTextListFile(As<SListBox>(kHelpLists[i]), kHelpFiles[i]);
  // Lists 870 and 872 are hidden and 868 is not, which leaves the first help page as the one to
  // see. The cast gives the braced list a single element type.
  for (SControl* c : {messageLogNotice, Control(870), Control(872), static_cast<SControl*>(messageLogList),
                      Control(kHelpBlinker), helpWindow})
    Hide(c);
  CentreHigh(helpWindow);
}

// All four lists start hidden, while of the panes only the first is shown.
void KNFieldScene::BuildQuestWindow() {
  for (int i = 0; i < 4; ++i) {
    questLists[i] = As<SListBox>(kQuestListIds[i]);
    Hide(questLists[i]);
    if (i == 0) Show(Control(kQuestPanes[i]));
    else Hide(Control(kQuestPanes[i]));
    if (questLists[i] != nullptr) questLists[i]->SetEventListener(ControlContainer);
  }
  Hide(questWindow);
  CentreHigh(questWindow);
  // Cleared before the five files are marked, so that no mark from an earlier set-up remains.
  // BuildBeginnerQuests later tests this buffer for 'd'.
  std::memset(textListScratch, 0, sizeof textListScratch);
  for (int i = 0; i < 4; ++i) MarkNumberedEntries(textListScratch, kQuestFiles[i], kQuestLetters[i]);
  MarkNumberedEntries(textListScratch, "UI\\QuestMessage.txt", 'd');
  SetBlinkingTip(control1054273, -20 * g_UIScale, -10 * g_UIScale, Tip::Set);
  if (SControl* hud = Control(kHudBar); hud != nullptr && control1054273 != nullptr)
    control1054273->SetPos(hud->x + 300 * g_UIScaleX, hud->y - 480 * g_UIScaleY);
}

// A new character (level 0) sees the first quests of its class and the first quest message
// in the chat; everyone else has neither.
void KNFieldScene::BuildBeginnerQuests() {
  if (g_ObjectManager == nullptr) return;
  const CharacterRecord& own = g_ObjectManager->OwnCharacter;
  const int32_t level = own.Status.Level;
  // A negative level leaves here too, so below this point the level is exactly 0: level + 1 asks
  // for number 1, and the mark tested is the buffer's first.
  if (level != 0) {
    Hide(control1054273);
    return;
  }
  // The last decimal digit of the item in slot 0: item 23 gives 3. A negative index keeps its
  // sign, so -1 gives -1.
  const int classDigit = own.Equipment[0].ItemIndex % 10;
  for (int i = 0; i < 4; ++i) FillListFromNumberedText(questLists[i], kQuestFiles[i], level + 1, classDigit);
  Show(control1054273);
  char text[128] = {};
  uint32_t colour = 0xFFAAAAFF;
  // The text is read from the message file only if BuildQuestWindow marked this entry 'd';
  // otherwise string 75 is shown in the default colour.
  if (textListScratch[level] == 'd') {
    colour = ReadQuestMessage(text, level + 1, classDigit);
  } else {
    // Cuts the message at 127 characters, and the "%s" keeps a percent sign in the string from
    // being taken as a format.
    std::snprintf(text, sizeof text, "%s", UIString(kMissingQuestMessage).c_str());
  }
  // The item is created only when there is a chat list to take it, so none is left without an
  // owner.
  if (chatList != nullptr) chatList->AddItem(new SListBoxItem(text, colour, 0, 0, 300, 16, 0x77777777, 1));
}

// At a horizontal scale of 1.25 the second tab starts at 147.5 and is 102.5 wide, ending at 250,
// just before the third at 255. A control that isn't a button is still placed, sized and shown,
// but gets no caption.
void KNFieldScene::ShowQuestTypeNames() {
  for (const QuestTab& tab : kQuestTabTable) {
    SControl* control = Control(tab.id);
    if (control == nullptr) continue;
    control->SetPos(tab.x * g_UIScaleX, 30 * g_UIScaleY);
    SizeQuestTab(*control, tab);
    if (auto* button = dynamic_cast<SButton*>(control)) {
      button->SetCaption(tab.text);
      if (button->captionTip != nullptr) button->captionTip->SetText(tab.text);
    }
    Show(control);
  }
}
