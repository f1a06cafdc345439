// The field's keyboard on a set-up field scene: Escape's closing order, the hotkey table
// and what its single keys do, the chat-line key type and its Ctrl commands, F11's item
// teleport and the chat's paging keys.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../FieldPacketsFixture.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/core/net/PacketType.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SCheckBox.h"
#include "game/ui/controls/SEditableText.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SMessageBox.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/windows/options/AddSettingsPanel.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/windows/options/SettingsPanel.h"

namespace {

// These are character codes for OnCharEvent. The F11 and paging tests go through OnKeyDownEvent
// instead, which takes key codes such as 122 and 33.
constexpr int kEscape = 27, kEnter = 13;

// Tests drive the scene through its three entry points, OnCharEvent, OnCommand and OnKeyDownEvent,
// then read the scene's fields or the packets left in socket.Queued. An answer of 1 means the key
// was taken, which does not always mean that it changed something.
class FieldKeys : public FieldPackets {
protected:
  void SetUp() override {
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->Player, nullptr);
    objects->OwnCharacter.Status.MaxHp = objects->OwnCharacter.Status.Hp = 100;
    scene->Player->Motion = 0;  // set up with no hit points, the character lay dead
    scene->ControlContainer->SetFocus(nullptr);  // set-up focuses the chat line
    // The key type is a global that outlives the scene, so it is kept here and put back in
    // TearDown. With 0 a letter acts as a hotkey; the tests of the chat-line type set 1
    // themselves.
    savedKeyType = g_FocusEditOnly;
    g_FocusEditOnly = 0;
    // Ten seconds pass between set-up and the first key, well beyond the 500 ms that F11 needs
    // between two uses.
    clock.ms += 10000;
    // Whatever set-up queued is dropped, so that the packet counts hold only what the test's own
    // keys caused.
    socket.Queued.clear();
  }
  void TearDown() override { g_FocusEditOnly = savedKeyType; }
  uint32_t Now() { return timer.GetServerTime(); }
  int Char(int c) { return scene->OnCharEvent(c, 0); }
  // Picks the queued packets whose 16-bit type at offset 4 matches, as copies in sending order.
  // The queue is not emptied, so counts add up over a test: after three item uses a type sent once
  // per use is found three times.
  std::vector<std::vector<uint8_t>> Sent(uint16_t type) const {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& p : socket.Queued)
      if (ReadU16(p.data() + 4) == type) out.push_back(p);
    return out;
  }
  // A control that does not exist counts as not shown.
  bool Shown(uint32_t id) { return scene->Control(id) != nullptr && scene->Control(id)->visible != 0; }
  // A switch's state, on a check box (whose picture shows it) or on a menu button.
  bool Checked(uint32_t id) {
    if (auto* button = dynamic_cast<SButton*>(scene->Control(id))) return button->selected != 0;
    auto* box = dynamic_cast<SCheckBox*>(scene->Control(id));
    // A missing control, or one that is neither a button nor a check box, reads as off.
    if (box == nullptr) return false;
    // The expectation runs on every call for a check box, so merely asking for the state also
    // fails the test when picture and state disagree.
    EXPECT_EQ(box->sprite.setEntry, box->isChecked) << "switch " << id << " shows its state";
    return box->isChecked != 0;
  }
  // Gives the text only while the panel is visible; a hidden panel yields an empty string even if
  // its label still holds an old notice.
  std::string Notice() const {
    const SMessagePanel* panel = scene->NoticePanel;
    return panel != nullptr && panel->visible != 0 && panel->label != nullptr ? panel->label->GetText() : "";
  }

  int32_t savedKeyType = 0;
};

// --- Escape. ---

