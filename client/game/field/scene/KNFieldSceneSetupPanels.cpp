// Set-up of the field scene's panels: the quiz, the chat, the clock and mission texts, the
// windows and their modal slots, the item buttons and the buff texts.
#include <cstdio>
#include <cstring>

#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/field/chat/FieldChatSkin.h"
#include "game/field/hud/BuffIconControls.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SCheckBox.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"
#include "game/ui/layout/UILayout.h"
#include "game/ui/layout/UIScale.h"

using namespace fieldcontrols;
using namespace fieldplacing;

namespace {

// Creates the HUD's own panels, texts and buttons and adjusts the ones the layout supplied. The
// methods run from InitializeScene after LookUpControls, because they use its member pointers and
// call ControlContainer without testing it. New controls are attached to the container or to a
// layout panel, and the scene keeps raw pointers to them for later updates. Buttons made here
// report to ControlContainer and are told apart by their control ids. Some steps are nested:
// SetUpChat places the chat list and BuildClockTexts goes on to the status panels.
SButton* TextButton(const char* caption, float x, float y, float w, float h, uint32_t colour, uint32_t id,
                    SControlContainer* root) {
  auto* button = new SButton(-1, x, y, w, h, colour, 1, caption);
  button->SetControlID(id);
  button->SetEventListener(root);
  return button;
}

// A text of the HUD, hidden and without events unless asked.
SText* HudText(const char* text, uint32_t colour, float x, float y, float w, float h) {
  // The text is returned unattached; the caller must add it to a panel or to the container.
  return new SText(-2, text, colour, x, y, w, h, 0, 0, 1, 0);
}

}  // namespace

void KNFieldScene::BuildQuizPanel() {
  quizPanel = new SPanel(9, ScaleVectorX(275) * 0.5f, 100, 525, 54, 0x44FFFFFF, 4);
  quizPanel->SetControlID(896);
  WithoutEvents(quizPanel);
  ControlContainer->AddControl(quizPanel);
  // Replaces the position given to the constructor and reads the width as it stands after
  // AddControl. A panel 525 wide on a screen 1024 wide starts at 249.5.
  quizPanel->SetPos(ScreenWidth() * 0.5f - quizPanel->width * 0.5f, ScreenHeight() * 0.016f);
  quizPanel->fixedPlacement = 1;
  quizQuestion = HudText("Question", 0xFFFFFFFF, 5, 104, 510, 16);
  quizPanel->AddChild(quizQuestion);
  const char* captions[4] = {"Answer1", "Answer2", "Answer3", "Answer4"};
  for (int i = 0; i < 4; ++i) {
    // The answers start at x 5, 135, 265 and 395, each 125 wide with a gap of 5, and the last ends
    // at 520 within the panel's 525. Their ids 897 to 900 follow the panel's 896.
    quizAnswers[i] = TextButton(captions[i], 5.0f + 130 * i, 128, 125, 20, 0x77777777, 897 + i, ControlContainer);
    quizPanel->AddChild(quizAnswers[i]);
  }
  quizPanel->SetVisible(0);
}

