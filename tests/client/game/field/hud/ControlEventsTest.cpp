// The field's control events on a set-up field scene: the six-second gate, the touch HUD,
// the rows of the windows, chat, hunting panel, tabs, point spends and games as tables,
// the destination confirmation with a pending item and the hover that never runs it, and
// the scripted ride's request.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../FieldPacketsFixture.h"
#include "Found.h"
#include "ImeWindow.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/hud/FieldControlRows.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SCheckBox.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SText.h"
#include "game/ui/touch/TouchHud.h"

using testsupport::Found;

namespace {

// Fixture for tests that drive the scene through OnControlEvent and then read back three places:
// the scene's windows and fields, the character's records, and the packets queued on the socket.
// Sent picks the queued packets by their type number, so the tests compare bytes at fixed offsets
// instead of watching a network. The helpers keep grid items and records in step, because a used
// item has to change in both.
class FieldControls : public FieldPackets {
protected:
  void SetUp() override {
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->Player, nullptr);
    // Packets queued while the scene was set up would otherwise be counted by tests that expect
    // exactly one.
    socket.Queued.clear();
    timer.SetServerTime(500000);
    // Read back from the timer because tests expect a stamp written by a click to equal this value
    // exactly.
    now = timer.GetServerTime();
    // This stamp is global and outlives the scene. A value left by an earlier test could hold back
    // clicks for six seconds, so it is cleared both here and in TearDown.
    g_QuitRequestTime = 0;
    for (int entry : {25, 34, 39, 409, 476, 477, 478, 479, 480})
      std::snprintf(g_StrDef[entry], kStrDefEntrySize, "entry %d %%d %%d", entry);
    // The hunting panel test counts from these starting values: the first clicks must give 40, 10
    // and mode 1.
    g_MacroPercentA = 30, g_MacroPercentB = 0, g_AutoHuntMode = 0;
  }
  void TearDown() override { g_QuitRequestTime = 0; }
  // Calls the scene's handler directly, without going through the control itself. Code 0 stands
  // for a click and 2 for a button's hover report; for the destination list the code is the row
  // number. The result is the handler's answer, 0 or 1 in these tests.
  int Click(uint32_t id, int code = 0) { return scene->OnControlEvent(id, code); }
  SControl* C(uint32_t id) { return scene->ControlContainer->FindControl(id); }
  // A missing control counts as hidden, so a check that something is not shown also passes when
  // the id finds nothing.
  static bool On(const SControl* c) { return c != nullptr && c->visible != 0; }
  std::string NoticeText() { return scene->NoticePanel->label->GetText(); }
  CharacterRecord& Own() { return objects->OwnCharacter; }
  // A destination window open with a pending use of the item at a slot of a kind (0
  // equipment, 1 inventory, 2 storage), by default inventory slot 3.
  SGridControlItem* PendDestinationItem(int amount, int32_t kind = 1, int32_t slot = 3) {
    // The grid item holds this data by pointer, while the record gets its own copy below. The two
    // amounts are therefore separate, and a use has to lower both.
    auto* data = new ItemData;
    data->ItemIndex = 3432;
    // The first effect pair carries the stack's amount, which GetItemAmount reads back after a
    // use.
    data->Effects[0] = {61, static_cast<uint8_t>(amount)};
    auto* item = new SGridControlItem(0, 0, data);
    if (kind == 0) {
      Found(scene->EquipmentGridOfSlot(slot))->PlaceItem(item, 0, 0);
      Own().Equipment[slot] = *data;
    } else if (kind == 1) {
      // An inventory page has 15 slots in rows of five. Slot 17 gives page 17 / 15 = 1, column 17
      // % 15 % 5 = 2 and row 2 / 5 = 0.
      Found(scene->inventoryGrids[slot / 15])->PlaceItem(item, slot % 15 % 5, slot % 15 / 5);
      Own().Inventory[slot] = *data;
    } else {
      // A storage page has 40 slots, again five to a row: slot 41 is page 1, column 1, row 0.
      Found(scene->storageGrids[slot / 40])->PlaceItem(item, slot % 40 % 5, slot % 40 / 5);
      // Storage records are kept in encoded form, so the item is encoded here and RecordItem
      // decodes it again; equipment and inventory take a plain assignment.
      EncodeItemData(*data, objects->StorageItems[slot]);
    }
    scene->ShowPortalListWindow(1, 0);
    // The pending use is laid out like the packet it becomes: type at offset 4, kind at 12, slot
    // at 16. The confirmation carries these into delayedItemUsePacket, and a type of 0 afterwards
    // means that nothing is pending.
    WriteU16(scene->pendingItemUse + 4, 0x373);
    WriteU32(scene->pendingItemUse + 12, static_cast<uint32_t>(kind));
    WriteU32(scene->pendingItemUse + 16, static_cast<uint32_t>(slot));
    return item;
  }
  // The item index the record holds at a slot of a kind.
  int32_t RecordItem(int32_t kind, int32_t slot) {
    if (kind == 0) return Own().Equipment[slot].ItemIndex;
    if (kind == 1) return Own().Inventory[slot].ItemIndex;
    return DecodeItemData(objects->StorageItems[slot]).ItemIndex;
  }
  uint32_t now = 0;
};