TEST_F(FieldKeys, EscapeClosesTheTopmostWindowOfItsOrderOneAtATime) {
  // Everything Escape can close is opened first, so that the order of closing is decided by the
  // scene alone and not by what happens to be open.
  SControlContainer* ui = scene->ControlContainer;
  // Every window of the order open at once.
  scene->settingsPanel = AddSettingsPanel(ui);
  scene->settingsPanel->Open();
  scene->contextMenu.Create(ui);
  const OnMenuEntry entry{"Grupo", 1, 0};
  scene->contextMenu.OpenLevel(0, &entry, 1, 10, 10);
  // A plain panel is enough for the inspect, auction and exchange windows here, because the steps
  // look only at visibility and at the scene's own fields.
  auto* inspect = new SPanel(-1, 0, 0, 10, 10, 0, 4);
  ui->AddControl(inspect);
  scene->inspectWindow.panel = inspect;
  // A target that is not 0 is needed for the inspect step, which expects Escape to clear it as
  // well as hide the panel.
  scene->inspectTargetId = 5;
  scene->readyCheckWindow.Create(ui);
  auto ready = Record(0x3BC, 160);
  scene->readyCheckWindow.Update(ready.data());
  scene->resurrectionTargetId = 9;
  auto* auction = new SPanel(-1, 0, 0, 10, 10, 0, 4);
  ui->AddControl(auction);
  scene->auctionWindow.panel = auction;
  auto* exchange = new SPanel(-1, 0, 0, 10, 10, 0, 4);
  ui->AddControl(exchange);
  scene->exchangeWindow.panel = exchange;
  // Any value but -1 would do as an open order panel, since -1 is what the last step takes as
  // closed.
  scene->exchangeWindow.orderAction = 1;

  // One press of Escape: the name printed on failure and a check that its window is now closed.
  // The check is also called for later steps to prove that they are still open, so it should not
  // change anything; the auction's is the exception.
  struct Step {
    const char* closes;
    std::function<bool()> closed;
  };
  const Step order[] = {
      {"options", [&] { return scene->settingsPanel->visible == 0; }},
      {"context menu", [&] { return scene->contextMenu.openLevels == 0; }},
      {"inspect", [&] { return inspect->visible == 0 && scene->inspectTargetId == 0; }},
      {"ready check refused", [&] { return scene->readyCheckWindow.Answered(); }},
      {"resurrection cancelled",
       [&] { return scene->resurrectionTargetId == 0 && Sent(0x3DA).size() == 1 && Sent(0x3DA)[0].size() == 12; }},
      // Closing is the auction window's own; the test puts its panel away for the next step.
      {"auction", [&] { return auction->SetVisible(0), true; }},
      {"exchange order panel closed", [&] { return scene->exchangeWindow.orderAction == -1; }},
  };
  // Each press must close its own step and leave all later ones open. After the first press, for
  // example, the options are closed while the context menu, inspect window, ready check,
  // resurrection and exchange order must still be there.
  for (size_t i = 0; i < std::size(order); ++i) {
    SCOPED_TRACE(order[i].closes);
    EXPECT_EQ(Char(kEscape), 1);
    EXPECT_TRUE(order[i].closed());
    for (size_t later = i + 1; later < std::size(order); ++later) {
      // The auction's check hides its panel and returns true, so calling it early would both fail
      // the expectation and remove the window before its turn.
      if (std::string(order[later].closes) == "auction") continue;
      EXPECT_FALSE(order[later].closed()) << order[later].closes;
    }
  }
  ASSERT_EQ(Sent(0x3D8).size(), 1u) << "the ready check's refusal";
  // The packet's fields begin at offset 12, and the 0 there is the refusal. It was sent by the
  // fourth press, and the count of one shows that the later presses did not repeat it.
  EXPECT_EQ(ReadU32(Sent(0x3D8)[0].data() + 12), 0u);
  // The windows let go of the test's panels before tear-down; the panels themselves stay with the
  // container they were added to.
  scene->auctionWindow.panel = scene->exchangeWindow.panel = nullptr;
  scene->inspectWindow.panel = nullptr;
}