void KNFieldScene::SetUpChat() {
  Hide(Control(66817));
  if (SControl* filter = Control(66817)) filter->x = ScaleVectorX(210);
  // Ignores an id that has no button, so a reduced layout passes through.
  const auto check = [this](uint32_t id, int on) {
    if (auto* button = As<SButton>(id)) button->SetSelected(on);
  };
  check(131073, 1);
  Hide(Control(131073));
  // The two runs are opposite marks four ids apart: 65675 starts off and its partner 65679 starts
  // on. The button pairs stored below rely on this offset.
  for (uint32_t id = 65673; id <= 65676; ++id) check(id, 0);
  for (uint32_t id = 65677; id <= 65680; ++id) check(id, 1);
  check(131074, 0);
  // The channel switch pairs (on, and its opposite mark) that gate the lines characters
  // in view say: the whisper pair said lines, the citizen pair ("partychat") plain chat,
  // the guild pair guild lines; the server's confirmations flip them.
  whisperButtons[0] = As<SButton>(65679), whisperButtons[1] = As<SButton>(65675);
  citizenButtons[0] = As<SButton>(65678), citizenButtons[1] = As<SButton>(65674);
  guildButtons[0] = As<SButton>(65680), guildButtons[1] = As<SButton>(65676);
  kingdomButton = As<SButton>(131074);
  if (chatList != nullptr && chatList->scrollBar != nullptr) chatList->scrollBar->SetVisible(1);
  if (auto* list = As<SListBox>(65944)) {
    if (list->scrollBar != nullptr) list->scrollBar->SetVisible(0);
    list->SetPos(ScreenWidth() - g_UIOffsetX - list->width, list->y);
    list->fixedPlacement = 1;
  }
  if (auto* box = dynamic_cast<SCheckBox*>(pkCheckBox)) {
    box->x = ScaleVectorX(215);
    // The box shows the inverse of the mode: g_PkMode 0 checks it, any other value clears it.
    box->isChecked = g_PkMode == 0 ? 1 : 0;
  }
  Hide(control65648);
  // dynamic_cast gives null both for a missing control and for one of another type, so either case
  // skips the limit.
  if (auto* input = dynamic_cast<SEditableText*>(control65671)) input->maxLength = 250;
  Show(control65671);
  Hide(Control(771)), Hide(Control(574));
  WithoutEvents(Control(65566)), WithoutEvents(Control(625));
  if (SControl* fullScreen = Control(65566)) fullScreen->SetSize(ScreenWidth(), ScreenHeight());
  Hide(Control(65768)), Hide(Control(65771));
  if (auto* tipped = As<SPanel>(65768)) tipped->hoverTip = Control(65771);
  PlaceChatList();
  SelectChatChannel(0);
  Hide(Control(90128)), Hide(Control(90113));
  ApplyChatSkin(ControlContainer, chatList);
  Show(Control(65944));
  LayoutChatPanel();
  Hide(Control(65610)), Hide(Control(65670));
  Show(control65672);
}

// The trade message and the two 84-byte messages start from a known state.
void KNFieldScene::FillMessageBuffers() {
  if (g_ObjectManager == nullptr) return;
  ObjectManager& om = *g_ObjectManager;
  std::memset(om.TradeMessage, 0, sizeof om.TradeMessage);
  const uint16_t types[2] = {934, 960};
  for (int i = 0; i < 2; ++i) {
    uint8_t* message = om.FixedMessages[i];
    std::memset(message, 0, sizeof om.FixedMessages[i]);
    // The type is written at offset 4 and the own id at offset 6, cut to 16 bits: an id of 70000
    // would be stored as 4464. Both writes must follow the memset, which would erase them.
    WriteU16(message + 4, types[i]);
    WriteU16(message + 6, static_cast<uint16_t>(om.OwnObjectId));
    // Fills bytes 76 to 83, the last eight of the 84.
    std::memset(message + 76, 0xFF, 8);
  }
  // Sets bytes 132 to 146 of the trade message, which was cleared above, so this has to stay after
  // that memset.
  std::memset(om.TradeMessage + 132, 0xFF, 15);
}

void KNFieldScene::BuildClockTexts() {
  // Turns screen pixels into design units: 1600 pixels at a scale of 2 give 800. A scale of zero
  // or less counts as 1, which avoids dividing by zero.
  const float width = ScreenWidth() / (g_UIScaleX > 0 ? g_UIScaleX : 1);
  clockText = HudText("00 : 00", 0xFF00FF00, width * 0.5f - 42, 30, 200, 16);
  clockText->textLayers[0].scale = 2.0f;
  clockText->SetVisible(0);
  timeTextState = 0;
  char text[64];
  std::snprintf(text, sizeof text, "%s 100", UIString(kClockSecondText).c_str());
  clockText2 = HudText(text, 0xFFFFAA00, width - 210, 30, 100, 16);
  clockText2->textLayers[0].scale = 2.0f;
  clockText2->SetVisible(0);
  centreMessageText = HudText("", 0xDDFFFF33, width - 140, 5 * g_UIScaleY, 100, 16);
  // The texts join the container before their final positions are set further down; the positions
  // given at creation are provisional.
  for (SText* t : {clockText, clockText2, centreMessageText}) ControlContainer->AddControl(t);
  // The guard creates these seven texts only while the first pointer is null. The clock texts
  // above have no such guard and are created on each call.
  if (dailyMissionText == nullptr) {
    dailyMissionText = HudText("", 0xFFFFFF66, 12, 118, 300, 15);
    // The rows follow the heading at 118 in steps of 15, from 133 down to 208.
    for (int k = 0; k < 6; ++k) dailyMissionText2[k] = HudText("", 0xFFFFCC88, 12, 118.0f + 15 * (k + 1), 300, 15);
    for (SText* t : {dailyMissionText, dailyMissionText2[0], dailyMissionText2[1], dailyMissionText2[2],
                     dailyMissionText2[3], dailyMissionText2[4], dailyMissionText2[5]}) {
      t->SetVisible(0);
      WithoutEvents(t);
      ControlContainer->AddControl(t);
      PlaceScaledPanel(t);
    }
  }
  clockText->SetPos(ScreenWidth() * 0.5f - ScaleVectorX(50), ScaleVectorX(55) + 3 * g_UIScaleY);
  clockText2->SetPos(ScreenWidth() - ScaleVectorX(200), 30 * g_UIScaleY);
  clockText->fixedPlacement = clockText2->fixedPlacement = 1;
  SetPanelPosScaled(centreMessageText, 276, 525);
  // The status panels are set up from here, not from InitializeScene, so moving or skipping this
  // method affects them too.
  SetUpStatusPanels();
}