TEST_F(FieldControls, EveryControlWaitsSixSecondsAfterAQuitOrATimedAction) {
  // Eight separate stamps close the same gate. Each is tried alone and set back to 0 afterwards,
  // so that a refusal can only come from the one under test.
  uint32_t* stamps[] = {&g_QuitRequestTime, &scene->actionStamp1, &scene->actionStamp2, &scene->actionStamp3,
                        &scene->actionStamp4, &scene->actionStamp5, &scene->actionStamp6, &scene->actionStamp7};
  for (uint32_t* stamp : stamps) {
    // Both sides of the limit: at an age of 5999 the click is answered 1 and the window stays
    // closed, at 6000 it is answered 0 and the window opens.
    for (uint32_t age : {5999u, 6000u}) {
      *stamp = now - age;
      // The button toggles the window, so it must start hidden or the click that passes the gate
      // would close it.
      scene->inventoryWindow->SetVisible(0);
      EXPECT_EQ(Click(65562), age == 6000 ? 0 : 1);
      EXPECT_EQ(On(scene->inventoryWindow), age == 6000) << "stamp " << (stamp - stamps[0]) << " age " << age;
    }
    *stamp = 0;
  }
}

TEST_F(FieldControls, TheTouchHudTakesItsSixteenIdsOnlyWhenTheSceneHasOne) {
  // The open destination list serves as a probe. A click that no row claims closes it when no item
  // is pending, so a list still open shows that the touch HUD took the id.
  scene->ShowPortalListWindow(1, 0);
  Click(990003);
  EXPECT_FALSE(On(scene->portalListWindow)) << "without a touch HUD the id is an unlisted control";
  TouchHud hud(scene);
  scene->touchHud = &hud;
  scene->ShowPortalListWindow(1, 0);
  for (uint32_t id : {990000u, 990015u}) EXPECT_EQ(Click(id), 1);
  EXPECT_TRUE(On(scene->portalListWindow));
  Click(990016);
  EXPECT_FALSE(On(scene->portalListWindow)) << "past the sixteen ids";
  // The HUD is a local of this test and is destroyed before the fixture's scene, which must not
  // keep a pointer to it.
  scene->touchHud = nullptr;
}