// A deferred resurrection is held in a different field from the one cancelled in the closing-order
// test. That one sends a 0x3DA packet when dropped; this one must only be cleared.
TEST_F(FieldKeys, EscapeDropsADeferredResurrectionWithoutAMessage) {
  scene->pendingResurrectTarget = 4;
  EXPECT_EQ(Char(kEscape), 1);
  EXPECT_EQ(scene->pendingResurrectTarget, 0);
  EXPECT_TRUE(Sent(0x3DA).empty());
}

// --- The hotkey table. ---

TEST_F(FieldKeys, TheHotkeyTableTriesItsTwentyFiveRowsInOrder) {
  using When = KNFieldScene::HotkeyWhen;
  struct Row {
    const char* characters;
    When when;
  };
  // The order matters because characters repeat. '!' stands in row 2, which applies only while the
  // skill window is shown, and again in row 18 for a living character; with the rows swapped, the
  // skill window's row would lose the key whenever the character is alive.
  const Row expected[] = {
      {"", When::Always},          {")!@#$%^&*(", When::SkillWindowShown},
      {"-_", When::Always},        {"+=", When::Always},
      {"kK", When::Always},        {"nN", When::OutsideArenaBox},
      {"yY", When::Always},        {"hH", When::Always},
      {"rR", When::Always},        {"vV", When::Always},
      {"qQ", When::Alive},         {"wW", When::Alive},
      {"eE", When::Alive},         {"zZ", When::Alive},
      {"xX", When::Alive},         {"]}", When::Alive},
      {"'\"", When::Alive},        {"0123456789)!@#$%^&*(?", When::Alive},
      {" ", When::Alive},          {"sS", When::Always},
      {"iIgG", When::Always},      {"cC", When::Always},
      {"mM", When::Always},        {"pP", When::Always},
      {"\r", When::Always},
  };
  const auto rows = KNFieldScene::HotkeyRows();
  // The sizes must agree before the loop, which indexes the expected rows by the table's own
  // length.
  ASSERT_EQ(rows.size(), std::size(expected));
  for (size_t i = 0; i < rows.size(); ++i) {
    // Failures name the row counting from 1.
    SCOPED_TRACE(i + 1);
    EXPECT_STREQ(rows[i].characters, expected[i].characters);
    EXPECT_EQ(rows[i].when, expected[i].when);
  }
}