// The status panels' values and the chat panel's channel controls.
void KNFieldScene::SetUpStatusPanels() {
  for (uint32_t id : {3000011u, 15715u, 48000u, 3000080u, 478471u}) Hide(Control(id));
  char value[16];
  // The ids run against the letters: 66823 shows g_MacroPercentB and 66824 shows g_MacroPercentA.
  std::snprintf(value, sizeof value, "%d", g_MacroPercentB);
  SetText(Control(66823), value);
  std::snprintf(value, sizeof value, "%d", g_MacroPercentA);
  SetText(Control(66824), value);
  const uint32_t colours[3] = {0xFFFF0000, 0xFFFFFF00, 0xFF00FF00};
  // Matched to the colours by index: red for 478487, yellow for 478489, green for 478490. The ids
  // are not consecutive, so they cannot be computed from the first.
  const uint32_t ids[3] = {478487, 478489, 478490};
  for (int i = 0; i < 3; ++i)
    if (auto* text = As<SText>(ids[i])) text->SetTextColor(colours[i]);
  if (control65628 != nullptr) {
    // Centres the bar on the bottom edge: a bar 800 wide on a screen 1024 wide starts at 112.
    control65628->SetPos((ScreenWidth() - control65628->width) * 0.5f, ScreenHeight() - control65628->height);
    control65628->fixedPlacement = 1;
  }
  Hide(Control(65788));
  for (uint32_t id : {619u, 603u})
    if (auto* text = As<SText>(id)) text->SetTextStyle(2), text->SetText("         0");
}

void KNFieldScene::SetUpWindows() {
  // storageWindow2 needs no entry, since it is the same control as shopWindow.
  for (SControl* window : {inventoryWindow, Control(646), Control(65857), Control(6432), Control(6185),
                           Control(6400), characterWindow, shopWindow, storageWindow, tradeWindow, Control(2048),
                           skillShopWindow, skillWindow, Control(65636), Control(880)})
    Hide(window);
  for (uint32_t id : {65565u, 65770u, 65695u, 65691u, 577u, 65609u, 65601u, 65600u, 1912u, 1910u, 1911u, 880u})
    WithoutEvents(Control(id));
  // Without an object manager both helpers start with id 0.
  const int32_t ownId = g_ObjectManager != nullptr ? g_ObjectManager->OwnObjectId : 0;
  mission.Init(ControlContainer, ownId);
  itemMix.Init(ControlContainer, ownId);
  itemMix.LoadMixList();
  if (SControl* overlay = Control(258)) {
    WithoutEvents(overlay);
    overlay->SetVisible(0);
    overlay->drawLayer = 27;
  }
  // The three modal boxes: the top one shown takes the input.
  const uint32_t modal[3] = {65879, 640, kTextInputBox};
  // Slots count from 1 while the array counts from 0, so 65879 gets slot 1 and kTextInputBox slot
  // 3. BuildItemButtons takes slots 5 and 6, so a new modal box must not reuse any of these.
  for (int slot = 1; slot <= 3; ++slot) MakeModal(ControlContainer, Control(modal[slot - 1]), slot);
  if (auto* drag = As<SPanel>(2048)) drag->draggable = 1;
  if (SControl* hpParent = Control(kHpTextParent)) {
    hpText = HudText("0/0", 0xFFE8E8D0, 8, 31, 68, 16);
    WithoutEvents(hpText);
    hpParent->AddChild(hpText);
  }
  Hide(Control(90624));
  // Copies the page pointers into the global array, including null for a missing page, so code
  // that uses the array has to test each entry.
  for (int i = 0; i < kInventoryPages; ++i) g_InventoryPageGrids[i] = inventoryGrids[i];
  Hide(Control(669)), Hide(Control(475136));
  if (SControl* dialog = Control(12288)) {
    // The shift halves the screen in whole pixels: a width of 1025 gives 512, not 512.5.
    dialog->SetPos(static_cast<float>(static_cast<int>(ScreenWidth()) >> 1) - dialog->width / 2,
                   static_cast<float>(static_cast<int>(ScreenHeight()) >> 1) - dialog->height / 2);
    dialog->SetVisible(0);
  }
  if (control65671 != nullptr) ControlContainer->SetFocus(control65671);
}