TEST_F(FieldControls, WindowAndHudRows) {
  struct Case {
    const char* what;
    uint32_t id;
    int code;
    int answer;
    std::function<void()> before;
    std::function<bool()> after;
  };
  // The rows run in order on one scene and many build on the row before: the check closes the
  // window that the first row opened, and the page goes forward from the index 0 set one row
  // earlier. Moving or removing a row can break the ones after it.
  const Case cases[] = {
      {"inventory opens with its check", 65562, 0, 0, [] {},
       [&] { return On(scene->inventoryWindow) && fieldcontrolevents::SwitchOn(Found(C(65791))); }},
      {"the check closes it again", 65791, 0, 0, [] {},
       [&] { return !On(scene->inventoryWindow) && !fieldcontrolevents::SwitchOn(Found(C(65791))); }},
      {"character window", 65769, 0, 0, [] {}, [&] { return On(scene->characterWindow); }},
      {"the character check waits while a shop is open", 65790, 0, 1, [&] { scene->shopWindow->SetVisible(1); },
       [&] { return On(scene->characterWindow); }},
      {"the HUD menu flips", 65787, 0, 0, [&] { C(65788)->SetVisible(0); }, [&] { return On(C(65788)); }},
      {"the system menu shows and the cursor lets go of its item", 65796, 0, 1,
       [&] { Found(g_SCursor)->PickUp(Found(C(65879))); },
       [&] { return On(C(65879)) && g_SCursor->carryState == 0 && g_SCursor->carried == nullptr; }},
      {"and hides", 65883, 0, 1, [] {}, [&] { return !On(C(65879)); }},
      {"interface pages stop at the first", 6068, 0, 0, [&] { scene->interfacePageIndex = 0; },
       [&] { return scene->interfacePageIndex == 0; }},
      {"and go forward", 6069, 0, 0, [] {}, [&] { return scene->interfacePageIndex == 1 && On(C(6065)) && !On(C(6064)); }},
      {"the spare destination button", 12546, 0, 0, [] {}, [] { return true; }},
      {"the multi-selection panel's cancel", 8807, 0, 1, [&] { scene->pendingItemSlotA = 3; },
       [&] { return scene->pendingItemSlotA == 0xFFFF && scene->pendingItemSlotB == 0xFFFF; }},
      {"the help window's close", 866, 0, 0, [&] { scene->helpWindow->SetVisible(1); },
       [&] { return !On(scene->helpWindow); }},
      {"invitations are answered as they come", 7602194, 0, 1, [&] { scene->autoPartyAnswer = 0; },
       [&] { return scene->autoPartyAnswer == 1; }},
      {"and no longer", 7602194, 0, 1, [] {}, [&] { return scene->autoPartyAnswer == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The preparation runs just before its own click, so it sees the state left by the earlier
    // rows.
    c.before();
    EXPECT_EQ(Click(c.id, c.code), c.answer);
    EXPECT_TRUE(c.after());
  }
}

TEST_F(FieldControls, AnUnlistedClickConfirmsAPendingDestinationItemAndAHoverNeverDoes) {
  SGridControlItem* item = PendDestinationItem(3);
  // No row has been clicked, so the choice has to come from the list's selection. Row 4 is sent as
  // 5, since rows are stored counting from one and 0 means none chosen.
  Found(scene->portalList)->selectedIndex = 4;
  // Control 601 is a button no row lists: its hover report passes by.
  ASSERT_NE(dynamic_cast<SButton*>(C(601)), nullptr);
  EXPECT_EQ(Click(601, 2), 1);
  EXPECT_TRUE(On(scene->portalListWindow));
  EXPECT_TRUE(Sent(0x3AE).empty());
  EXPECT_EQ(scene->chosenDestination, 0);
  // Its click uses the item up by one and sends it once the countdown ends.
  EXPECT_EQ(Click(601, 0), 1);
  EXPECT_FALSE(On(scene->portalListWindow));
  EXPECT_EQ(GetItemAmount(item->GetItemData()), 2);
  const auto quits = Sent(0x3AE);
  ASSERT_EQ(quits.size(), 1u);
  // The countdown request carries 1 for a delayed item use; the plain quit button at the end of
  // the last test sends 0 in the same place.
  EXPECT_EQ(ReadU32(quits[0].data() + 12), 1u);
  const uint8_t* delayed = scene->delayedItemUsePacket;
  EXPECT_EQ(ReadU16(delayed + 4), 0x373);
  EXPECT_EQ(ReadU16(delayed + 6), 77);
  EXPECT_EQ(ReadU32(delayed + 12), 1u);
  EXPECT_EQ(ReadU32(delayed + 16), 3u);
  // The position goes through int16_t first, so a negative coordinate keeps its signed 16-bit
  // pattern when read as unsigned.
  EXPECT_EQ(ReadU16(delayed + 28), static_cast<uint16_t>(static_cast<int16_t>(scene->Player->x)));
  EXPECT_EQ(ReadU32(delayed + 32), 5u) << "row 4 chosen";
  EXPECT_EQ(scene->delayedSendState[1], 1);
  // The confirmation sets one of the gate's stamps, so further clicks are held for six seconds
  // unless a test clears it.
  EXPECT_EQ(scene->actionStamp4, now);
  EXPECT_EQ(ReadU16(scene->pendingItemUse + 4), 0);
  EXPECT_EQ(scene->chosenDestination, 0);
}

// The pending destination item is used up where it lies: the equipment, the inventory pages
// or the storage pages. A stack loses one; the last one leaves its grid and its record.
TEST_F(FieldControls, ADestinationItemIsUsedUpInItsOwnGridAndRecord) {
  // Each kind is tried with the last unit and with a stack of three. Slots 17 and 41 lie on the
  // second page of their grids, so a use that looked only at the first page would fail.
  const struct {
    int32_t kind, slot;
    int amount;
  } cases[] = {{0, 7, 1}, {0, 7, 3}, {1, 17, 1}, {1, 17, 3}, {2, 41, 1}, {2, 41, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " slot " << c.slot << " amount " << c.amount);
    SGridControlItem* item = PendDestinationItem(c.amount, c.kind, c.slot);
    // Grid, column and row are noted before the click, because with an amount of 1 the item leaves
    // its grid and must not be read afterwards.
    SGridControl* grid = item->ownerGrid;
    const int32_t column = item->column, row = item->row;
    // The confirmation of the previous case stamped the gate; without this reset the next click
    // would be refused.
    scene->actionStamp4 = 0, g_QuitRequestTime = 0;
    EXPECT_EQ(Click(601), 1);
    if (c.amount == 1) {
      EXPECT_EQ(grid->GetItemByOrigin(column, row), nullptr);
      EXPECT_EQ(RecordItem(c.kind, c.slot), 0);
    } else {
      EXPECT_EQ(GetItemAmount(item->GetItemData()), c.amount - 1);
      EXPECT_EQ(RecordItem(c.kind, c.slot), 3432);
      // The stack is still in its grid here, so the test takes it out and deletes it.
      delete grid->RemoveItemByOrigin(column, row);
    }
    EXPECT_EQ(ReadU32(scene->delayedItemUsePacket + 12), static_cast<uint32_t>(c.kind));
    EXPECT_EQ(ReadU32(scene->delayedItemUsePacket + 16), static_cast<uint32_t>(c.slot));
    scene->actionStamp4 = 0;
  }
}

// The IME button switches the focused, shown edit's input method between native and
// alphanumeric, then confirms the destination list as every other unlisted control does.
TEST_F(FieldControls, TheImeButtonSwitchesTheFocusedEditsInputMethodThenConfirms) {
  testsupport::ImeWindow ime;
  if (!ime.Ready()) GTEST_SKIP() << "no display for an input context";
  SControl* line = Found(scene->control65671);
  // Reopens the list before each click, so each call also proves that the confirmation ran.
  // Returns 1 for native input and 0 for alphanumeric.
  const auto toggled = [&] {
    scene->ShowPortalListWindow(1, 0);
    EXPECT_EQ(Click(4628), 1);
    EXPECT_FALSE(On(scene->portalListWindow)) << "the destination confirmation runs too";
    return ime.Native() ? 1 : 0;
  };
  // The order matters. The first two steps must leave the input alphanumeric, which is the state
  // from which the shown, focused edit then switches to native and back.
  scene->ControlContainer->SetFocus(nullptr);
  EXPECT_EQ(toggled(), 0) << "nothing focused";
  scene->ControlContainer->SetFocus(line);
  line->SetVisible(0);
  EXPECT_EQ(toggled(), 0) << "a hidden edit";
  line->SetVisible(1);
  EXPECT_EQ(toggled(), 1) << "alphanumeric becomes native";
  EXPECT_EQ(toggled(), 0) << "and native alphanumeric";
  // A hover report of the button is no click: nothing switches.
  auto* button = new SButton(-2, 0, 0, 16, 16, 0xFFFFFFFF, 0, "");
  button->controlID = 4628;
  scene->ControlContainer->AddControl(button);
  // The last toggle left the input alphanumeric, so a hover wrongly taken for a click would show
  // up as native.
  EXPECT_EQ(Click(4628, 2), 1);
  EXPECT_FALSE(ime.Native());
}

TEST_F(FieldControls, TheDestinationListKeepsTheChosenRowAndTheBuiltInListStartsARide) {
  PendDestinationItem(1);
  // The code is the row clicked: row 6 is kept as 7. With an item pending the list stays open and
  // waits for the confirmation.
  EXPECT_EQ(Click(12545, 6), 1);
  EXPECT_EQ(scene->chosenDestination, 7);
  EXPECT_TRUE(On(scene->portalListWindow));
  // The next step counts on this hide having dropped the pending item.
  scene->ShowPortalListWindow(0, 0);
  // Without a pending item a row closes the list.
  scene->ShowPortalListWindow(1, 0);
  Click(12545, 2);
  EXPECT_FALSE(On(scene->portalListWindow));

  ASSERT_EQ(scene->ShowBuiltInPortalList(1), 1);
  scene->portalList->selectedIndex = 4;
  scene->rideActive = 0;
  EXPECT_EQ(Click(601), 1);
  EXPECT_EQ(scene->builtInPortalListShown, 0);
  const auto rides = Sent(2777);
  ASSERT_EQ(rides.size(), 1u);
  EXPECT_EQ(rides[0].size(), 20u);
  EXPECT_EQ(ReadU32(rides[0].data() + 12), 4u);
  EXPECT_EQ(ReadU32(rides[0].data() + 16), 2u);
  // A negative route is raised to 0, both in the scene and in the packet. The first ride is still
  // queued, so the check reads the last one.
  scene->RequestScriptedRide(-3);
  EXPECT_EQ(scene->rideRoute, 0);
  EXPECT_EQ(ReadU32(Sent(2777).back().data() + 12), 0u);
}

TEST_F(FieldControls, ChatAndChannelSwitches) {
  struct Case {
    uint32_t id;
    const char* word;
  };
  // Each button sends its command as a word at offset 16 of a 144-byte chat packet. The queue is
  // cleared per case so that exactly one packet is expected.
  for (const Case& c : {Case{65678, "partychat"}, Case{65679, "whisper"}, Case{65680, "guildchat"},
                        Case{131074, "kingdomchat"}}) {
    socket.Queued.clear();
    Click(c.id);
    const auto sent = Sent(0x333);
    ASSERT_EQ(sent.size(), 1u) << c.word;
    EXPECT_EQ(sent[0].size(), 144u);
    EXPECT_STREQ(reinterpret_cast<const char*>(sent[0].data() + 16), c.word);
  }
  // The guild switch says its check mark.
  socket.Queued.clear();
  auto* guildSwitch = Found(dynamic_cast<SCheckBox*>(C(299)));
  for (int32_t checked : {1, 0}) {
    // The mark is set by hand because Click reaches only the scene's handler, which reads the mark
    // to choose the word.
    guildSwitch->isChecked = checked;
    Click(299);
  }
  const auto guild = Sent(0x333);
  ASSERT_EQ(guild.size(), 2u);
  EXPECT_STREQ(reinterpret_cast<const char*>(guild[0].data() + 16), "guildon");
  EXPECT_STREQ(reinterpret_cast<const char*>(guild[1].data() + 16), "guildoff");
  // The chat background steps through its five shades.
  auto* background = dynamic_cast<SPanel*>(C(65943));
  // Six clicks over five shades: the sixth comes round to the first again. Starting from step 0,
  // the counter then stands at 6 % 5 = 1.
  const uint32_t shades[] = {0x66000000, 0x88000000, 0xAA000000, 0xFF000000, 0x00000000, 0x66000000};
  for (uint32_t shade : shades) {
    EXPECT_EQ(Click(65687), 0);
    if (background != nullptr) {
      EXPECT_EQ(background->sprite.color, shade);
    }
  }
  EXPECT_EQ(g_ChatBackgroundStep, 1);
}

TEST_F(FieldControls, TheHuntingPanelsPercentagesModesAndAnchor) {
  std::vector<int32_t> a, b;
  // The first percentage runs from 30 to 90 in tens. Six clicks reach 90, the seventh wraps to 30
  // and the eighth gives 40.
  for (int i = 0; i < 8; ++i) Click(66820), a.push_back(g_MacroPercentA);
  // The second one also passes through 0: nine clicks reach 90, the tenth gives 0 and the eleventh
  // 10.
  for (int i = 0; i < 11; ++i) Click(66819), b.push_back(g_MacroPercentB);
  EXPECT_EQ(a, (std::vector<int32_t>{40, 50, 60, 70, 80, 90, 30, 40}));
  EXPECT_EQ(b, (std::vector<int32_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 10}));
  // Both mode buttons step 0, 1, 2, 3, 0; only 65802 shows and hides the two selectors.
  std::vector<int32_t> modes;
  // The two buttons take turns on one shared mode, so the sequence 1, 2, 3, 0 shows that neither
  // keeps a count of its own.
  for (uint32_t id : {65802u, 66818u, 65802u, 66818u}) {
    Click(id);
    modes.push_back(g_AutoHuntMode);
    if (id == 65802) {
      EXPECT_EQ(On(C(65803)), g_AutoHuntMode != 0);
    }
  }
  EXPECT_EQ(modes, (std::vector<int32_t>{1, 2, 3, 0}));
  C(65803)->SetVisible(1);
  Click(66818);
  EXPECT_TRUE(On(C(65803))) << "the second mode button leaves the selectors";
  // Anchor value 1 keeps where the character stands, 0 and 2 keep none.
  scene->huntAnchorMode = 0;
  // Two buttons step the same anchor value here: 65804 takes it from 0 to 1, 66821 from 1 to 2,
  // and 65804 again from 2 to 0. The position is stored in whole units on entering 1 and cleared
  // on leaving it.
  Click(65804);
  EXPECT_EQ(scene->huntAnchorMode, 1);
  EXPECT_EQ(scene->autoHuntState[2], static_cast<int32_t>(scene->Player->x));
  EXPECT_EQ(scene->autoHuntState[3], static_cast<int32_t>(scene->Player->z));
  EXPECT_EQ(Click(66821), 0);
  EXPECT_EQ(scene->huntAnchorMode, 2);
  EXPECT_EQ(scene->autoHuntState[2], 0);
  Click(65804);
  EXPECT_EQ(scene->huntAnchorMode, 0);
}

TEST_F(FieldControls, TabsPagesAndSkillBars) {
  EXPECT_EQ(Click(67077), 0);
  // A tab click has to change three things together: the current grid, the tab flags and which
  // page is visible.
  EXPECT_EQ(scene->currentInventoryGrid, scene->inventoryGrids[1]);
  EXPECT_EQ(std::vector<uint8_t>(scene->inventoryTabFlags, scene->inventoryTabFlags + 4),
            (std::vector<uint8_t>{0, 1, 0, 0}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(On(scene->inventoryGrids[i]), i == 1) << i;
  EXPECT_EQ(Click(67334), 0);
  EXPECT_EQ(scene->currentStorageGrid, scene->storageGrids[2]);
  // The shown bar's switch shows its selected picture at once, the other its normal one.
  const auto look = [&](uint32_t id) { return Found(dynamic_cast<SButton*>(scene->Control(id)))->sprite.setEntry; };
  EXPECT_EQ(Click(65647), 0);
  EXPECT_TRUE(On(scene->skillBarGrids[1]));
  EXPECT_FALSE(On(scene->skillBarGrids[0]));
  EXPECT_EQ(scene->miscState2[2], 1);
  EXPECT_EQ(look(65647), 3);
  EXPECT_EQ(look(65646), 0);
  EXPECT_EQ(Click(65646), 0);
  EXPECT_EQ(scene->miscState2[2], 0);
  EXPECT_EQ(look(65646), 3);
  EXPECT_EQ(look(65647), 0);
  // So does the automatic attack's switch, which set-up turned on.
  ASSERT_EQ(scene->autoAttackOn, 1);
  EXPECT_EQ(look(312), 3);
  Click(312);
  EXPECT_EQ(look(312), 0);
}

TEST_F(FieldControls, PointSpendsNeedPointsAndStopAtTheAttributeCap) {
  struct Case {
    uint32_t id;
    uint16_t first, second, attribute;
    int answer;
    int kind, index;  // -1: nothing sent
  };
  // The two point pools are separate. Kind 0 spends from the first and kind 1 from the second, so
  // 65719 is refused with five points in the second pool only, and 65754 with five in the first
  // only. The 60000 row has a point to spend but is stopped by the cap. It must stay last, because
  // the notice checked after the loop is the one it leaves.
  const Case cases[] = {
      {65716, 1, 0, 0, 1, 0, 0},     {65725, 1, 0, 0, 1, 0, 3},   {65719, 0, 5, 0, 0, -1, 0},
      {65757, 0, 1, 0, 1, 1, 1},     {65763, 0, 1, 0, 1, 1, 3},   {65754, 5, 0, 0, 0, -1, 0},
      {65760, 0, 1, 60000, 0, -1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    socket.Queued.clear();
    Own().Status.Hp = 100;
    Own().RecordValues[0] = c.first, Own().RecordValues[1] = c.second;
    // All attributes get the same value, so the cap applies whichever one the button raises.
    for (uint16_t& value : Own().Status.Attributes) value = c.attribute;
    EXPECT_EQ(Click(c.id), c.answer);
    const auto sent = Sent(631);
    if (c.kind < 0) {
      EXPECT_TRUE(sent.empty());
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 20u);
    EXPECT_EQ(ReadU16(sent[0].data() + 12), c.kind);
    EXPECT_EQ(ReadU16(sent[0].data() + 14), c.index);
  }
  EXPECT_EQ(NoticeText(), "entry 39 %d %d") << "the capped attribute says so";
  Own().Status.Hp = 0;
  Own().RecordValues[0] = 4;
  socket.Queued.clear();
  // The answer is 1, just as for a successful spend, so only the missing packet shows the refusal.
  EXPECT_EQ(Click(65716), 1);
  EXPECT_TRUE(Sent(631).empty()) << "a dead character spends nothing";
}

TEST_F(FieldControls, TheReelStakeKeepsItsBoundsAndTheGamesSendTheirRecords) {
  Own().Gold = 20000;
  scene->reelStake = 1000;
  // 1000 is the lowest stake, so a step down changes nothing.
  Click(6403);
  EXPECT_EQ(scene->reelStake, 1000);
  Click(6404);
  EXPECT_EQ(scene->reelStake, 11000);
  Click(6404);
  EXPECT_EQ(scene->reelStake, 11000) << "9000 left is below the step";
  for (int i = 0; i < 10; ++i) Click(6405);
  EXPECT_EQ(scene->reelStake, 20000) << "never beyond the carried gold";
  Own().Gold = 1000000;
  // From 20000, eight steps of 10000 reach 100000 and the other twelve do nothing: this limit
  // holds although the character carries 1000000.
  for (int i = 0; i < 20; ++i) Click(6404);
  EXPECT_EQ(scene->reelStake, 100000);
  // The text shows the gold left after the stake, 1000000 - 100000, padded with spaces to ten
  // characters.
  EXPECT_STREQ(Found(dynamic_cast<SText*>(C(6408)))->GetText(), "    900000");
  Click(6402);
  EXPECT_EQ(scene->reelStake, 90000);
  socket.Queued.clear();
  // The stake leaves the carried gold as soon as the spin is sent: 1000000 - 90000 = 910000.
  Click(6401);
  const auto spins = Sent(702);
  ASSERT_EQ(spins.size(), 1u);
  EXPECT_EQ(ReadU32(spins[0].data() + 12), 1u);
  EXPECT_EQ(ReadU32(spins[0].data() + 16), 90000u);
  EXPECT_EQ(Own().Gold, 910000);
  for (SPanel* reel : {scene->reelPanelA, scene->reelPanelB})
    EXPECT_EQ(Found(dynamic_cast<SReelPanel*>(reel))->stake, 90000) << "both reels get the stake";

  Click(898);
  const auto quiz = Sent(711);
  ASSERT_EQ(quiz.size(), 1u);
  EXPECT_EQ(ReadU32(quiz[0].data() + 12), 1u);
  EXPECT_EQ(Click(1618), 0);
  const auto games = Sent(0x334);
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].size(), 128u);
  EXPECT_STREQ(reinterpret_cast<const char*>(games[0].data() + 12), "_RPS_");
  // The game's name sits at offset 12 and the chosen hand at 28, in one packet of 128 bytes.
  EXPECT_STREQ(reinterpret_cast<const char*>(games[0].data() + 28), "paper");
  Click(478480);
  EXPECT_EQ(Sent(2568).size(), 1u);
  // Quitting comes last because it stamps the gate, and any click after it would be refused for
  // six seconds.
  Click(65881);
  EXPECT_EQ(scene->actionStamp1, now);
  const auto quit = Sent(0x3AE);
  ASSERT_EQ(quit.size(), 1u);
  EXPECT_EQ(ReadU32(quit[0].data() + 12), 0u);
}

}  // namespace