TEST_F(FieldKeys, SingleKeysDoTheirOwnWork) {
  SControlContainer* ui = scene->ControlContainer;
  // One key press: what to arrange before it, the answer OnCharEvent must give, and what must hold
  // afterwards.
  struct Case {
    const char* what;
    int character;
    std::function<void()> before;
    int answer;
    std::function<bool()> after;
  };
  // The cases run in this order on one scene and build on each other. 'G' closes the inventory
  // that 'i' opened, and '5' must leave slot 2 as '3' selected it (slots count from 0, so the
  // third is 2). A new or moved case has to respect the state left by those above it.
  const Case cases[] = {
      {"'-' steps the automatic attack's level, 10 wraps to 1", '-',
       [&] { scene->autoAttackOn = 1, scene->autoAttackLevel = 10; }, 1, [&] { return scene->autoAttackLevel == 1; }},
      {"'_' while the automatic attack is off changes nothing", '_',
       [&] { scene->autoAttackOn = 0, scene->autoAttackLevel = 4; }, 1, [&] { return scene->autoAttackLevel == 4; }},
      {"'h' shows the help window and ticks its box", 'h', [&] { scene->helpWindow->SetVisible(0); }, 1,
       [&] { return Shown(864) && Checked(65795); }},
      {"'i' opens the inventory and ticks its box", 'i', [] {}, 1,
       [&] { return scene->inventoryWindow->visible != 0 && Checked(65791); }},
      {"'G' closes it again", 'G', [] {}, 1, [&] { return scene->inventoryWindow->visible == 0 && !Checked(65791); }},
      {"'c' opens the character window", 'c', [] {}, 1, [&] { return scene->characterWindow->visible != 0 && Checked(65790); }},
      {"'C' does nothing while trading", 'C', [&] { scene->tradeWindow->SetVisible(1); }, 1,
       [&] { return scene->characterWindow->visible != 0; }},
      {"'s' opens the skill window", 's', [&] { scene->tradeWindow->SetVisible(0); }, 1,
       [&] { return scene->skillWindow->visible != 0; }},
      {"'S' keeps it while the shop is shown", 'S', [&] { scene->shopWindow->SetVisible(1); }, 1,
       [&] { return scene->skillWindow->visible != 0; }},
      {"'p' shows the side panel", 'p', [&] { scene->shopWindow->SetVisible(0), scene->Control(475136)->SetVisible(0); }, 1,
       [&] { return Shown(475136); }},
      {"']' starts automatic running", ']', [] {}, 1, [&] { return scene->keyWalkActive == 1 && Checked(316); }},
      {"'}' on field (14, 30) changes nothing", '}', [&] { scene->Ground->fieldX = 14, scene->Ground->fieldY = 30; }, 1,
       [&] { return scene->keyWalkActive == 1; }},
      {"']' elsewhere stops it", ']', [&] { scene->Ground->fieldX = scene->Ground->fieldY = 16; }, 1,
       [&] { return scene->keyWalkActive == 0 && !Checked(316); }},
      {"']' is not taken while the character's actions are locked", ']', [&] { scene->Player->ActionLock = 1; }, 0,
       [&] { return scene->keyWalkActive == 0; }},
      {"'3' selects the third skill-bar slot", '3', [&] { scene->Player->ActionLock = 0; }, 1,
       [&] { return objects->SelectedSkillBarSlot == 2; }},
      {"the digit of a numpad motion selects nothing", '5', [&] { scene->swallowNextDigit = 1; }, 1,
       [&] { return objects->SelectedSkillBarSlot == 2 && scene->swallowNextDigit == 0; }},
      {"'q' with no item and no potion is not taken", 'q', [] {}, 0, [] { return true; }},
      {"'e' is taken and does nothing", 'e', [] {}, 1, [] { return true; }},
      {"'n' is taken", 'n', [] {}, 1, [] { return true; }},
      {"'N' in the arena box is not", 'N', [] { g_ArenaBoxFlag = 1; }, 0, [] { return true; }},
      {"Tab is taken", '\t', [] { g_ArenaBoxFlag = 0; }, 1, [] { return true; }},
      {"'r' on foot keeps the display", 'r', [] {}, 1, [] { return g_AltDisplayFlag == 1; }},
      {"'R' on a mount of kind 31 switches it", 'R', [&] { scene->Player->Mounted = 1, scene->Player->MountType = 31; }, 1,
       [] { return g_AltDisplayFlag == 0; }},
      {"'r' on kind 20 with look 7 keeps it", 'r', [&] {
         // The character is still mounted from the case before, and the display was switched from
         // 1 to 0 there, so keeping it means that it stays 0.
         scene->Player->MountType = 20, scene->Player->MountLook.Parts[0].Mesh = 7;
       }, 1, [] { return g_AltDisplayFlag == 0; }},
      {"'e' of a dead character is not taken", 'e', [&] { objects->OwnCharacter.Status.Hp = 0; }, 0, [] { return true; }},
      {"'1' of a dead character selects nothing", '1', [] {}, 0, [&] { return objects->SelectedSkillBarSlot == 2; }},
      {"Enter opens the chat line with its edit box focused", kEnter, [&] { objects->OwnCharacter.Status.Hp = 100; }, 1,
       [&] { return ui->focused == scene->control65671 && Shown(65670); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    EXPECT_EQ(Char(c.character), c.answer);
    EXPECT_TRUE(c.after());
  }
  scene->Player->Mounted = 0;
  // The flag is a global and the mount case left it at 0, so it goes back to the 1 that 'r' on
  // foot found.
  g_AltDisplayFlag = 1;
}

// Three presses cover the three outcomes: no selection gives a notice and no packet, a living
// player gives one request, and a dying one loses the selection without a second request.
TEST_F(FieldKeys, InspectAsksForASelectedPlayerAndOtherwiseSaysWhy) {
  EXPECT_EQ(Char('y'), 1);
  EXPECT_EQ(Notice(), "Selecione um jogador para inspecionar.");
  EXPECT_TRUE(Sent(0x3E0).empty());
  KNHuman* other = AddCharacter(5);
  scene->selectedTargetId = 5;
  EXPECT_EQ(Char('Y'), 1);
  ASSERT_EQ(Sent(0x3E0).size(), 1u);
  EXPECT_EQ(Sent(0x3E0)[0].size(), 16u);
  // The request carries the selected player's id as its only field after the first 12 bytes, which
  // makes the 16 bytes checked above.
  EXPECT_EQ(ReadI32(Sent(0x3E0)[0].data() + 12), 5);
  EXPECT_EQ(scene->pendingInspectId, 5);
  EXPECT_EQ(scene->focusObject, other);
  other->Dying = 1;  // a dead target is let go
  EXPECT_EQ(Char('y'), 1);
  EXPECT_EQ(scene->selectedTargetId, 0);
  EXPECT_EQ(Sent(0x3E0).size(), 1u);
}

TEST_F(FieldKeys, TheChatGrowsInThreeStepsThenHides) {
  ASSERT_NE(scene->chatList, nullptr);
  ASSERT_NE(scene->chatList->scrollBar, nullptr);
  // Held by reference, so the later checks see the track's height after each resize.
  const SPanel& track = *scene->chatList->scrollBar->track;
  // Heights are compared with the layout's own starting height, so the test does not depend on its
  // value.
  const float base = scene->chatList->height;
  EXPECT_FLOAT_EQ(track.height, base) << "the track stands along the list, not past its foot";
  EXPECT_FLOAT_EQ(track.width, 1.0f);
  EXPECT_EQ(Char('+'), 1);
  EXPECT_EQ(scene->chatSizeStep, 1);
  EXPECT_FLOAT_EQ(scene->chatList->height, base + 140);
  EXPECT_FLOAT_EQ(track.height, base + 140);
  EXPECT_EQ(scene->chatList->visibleRows, 15);
  // '=' shares a hotkey row with '+' and steps the size just the same. The steps go 1, 2, 3 with
  // 15, 25 and 35 rows; the list is hidden at step 3, and the next press returns to 0 and shows
  // it.
  EXPECT_EQ(Char('='), 1);
  EXPECT_EQ(Char('+'), 1);
  EXPECT_EQ(scene->chatList->visibleRows, 35);
  EXPECT_EQ(scene->chatList->visible, 0) << "the fourth step hides the chat";
  EXPECT_EQ(Char('+'), 1);
  EXPECT_EQ(scene->chatSizeStep, 0);
  EXPECT_NE(scene->chatList->visible, 0);
}

// Twenty more lines in the small list, which shows the last 5: grown to 15 and then 25 rows,
// the list shows its last 15 and then all its rows from the first, no empty rows under them.
TEST_F(FieldKeys, TheGrownChatShowsItsNewestRows) {
  SListBox& list = *scene->chatList;
  for (int i = 0; i < 20; ++i)
    list.AddItem(new SListBoxItem(("linha " + std::to_string(i)).c_str(), 0xFFFFFF00, 0, 0, 300, 16, 0, 1));
  // With at most 25 rows, the second growth has room for the whole list, which the final check for
  // a top row of 0 relies on.
  ASSERT_LE(list.rowCount, 25);
  // The list must start scrolled to its end. With 22 rows, say, the top row is 17 for 5 visible
  // rows, 7 for 15, and 0 for 25, where the plain difference would be -3.
  ASSERT_EQ(list.topRow, list.rowCount - list.visibleRows);
  EXPECT_EQ(Char('+'), 1);
  EXPECT_EQ(list.topRow, list.rowCount - 15);
  EXPECT_EQ(Char('+'), 1);
  EXPECT_EQ(list.topRow, 0);
}

// While one of these questions is shown, Enter is taken but must not move the focus to the chat's
// edit box, as it does in the single-key test.
TEST_F(FieldKeys, EnterCannotConfirmATradeOrDuelQuestion) {
  for (int purpose : {601, 927}) {
    scene->QuestionBox->SetMessage("?", purpose, nullptr);
    scene->QuestionBox->SetVisible(1);
    EXPECT_EQ(Char(kEnter), 1);
    EXPECT_NE(scene->ControlContainer->focused, scene->control65671) << purpose;
  }
  scene->QuestionBox->SetVisible(0);
}

// Three states stop 'i' before the hotkey table. They differ in the answer: a ride reports the key
// as not taken, while the countdown and a halted field take it and do nothing. Each state is
// cleared before the next, so that only one is at work at a time.
TEST_F(FieldKeys, GatesBeforeTheHotkeys) {
  scene->rideActive = 1;
  EXPECT_EQ(Char('i'), 0) << "a scripted ride leaves the keys to others";
  scene->rideActive = 0;
  // A stamp of the current server time puts the scene inside the countdown; 0 ends it.
  scene->actionStamp2 = Now();
  EXPECT_EQ(Char('i'), 1);
  EXPECT_EQ(scene->inventoryWindow->visible, 0) << "swallowed by the countdown";
  scene->actionStamp2 = 0;
  scene->FieldHalted = 1;
  EXPECT_EQ(Char('i'), 1);
  EXPECT_EQ(scene->inventoryWindow->visible, 0) << "a halted field takes no hotkeys";
  scene->FieldHalted = 0;
}

// --- The chat-line key type and the Ctrl commands. ---

TEST_F(FieldKeys, WithTheChatLineKeyTypeLettersOpenNothingAndCommandsAct) {
  // With key type 0 the command is still answered with 1, so the answer alone does not show that
  // it acted; the window has to be checked.
  EXPECT_EQ(scene->OnCommand(40085), 1);
  EXPECT_EQ(scene->inventoryWindow->visible, 0) << "commands need key type 1";
  g_FocusEditOnly = 1;
  EXPECT_EQ(Char('i'), 0);
  EXPECT_EQ(scene->inventoryWindow->visible, 0);
  // Stepping the level has no effect while the automatic attack is off, so command 40048 would
  // otherwise leave it unchanged.
  scene->autoAttackOn = 1;
  // Both are hidden first, so that finding them shown proves that the commands did it.
  scene->helpWindow->SetVisible(0), scene->Control(475136)->SetVisible(0);
  struct Case {
    int command, answer;
    std::function<bool()> after;
  };
  // As with the single keys, the order counts: 40085 opens the inventory that 40091 closes, and
  // 40028 leaves the automatic running on for the check at the end of the test.
  const Case cases[] = {
      {40047, 1, [&] { return scene->chatSizeStep == 1; }},
      {40048, 1, [&] { return scene->autoAttackLevel == 5; }},
      {40085, 1, [&] { return scene->inventoryWindow->visible != 0; }},
      {40091, 1, [&] { return scene->inventoryWindow->visible == 0; }},
      {40086, 1, [&] { return scene->characterWindow->visible != 0; }},
      {40090, 1, [&] { return Shown(864); }},
      {40094, 1, [&] { return scene->OptionFlag == 0 && Checked(307); }},
      {40095, 1, [&] { return Shown(475136); }},
      {40098, 1, [&] { return scene->skillWindow->visible != 0; }},
      {40099, 1, [&] { return Notice() == "Selecione um jogador para inspecionar."; }},
      {40100, 0, [] { return true; }},  // no mount food
      {40074, 1, [] { return true; }},
      {40064, 1, [&] { return objects->SelectedSkillBarSlot == 9; }},
      {40028, 1, [&] { return scene->keyWalkActive == 1; }},
      {40104, 1, [&] { return Sent(PacketType::MotionRequest).size() == 1; }},
      {40027, 0, [] { return true; }},
      {40200, 0, [] { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(scene->OnCommand(c.command), c.answer);
    EXPECT_TRUE(c.after());
  }
  ASSERT_EQ(Sent(PacketType::MotionRequest).size(), 1u);
  EXPECT_EQ(ReadI16(Sent(PacketType::MotionRequest)[0].data() + 12), 15) << "numpad 0";
  g_ArenaBoxFlag = 1;
  // The same command was answered with 1 in the list above, so the arena flag alone makes the
  // difference.
  EXPECT_EQ(scene->OnCommand(40094), 0);
  g_ArenaBoxFlag = 0;
  objects->OwnCharacter.Status.Hp = 0;
  EXPECT_EQ(scene->OnCommand(40028), 0) << "the second group needs a living character";
  // The refused command would have switched the running off, so a value still at 1 shows that it
  // did nothing.
  EXPECT_EQ(scene->keyWalkActive, 1);
}

// --- F11 and the paging keys. ---

class TeleportKey : public FieldKeys {
protected:
  // The item table is global, so the entry used here is saved, emptied and given only the teleport
  // effect. That way the test does not depend on what the table holds for this index, and TearDown
  // puts the entry back.
  void SetUp() override {
    FieldKeys::SetUp();
    saved = g_ItemList[kScroll];
    g_ItemList[kScroll] = {};
    g_ItemList[kScroll].Effects[0] = {38, 11};  // use kind 11: a teleport
    // This is the grid of page 1, counted from 0; it has to match the page that kSlot is worked
    // out from.
    grid = scene->inventoryGrids[1];
    ASSERT_NE(grid, nullptr);
  }
  void TearDown() override {
    g_ItemList[kScroll] = saved;
    FieldKeys::TearDown();
  }
  // Puts a stack in both places that hold it: the grid shown on screen and the character's own
  // inventory record. They must describe the same slot, since a use is expected to change both.
  // The item is returned so that a test can watch its amount and caption.
  SGridControlItem* Place(int amount) {
    auto* data = new ItemData{};
    data->ItemIndex = kScroll;
    // Only a stack carries an amount effect; a single item is stored without one. The amount is
    // held in one byte, so it must not exceed 255.
    if (amount > 1) data->Effects[0] = {61, static_cast<uint8_t>(amount)};
    auto* item = new SGridControlItem(0, 0, data);
    EXPECT_EQ(grid->PlaceItem(item, 2, 1), 1);
    objects->OwnCharacter.Inventory[kSlot] = *data;
    return item;
  }
  // A page has 15 slots in rows of 5, which makes this slot 22. Place uses the same column 2 and
  // row 1 for the grid.
  static constexpr int kScroll = 412, kSlot = 15 + 5 + 2;  // page 1, row 1, column 2
  ItemListEntry saved;
  SGridControl* grid = nullptr;
};

// Three uses empty a stack of three, at 0, 600 and 1200 ms, with one refused press at 200 ms
// between the first two.
TEST_F(TeleportKey, F11StartsTheCountdownKeepsTheUseAndShrinksTheStack) {
  SGridControlItem* item = Place(3);
  EXPECT_EQ(scene->OnKeyDownEvent(122), 1);
  ASSERT_EQ(Sent(PacketType::Quit).size(), 1u);
  EXPECT_EQ(Sent(PacketType::Quit)[0].size(), 16u);
  // The quit packet with 1 in its field goes out at once, while the item use itself is only stored
  // in the scene.
  EXPECT_EQ(ReadI32(Sent(PacketType::Quit)[0].data() + 12), 1);
  EXPECT_EQ(scene->actionStamp4, Now());
  EXPECT_EQ(scene->delayedSendState[1], 1);
  // Points into the scene's own buffer, so it must be read before the next use fills it again.
  const uint8_t* use = scene->delayedItemUsePacket;
  EXPECT_EQ(ReadU16(use + 4), PacketType::ItemUse);
  EXPECT_EQ(ReadI32(use + 12), 1);
  EXPECT_EQ(ReadI32(use + 16), kSlot);
  EXPECT_EQ(ReadI16(use + 28), 2100);
  // The stack shrinks at the key press, not when the stored use is sent.
  EXPECT_EQ(GetItemAmount(item->GetItemData()), 2);
  EXPECT_STREQ(item->sprite.caption, " 2");
  EXPECT_TRUE(Sent(PacketType::ItemUse).empty()) << "sent when the countdown ends";

  clock.ms += 200;
  // Clearing the countdown stamp leaves the 500 ms limit as the only thing that can hold this
  // press back.
  scene->actionStamp4 = 0;
  scene->OnKeyDownEvent(122);
  EXPECT_EQ(Sent(PacketType::Quit).size(), 1u) << "within 500 ms of the last use";
  // Now 600 ms after the first use but only 400 ms after the refused press, so a refused press
  // does not start the wait again.
  clock.ms += 400;
  scene->OnKeyDownEvent(122);
  EXPECT_EQ(GetItemAmount(item->GetItemData()), 1);
  EXPECT_STREQ(item->sprite.caption, "") << "a single item shows no count";

  clock.ms += 600;
  // The second use started a new countdown, which would otherwise stop the third.
  scene->actionStamp4 = 0;
  scene->OnKeyDownEvent(122);
  // The grid is asked instead of the item pointer, which should not be used once the item has
  // left.
  EXPECT_EQ(grid->GetItemAt(2, 1), nullptr) << "the last one leaves the grid";
  EXPECT_EQ(objects->OwnCharacter.Inventory[kSlot].ItemIndex, 0);
  EXPECT_EQ(Sent(PacketType::Quit).size(), 3u);
}

// The key is still taken, but halfway along a step no countdown may start, so nothing is sent.
TEST_F(TeleportKey, F11WaitsWhileThePlayerWalks) {
  Place(2);
  scene->Player->RouteFraction = 0.5f;
  EXPECT_EQ(scene->OnKeyDownEvent(122), 1);
  EXPECT_TRUE(Sent(PacketType::Quit).empty());
  scene->Player->RouteFraction = 0;
}

// Pages a list made by the test, so that its length and page size are known: 40 rows, moved 5 at a
// time.
TEST_F(FieldKeys, PageUpAndDownPageTheShownChat) {
  auto* list = new SListBox(-1, 100, 5, 0, 0, 200, 100, 0, 4, 1, 2);
  scene->ControlContainer->AddControl(list);
  // The layout's own list is kept aside and put back at the end, so that the scene does not go on
  // pointing at the test's list.
  SListBox* layoutList = scene->chatList;
  scene->chatList = list;
  for (int i = 0; i < 40; ++i) list->AddItem(new SListBoxItem("row", 0xFFFFFFFF, 0, 0, 100, 16, 0, 1));
  scene->Control(669)->SetVisible(1);  // control 670's list stays out of it
  // Adding rows leaves the list at its end, so this is the largest value; paging up subtracts 5
  // and paging down returns to it.
  const int32_t bottom = list->scrollBar->GetValue();
  EXPECT_EQ(scene->OnKeyDownEvent(33), 1);
  EXPECT_EQ(list->scrollBar->GetValue(), bottom - 5);
  EXPECT_EQ(scene->OnKeyDownEvent(34), 1);
  EXPECT_EQ(list->scrollBar->GetValue(), bottom);
  // Hidden, the list must not move, though the key is still answered with 1.
  list->SetVisible(0);
  EXPECT_EQ(scene->OnKeyDownEvent(33), 1);
  EXPECT_EQ(list->scrollBar->GetValue(), bottom) << "a hidden chat stays where it was";
  scene->chatList = layoutList;
}

}  // namespace