void KNFieldScene::BuildItemButtons() {
  if (SControl* panel = Control(kItemButtonPanel)) {
    for (int i = 0; i < kHotkeyItemButtons; ++i) {
      // Ten buttons to a row, 25 apart and 24 wide: button 13 stands at x 78, y 28. The row relies
      // on integer division.
      auto* button = new SButton(375, 3.0f + 25 * (i % 10), 3.0f + 25 * (i / 10), 24, 24, 0x77777777, 1, "");
      // The id minus 8706 is the button's index in hotkeyItemButtons, so the two must keep the
      // same order.
      button->SetControlID(8706 + i);
      button->SetEventListener(ControlContainer);
      panel->AddChild(button);
      hotkeyItemButtons[i] = button;
    }
    MakeModal(ControlContainer, panel, 5);
    itemCallPanel = panel;
    panel->SetVisible(0);
    panel->SetPos(ScreenWidth() - panel->width * 0.5f, ScreenHeight() - panel->height * 0.5f);
  }
  if (SControl* destinations = Control(kDestinationPanel)) {
    MakeModal(ControlContainer, destinations, 6);
    destinations->SetVisible(0);
  }
}

void KNFieldScene::BuildBuffTexts() {
  // The loop variable is a reference to the pointer, so each new text is stored in the member
  // array; a plain copy would leave the array unchanged.
  for (auto*& text : buffIconTexts) text = bufficons::NewTimeText(*ControlContainer, 40);
  BuildOwnBuffBar();
  BuildOtherBuffIcons();
  for (uint32_t id : {1054276u, 1054277u}) {
    Hide(Control(id));
    WithoutEvents(Control(id));
    if (SControl* button = Control(id)) button->SetEventListener(ControlContainer);
  }
  if (auto* daily = As<SButton>(1054278)) {
    daily->SetCaption("Diaria");
    // The tip is a separate text that may be absent, so it is changed along with the caption to
    // keep the two alike.
    if (daily->captionTip != nullptr) daily->captionTip->SetText("Diaria");
    daily->SetVisible(1);
  }
}

// The chat list grows by the size step over the chat panel. Its scroll bar's track, a hairline
// along the bar, follows the list's height: left at the layout's height it stood below the
// small list, over the chat's row and the bottom bar.
void KNFieldScene::PlaceChatList() {
  if (chatList == nullptr || control65672 == nullptr) return;
  // Step 0 gives 60 units, step 1 gives 200 and step 2 gives 340, before scaling.
  const float height = (60.0f + 140.0f * chatSizeStep) * g_UIScaleY;
  chatList->SetSize(control65672->width, height);
  if (chatList->scrollBar != nullptr) chatList->scrollBar->track->SetSize(1.0f, height);
  // The lower edge stays 4 units above the chat panel, so a taller list grows upward: at scale 1,
  // a panel at y 600 and a height of 200 put the list at 396.
  chatList->SetPos(control65672->x, control65672->y - height - 4 * g_UIScale);
  // Reads the list's new position and width, so it has to come after both were set.
  if (SControl* frame = Control(65943))
    frame->SetPos(chatList->x, chatList->y), frame->SetSize(chatList->width + ScaleVectorX(10), height);
}
