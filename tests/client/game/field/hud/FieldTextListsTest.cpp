// The field's text lists, minimap data and destination lists: "minimap.dat" lines, the
// quest window's beginner lists, the tab names, the pages of "UI\PotalPos.txt", the
// built-in destinations and the minimap's three states with its markers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Found.h"
#include "../FieldPacketsFixture.h"
#include "game/core/data/GameTables.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/field/scene/FieldScenePlacing.h"
#include "game/field/hud/FieldWindowPlaces.h"
#include "game/field/hud/MinimapRecords.h"
#include "game/core/data/LittleEndian.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/ui/controls/SText.h"
#include "game/ui/layout/UIScale.h"
#include "game/world/KNCamera.h"
#include "game/world/terrain/KNGround.h"

namespace {

// A record starts as zero and takes its fields from left to right: place, colour code, label
// offset, label. Reading ends at the first field that does not fit, and what was read before it
// stays.
TEST(MinimapData, EachLineIsOneRecordAndKeepsWhatItGave) {
  struct Case {
    const char* line;
    int32_t x, z, labelX, labelZ;
    uint32_t colour;
    const char* label;
  };
  const std::string longLabel(40, 'L');
  const std::string longLine = "1 2 1 3 4 " + longLabel;
  // Code 7 has no colour and gives 0, yet the offset and label after it are still read. "Town 100
  // 200" fails at its first field, so the numbers behind it are not used. The label of 40 letters
  // is cut to fit the record.
  const Case cases[] = {
      {"100 200 3 5 -5 Town", 100, 200, 5, -5, 0xFF5555FF, "Town"},
      {"100 200 7 5 -5 Town", 100, 200, 5, -5, 0, "Town"},
      {"1 1 1 0 0 A", 1, 1, 0, 0, 0xFFFFFFFF, "A"},
      {"1 1 2 0 0 B", 1, 1, 0, 0, 0xFF44AA44, "B"},
      {"1 1 4 0 0 D", 1, 1, 0, 0, 0xFFAA00FF, "D"},
      {"100 200", 100, 200, 0, 0, 0, ""},
      {"100 200 3", 100, 200, 0, 0, 0xFF5555FF, ""},
      {"Town 100 200", 0, 0, 0, 0, 0, ""},
      {"", 0, 0, 0, 0, 0, ""},
      {longLine.c_str(), 1, 2, 3, 4, 0xFFFFFFFF, "LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL"},
  };
  for (const Case& c : cases) {
    const MinimapRecord r = ParseMinimapLine(c.line);
    EXPECT_EQ(r.x, c.x) << c.line;
    EXPECT_EQ(r.z, c.z) << c.line;
    EXPECT_EQ(r.labelOffsetX, c.labelX) << c.line;
    EXPECT_EQ(r.labelOffsetZ, c.labelZ) << c.line;
    EXPECT_EQ(r.colour, c.colour) << c.line;
    EXPECT_STREQ(r.label, c.label) << c.line;
  }
}

// The scene comes from the base fixture with its set-up already done, so several tests below check
// its controls without calling anything first.
class FieldTextLists : public FieldPackets {
protected:
  SListBox* List(uint32_t id) const { return testsupport::Found(scene->As<SListBox>(id)); }
  std::string Row(SListBox* list, int i) const { return testsupport::Found(list->rows[i])->GetText(); }
};

TEST_F(FieldTextLists, MinimapDatBadLinesCostOneRecordEachAndTheTableHoldsTwoHundredFiftySix) {
  std::string text = "100 200 3 5 -5 Town\nnot a record\n" + std::string(400, '9') + " 1 1 1 1 Long\n300 400 1 0 0 Gate\n";
  for (int i = 0; i < 300; ++i) text += std::to_string(i) + " 5 2 0 0 P" + std::to_string(i) + "\n";
  folder.Write("minimap.dat", text);
  LoadMinimapData();
  EXPECT_EQ(g_MinimapRecords[0].x, 100);
  EXPECT_EQ(g_MinimapRecords[1].x, 0) << "a line that gives nothing is a zero record";
  EXPECT_EQ(g_MinimapRecords[3].x, 300) << "an over-long line does not spill into the next";
  EXPECT_STREQ(g_MinimapRecords[3].label, "Gate");
  EXPECT_STREQ(g_MinimapRecords[255].label, "P251");
  folder.Write("minimap.dat", "");
  std::remove((folder.Path() / "minimap.dat").c_str());
  // Record 0 still holds x = 100 from the first load, so the zero below shows that loading clears
  // the old records even when there is no file to read.
  LoadMinimapData();
  EXPECT_EQ(g_MinimapRecords[0].x, 0) << "no file: no places";
}

TEST_F(FieldTextLists, ABeginnerSeesTheFirstQuestsAndTheQuestMessageOfItsClass) {
  ASSERT_NE(scene, nullptr);
  folder.Write("UI/QuestSubjects.txt", "1 FFFFFF   First steps\n2 FFFFFF   Later\n351 FFFFFF Arch\n");
  // A message in this colour is for the first classes only (class digits up to 5).
  folder.Write("UI/QuestMessage.txt", "1 FFAAAA   Talk to the guard\n");
  CharacterRecord& own = objects->OwnCharacter;
  // Level 0 makes a beginner and level 1 does not. The class digit is the last digit of the face:
  // 1232 gives 2 and gets the message, 1237 gives 7 and gets an empty one.
  struct Case {
    int16_t level, face;
    bool beginner;
    const char* message;
  };
  for (const Case& c : {Case{1, 1232, false, ""}, Case{0, 1232, true, " Talk to the guard"}, Case{0, 1237, true, ""}}) {
    own.Status.Level = c.level;
    own.Equipment[0].ItemIndex = c.face;
    // The chat list keeps its rows from one case to the next, so the new row is measured against
    // the count taken before the call.
    const int chatRows = scene->chatList->rowCount;
    scene->BuildTextLists();
    SListBox* subjects = List(1054260);
    ASSERT_NE(subjects, nullptr);
    EXPECT_EQ(scene->textListScratch[0], 'd') << "the quest message file is read last";
    EXPECT_EQ(scene->textListScratch[1], 'a');
    EXPECT_EQ(scene->textListScratch[350], 'a');
    EXPECT_EQ(scene->control1054273->visible != 0, c.beginner) << c.level;
    // For anyone past the beginner level the subject list stays empty and the chat gets no row,
    // not even a blank one.
    if (!c.beginner) {
      EXPECT_EQ(subjects->rowCount, 0);
      EXPECT_EQ(scene->chatList->rowCount, chatRows);
      continue;
    }
    // The subject list is filled anew on each call: the second beginner case again finds 3 rows,
    // not 6.
    ASSERT_EQ(subjects->rowCount, 3);
    EXPECT_EQ(subjects->rows[0]->TextColor(), 0xFFFFFFFF);
    EXPECT_EQ(subjects->rows[1]->TextColor(), 0xFF777777u) << "past the beginner's quest";
    SListBox* chat = scene->chatList;
    // A row is added for both classes. When the message is not meant for the class, that row is
    // empty instead of being left out.
    ASSERT_EQ(chat->rowCount, chatRows + 1);
    EXPECT_EQ(Row(chat, chat->rowCount - 1), c.message) << "class digit of face " << c.face;
  }
}

// Set-up gives the quest lists and tabs their sizes, and the quest message panel blinks with
// its caption tip shown; the help window's second blinker keeps its tip hidden.
TEST_F(FieldTextLists, TheQuestListsAndTabsTakeTheirSizesAndTheQuestMessageShowsItsTip) {
  ASSERT_NE(scene, nullptr);
  // The button takes the panel's place before BuildTextLists runs and already has its tip text, so
  // the call finds a caption tip that it can show.
  auto* message = new SButton(-2, 0, 0, 40, 20, 0xFFFFFFFF, 0, "");
  message->SetTipText("Nova missao");
  scene->ControlContainer->AddControl(message);
  scene->control1054273 = message;
  SControl* celestial = testsupport::Found(scene->Control(1054268));
  // Set-up has already given these controls their sizes. Shrinking them to 1 by 1 first makes sure
  // that the sizes checked below come from this call.
  celestial->SetSize(1, 1);
  for (uint32_t id : {1054260u, 1054263u, 1054266u, 1054269u}) List(id)->SetSize(1, 1);
  scene->BuildTextLists();
  for (uint32_t id : {1054260u, 1054263u, 1054266u, 1054269u}) {
    EXPECT_FLOAT_EQ(List(id)->width, 460 * g_UIScaleX) << id;
    EXPECT_FLOAT_EQ(List(id)->height, 280 * g_UIScaleY) << id;
  }
  EXPECT_FLOAT_EQ(celestial->width, 110 * g_UIScaleX);
  EXPECT_FLOAT_EQ(celestial->height, 16 * g_UIScaleY);
  EXPECT_EQ(message->blink, 1);
  ASSERT_NE(message->captionTip, nullptr);
  EXPECT_EQ(message->captionTip->visible, 1);
  // The tip's offset uses the common scale g_UIScale, while the lists and the tab stretch by the
  // separate scales for width and height.
  EXPECT_FLOAT_EQ(message->captionTip->x, -20 * g_UIScale);
  EXPECT_FLOAT_EQ(message->captionTip->y, -10 * g_UIScale);
}

TEST_F(FieldTextLists, TheQuestTabsGetTheirNamesPlacesAndWidths) {
  ASSERT_NE(scene, nullptr);
  auto* celestial = scene->As<SButton>(1054268);
  ASSERT_NE(celestial, nullptr);
  EXPECT_FLOAT_EQ(celestial->x, 280 * g_UIScaleX);
  EXPECT_FLOAT_EQ(celestial->y, 30 * g_UIScaleY);
  EXPECT_FLOAT_EQ(celestial->width, 110 * g_UIScaleX);
  EXPECT_EQ(celestial->visible, 1);
  ASSERT_NE(celestial->captionTip, nullptr);
  EXPECT_STREQ(celestial->captionTip->GetText(), "Quest Celestial");
  ASSERT_NE(scene->helpWindow, nullptr);
  EXPECT_EQ(scene->helpWindow->visible, 0);
  ASSERT_NE(List(868), nullptr);
  // The blank in front of the text is part of the row: what follows the colour in the file is kept
  // as it is.
  EXPECT_EQ(Row(List(868), 0), " Bem-vindo ao mundo.");
  EXPECT_EQ(testsupport::Found(List(868)->rows[0])->TextColor(), 0xFFFFFF00u);
}

// The board's column titles and its button box stand in the board's panel under their own
// ids, where the board's events and look-ups find them; the board starts hidden.
TEST_F(FieldTextLists, TheBoardHeaderAndButtonBoxCarryTheirIds) {
  ASSERT_NE(scene, nullptr);
  SControl* titles = testsupport::Found(scene->ControlContainer->FindControl(823));
  const auto* header = dynamic_cast<SListBoxBoardItem*>(scene->ControlContainer->FindControl(824));
  ASSERT_NE(header, nullptr);
  // The header's parent is the titles panel, so its place of 4 and 28 is measured from that
  // panel's corner and not from the screen's.
  EXPECT_EQ(header->Parent, titles);
  EXPECT_FLOAT_EQ(header->x, 4 * g_UIScale);
  EXPECT_FLOAT_EQ(header->y, 28 * g_UIScale);
  const auto* buttons = dynamic_cast<SButtonBox*>(scene->ControlContainer->FindControl(826));
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(buttons->Parent, titles);
  EXPECT_EQ(testsupport::Found(scene->ControlContainer->FindControl(819))->visible, 0);
}

TEST_F(FieldTextLists, DestinationPagesCountEveryLineAndClosingForgetsTheWaitingItemUse) {
  ASSERT_NE(scene, nullptr);
  std::string text;
  for (int i = 0; i < 40; ++i) text += (i == 25 ? "FFFFFFskipped" : "FFFFFF line " + std::to_string(i)) + "\n";
  folder.Write("UI/PotalPos.txt", text);
  scene->skillWindow->SetVisible(1);
  scene->ShowPortalListWindow(1, 2);
  ASSERT_NE(scene->portalList, nullptr);
  EXPECT_EQ(scene->portalListWindow->visible, 1);
  EXPECT_EQ(scene->skillWindow->visible, 0) << "the destinations replace the skill window";
  ASSERT_EQ(scene->portalList->rowCount, 9) << "lines 20..29, one without its blank";
  EXPECT_EQ(Row(scene->portalList, 0), " line 20");
  EXPECT_EQ(Row(scene->portalList, 8), " line 29");
  // A mark is put into the waiting item use by hand, so that the zero after closing can only come
  // from ShowPortalListWindow(0, 0).
  scene->pendingItemUse[4] = 0x77;
  scene->ShowPortalListWindow(0, 0);
  EXPECT_EQ(scene->portalListWindow->visible, 0);
  EXPECT_EQ(scene->pendingItemUse[4], 0);
}

TEST_F(FieldTextLists, TheBuiltInTableShowsNinePlacesAndAPageReplacesIt) {
  ASSERT_NE(scene, nullptr);
  // Places are written with four digits, so 464 becomes 0464. The first six characters are the
  // row's colour and do not show in its text.
  EXPECT_EQ(BuiltInPortalRow(464, 3902, "Floresta"), "FFFFFF    0464 3902  Floresta" + std::string(25, ' ') + "0");
  ASSERT_EQ(scene->ShowBuiltInPortalList(1), 1);
  EXPECT_EQ(scene->builtInPortalListShown, 1);
  ASSERT_EQ(scene->portalList->rowCount, 9);
  // The colour is already taken off here: four blanks, 2397, a blank, 2105 and two blanks make the
  // 15 characters compared. FFFFFF comes back as the text colour with full alpha added.
  EXPECT_EQ(Row(scene->portalList, 0).substr(0, 15), "    2397 2105  ");
  EXPECT_EQ(scene->portalList->rows[0]->TextColor(), 0xFFFFFFFFu);
  scene->ShowPortalListWindow(1, 0);
  EXPECT_EQ(scene->builtInPortalListShown, 0) << "a page closes the built-in table first";
  EXPECT_EQ(scene->portalListWindow->visible, 1);
}

// Closing the built-in table takes the next window of Escape's order with it, from the
// suspended-input check on: a skill aim stays, controls 3000011 and 478471 stay, and the
// system menu is never toggled (closing the table with nothing else open, or a page
// opened over it).
TEST_F(FieldTextLists, ClosingTheBuiltInTableClosesTheNextWindowButNeverTheSystemMenu) {
  ASSERT_NE(scene, nullptr);
  // Every window of Escape's order is closed first, so that closing the table has no next window
  // to take along. An entry may have no window in this scene, hence the null check.
  for (const KNFieldScene::EscapeRow& row : KNFieldScene::EscapeRows())
    if (SControl* window = row.window(*scene)) window->SetVisible(0);
  SControl* menu = testsupport::Found(scene->Control(fieldwindows::kSystemMenu));
  scene->skillCastState[10] = 0;  // an aim is open
  scene->ShowBuiltInPortalList(1);
  scene->ShowBuiltInPortalList(0);
  EXPECT_EQ(menu->visible, 0);
  EXPECT_EQ(scene->skillCastState[10], 0) << "the aim stays";
  // In skillCastState[10] a value of 0 means an open aim and -1 none. The next round has no aim,
  // so the menu must stay shut for that state as well.
  scene->skillCastState[10] = -1;
  scene->ShowBuiltInPortalList(1);
  // Opening a page closes the table on its way, which runs the same closing steps as
  // ShowBuiltInPortalList(0). The menu must stay shut on this path too.
  scene->ShowPortalListWindow(1, 0);
  EXPECT_EQ(menu->visible, 0);
  EXPECT_EQ(scene->portalListWindow->visible, 1);

  SControl* keyOnly = testsupport::Found(scene->Control(3000011));
  SControl* helpWindow = testsupport::Found(scene->helpWindow);
  // Both windows are open, but only the help window belongs to the part of the order that follows
  // the table. One closing takes one window.
  keyOnly->SetVisible(1), helpWindow->SetVisible(1);
  scene->ShowBuiltInPortalList(1);
  scene->ShowBuiltInPortalList(0);
  EXPECT_EQ(keyOnly->visible, 1) << "not in the order after the table";
  EXPECT_EQ(helpWindow->visible, 0) << "the next window of the order closes";
  // The same has to hold the other way round: a menu that is already open must not be switched off
  // by closing the table.
  menu->SetVisible(1);
  scene->ShowBuiltInPortalList(1);
  scene->ShowBuiltInPortalList(0);
  EXPECT_EQ(menu->visible, 1);
  keyOnly->SetVisible(0);
}

// CycleMinimapMode steps through three states and sets the scale, size, place and button together.
// The widths are 137 and 400 layout units of 1.20625 each: 137 * 1.20625 = 165.25625 and 400 *
// 1.20625 = 482.5.
TEST_F(FieldTextLists, MPressedThreeTimesGoesSmallEnlargedAndBackToHiddenInTheCorner) {
  ASSERT_NE(scene, nullptr);
  SControl* panel = scene->Control(fieldcontrols::kMinimapPanel);
  auto* button = scene->As<SButton>(296);
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(button, nullptr);
  const float sx = g_UIScaleX, scale = g_UIScale, w = fieldplacing::ScreenWidth(), h = fieldplacing::ScreenHeight();
  ASSERT_EQ(panel->visible, 0);
  scene->CycleMinimapMode();
  EXPECT_EQ(panel->visible, 1);
  EXPECT_FLOAT_EQ(g_MinimapScale, 0.6f);
  EXPECT_FLOAT_EQ(panel->width, 165.25624f * sx);
  // The small map hangs in the top right corner, 2 from the right edge and 33 from the top, both
  // scaled.
  EXPECT_FLOAT_EQ(panel->x, w - panel->width - 2 * scale);
  EXPECT_FLOAT_EQ(panel->y, 33 * scale);
  EXPECT_EQ(button->selected, 1);
  scene->CycleMinimapMode();
  EXPECT_EQ(panel->visible, 1);
  EXPECT_FLOAT_EQ(g_MinimapScale, 1.5f);
  EXPECT_FLOAT_EQ(panel->width, 482.5f * sx);
  // The enlarged map is centred across the screen, and its middle stands 15 scaled pixels above
  // the screen's middle.
  EXPECT_FLOAT_EQ(panel->x + panel->width / 2, w / 2);
  EXPECT_FLOAT_EQ(panel->y + panel->height / 2, h / 2 - 15 * scale);
  scene->CycleMinimapMode();
  EXPECT_EQ(panel->visible, 0);
  // Even while hidden the panel is moved back to the corner, this time flush with the right and
  // top edges.
  EXPECT_FLOAT_EQ(panel->x, w - panel->width);
  EXPECT_FLOAT_EQ(panel->y, 0);
  EXPECT_EQ(button->selected, 0);
}

TEST_F(FieldTextLists, MarkersShowInsideTheMapAndLabelsOnlyWhenEnlarged) {
  ASSERT_NE(scene, nullptr);
  KNCamera* camera = objects->GetCamera();
  ASSERT_NE(camera, nullptr);
  camera->SetTarget(scene->Player);
  scene->Player->x = 2100, scene->Player->z = 2110;  // on the demo's first place
  ASSERT_EQ(g_MinimapRecords[0].x, 2100);
  // The first index picks the kind of text, 0 for markers and 1 for labels; the second is the
  // number of the minimap record.
  SText* marker = scene->minimapTexts[0][0];
  SText* label = scene->minimapTexts[1][0];
  SText* far = scene->minimapTexts[0][3];  // 50 units off: outside the small map
  scene->CycleMinimapMode();
  // Cycling changes the map's state, but the texts are checked only after StepMinimapMarkers has
  // placed them for that state. It therefore runs again after each change.
  scene->StepMinimapMarkers();
  const float unit = 1.20625f * g_UIScaleX;
  EXPECT_EQ(marker->visible, 1);
  EXPECT_FLOAT_EQ(marker->x, 78 * unit);
  EXPECT_EQ(label->visible, 0);
  EXPECT_EQ(far->visible, 0);
  scene->CycleMinimapMode();
  scene->StepMinimapMarkers();
  EXPECT_EQ(marker->visible, 1);
  // The same place stands at 78 units on the small map and at 78 + 128 = 206 on the enlarged one,
  // although the player has not moved.
  EXPECT_FLOAT_EQ(marker->x, (78 + 128) * unit);
  EXPECT_EQ(label->visible, 1);
  EXPECT_STREQ(label->GetText(), "Praça");
}

}  // namespace

namespace {

TEST(BuffIcons, TheIconTableAndTheTargetTimeTexts) {
  struct Icon {
    int32_t type, cell;
  };
  // Type 0, an empty slot, gives -1. Types without an icon of their own give cell 0, and so do
  // numbers outside the table, negative ones included.
  for (const Icon& c : {Icon{0, -1}, Icon{1, 1}, Icon{9, 44}, Icon{20, 40}, Icon{41, 26}, Icon{49, 165}, Icon{50, 0},
                        Icon{57, 103}, Icon{58, 104}, Icon{61, 115}, Icon{62, 0}, Icon{121, 0}, Icon{122, 0},
                        Icon{255, 0}, Icon{-3, 0}})
    EXPECT_EQ(BuffIconCell(c.type), c.cell) << c.type;
  struct Text {
    uint8_t units;
    int32_t seconds;
    const char* text;
  };
  // Units of 255 read "30+" whatever the seconds say, as does anything above 1800 seconds. From
  // 600 seconds up the text is in whole minutes (1800 / 60 = 30M), below that in plain seconds,
  // and at zero or less it is empty.
  for (const Text& c : {Text{255, 5, "30+"}, Text{200, 1801, "30+"}, Text{200, 1800, "30M"}, Text{100, 600, "10M"},
                        Text{100, 599, "599"}, Text{1, 1, "1"}, Text{1, 0, ""}, Text{1, -4, ""}})
    EXPECT_EQ(TargetBuffText(c.units, c.seconds), c.text) << int{c.units} << " " << c.seconds;
  // 123 + 7 = 130 is the day it ends; less the current day 120, that leaves 10 days.
  EXPECT_EQ(BuffTimeText(4070123, 0, 7, 120), "10D") << "kind 4: seven days after day 123, on day 120";
}

// The field's own buff bar: set-up made its icons and time texts and found the character
// window's name labels in the layout.
class BuffBar : public FieldPackets {
protected:
  void SetUp() override {
    ASSERT_NE(scene, nullptr);
    for (int i = 0; i < kBuffIconTexts; ++i) {
      icons[i] = testsupport::Found(dynamic_cast<SPanel*>(scene->buffIcons[i]));
      texts[i] = testsupport::Found(scene->buffTimerTexts[i]);
      labels[i] = testsupport::Found(scene->buffNameLabels[i]);
    }
  }
  // An affect is kept in two places that must agree: the detail entry (type in byte 0, sub-value
  // from byte 2, value from byte 4) and the short word with the type in its high byte. Type 3
  // gives 3 * 256 + 255 = 1023. One unit of value lasts 8 seconds, counted from since.
  void Affect(int slot, uint8_t type, int32_t value, uint32_t since, uint16_t subValue = 0) {
    uint8_t* entry = scene->Player->AffectDetails[slot];
    entry[0] = type;
    WriteU16(entry + 2, subValue);
    WriteU32(entry + 4, static_cast<uint32_t>(value));
    scene->Player->Affects.Words[slot] = static_cast<uint16_t>(type << 8 | 255);
    scene->affectChangeTimes[slot] = since;
  }
  // The pointer over a control, as the last mouse event left it.
  static void Hover(SControl* control, bool over) { control->hovered = over ? 1 : 0; }
  SText* Tooltip() const { return testsupport::Found(scene->buffTooltipText); }
  SPanel* icons[kBuffIconTexts] = {};
  SText* texts[kBuffIconTexts] = {};
  SText* labels[kBuffIconTexts] = {};
};

TEST_F(BuffBar, ShownAffectsLineUpWithTheirTimesAndTheAlwaysOnOnesReadAtiva) {
  Affect(0, 3, 10, 0);    // 80 s
  Affect(1, 57, 0, 0);    // no time, always shown
  Affect(2, 55, 10, 0);   // a type without an icon
  Affect(3, 9, 100, 0);   // 800 s: minutes
  Affect(4, 9, 1, 0);     // 8 s, but 9 s have gone
  // At 9000 ms nine seconds have gone. Slot 0 has 80 - 9 = 71 seconds left, slot 3 has 800 - 9 =
  // 791, which is 13 whole minutes, and slot 4 has 8 - 9, below zero, so it is hidden.
  ASSERT_EQ(scene->RefreshBuffIcons(9000), 1);
  // The first shown icon already stands one step in from the bar's start. Steps are counted over
  // shown icons only, not over slots.
  const float sx = g_UIScaleX, step = 1.20625f * sx + 24;
  EXPECT_EQ(icons[0]->visible, 1);
  EXPECT_FLOAT_EQ(icons[0]->x, 36.1875f * sx + step);
  EXPECT_FLOAT_EQ(icons[0]->y, 80 * g_UIScaleY);
  EXPECT_STREQ(texts[0]->GetText(), "   71");
  EXPECT_FLOAT_EQ(texts[0]->x, icons[0]->x - 8) << "a bare number sits under the icon's middle";
  // In the normal font the times of neighbouring icons run into each other.
  EXPECT_TRUE(texts[0]->fonts[0].smallFont);
  EXPECT_TRUE(testsupport::Found(scene->buffIconTexts[0])->fonts[0].smallFont) << "under the target panel";
  EXPECT_EQ(icons[0]->sprite.setEntry, 16);
  EXPECT_EQ(icons[0]->drawLayer, 29);
  EXPECT_STREQ(texts[1]->GetText(), "Ativa");
  EXPECT_FLOAT_EQ(icons[1]->x, 36.1875f * sx + 2 * step);
  EXPECT_EQ(icons[1]->sprite.textureIndex, 199);
  EXPECT_EQ(icons[2]->visible, 0);
  EXPECT_STREQ(texts[3]->GetText(), "13M");
  EXPECT_FLOAT_EQ(icons[3]->x, 36.1875f * sx + 3 * step) << "the hidden affect takes no place";
  EXPECT_EQ(icons[4]->visible, 0);
  EXPECT_EQ(texts[4]->visible, 0);
  EXPECT_STREQ(scene->buffTimerTexts[1]->GetText(), "Ativa");
  // At 1000 seconds the timed affects of 80 and 800 seconds are over, and only the one without a
  // time is left.
  EXPECT_EQ(scene->RefreshBuffIcons(1000000), 1);
  EXPECT_EQ(icons[1]->visible, 1) << "an always-on affect never runs out";
}

TEST_F(BuffBar, SevenSecondsLeftWithRawValueOneBlinksEvery203Milliseconds) {
  Affect(1, 3, 1, 0);  // 8 s from 0
  scene->RefreshBuffIcons(1000);  // 7 s left: the blink starts from the icon as it is (dark, as made)
  // The stored time is that of the last change and moves on with each flip: 1000, then 1203, then
  // 1406. A call at 1202 is only 202 ms on and leaves the icon alone.
  EXPECT_EQ(scene->buffRefreshValue[1], 1000u);
  EXPECT_EQ(icons[1]->visible, 0);
  scene->RefreshBuffIcons(1202);
  EXPECT_EQ(icons[1]->visible, 0) << "202 ms: not yet";
  scene->RefreshBuffIcons(1203);
  EXPECT_EQ(icons[1]->visible, 1);
  scene->RefreshBuffIcons(1406);
  EXPECT_EQ(icons[1]->visible, 0);
  Affect(2, 3, 12, 0);  // raw value 10 and more never blinks
  // 12 * 8 = 96 seconds, so one second is left here. The raw value decides whether an icon may
  // blink, not only the time that is left.
  scene->RefreshBuffIcons(95000);
  EXPECT_EQ(scene->buffRefreshValue[2], 0u);
}

// Over an icon the time under it gives way to the tooltip: type 8 lists the names of its
// set switches, the others their own name; the tooltip stays on the screen.
TEST_F(BuffBar, TheHoveredIconShowsItsNamesAndTimeBesideIt) {
  std::snprintf(g_EffectNames[3], kEffectNameSize, "Escudo");
  std::snprintf(g_EffectSubNames[0], kEffectNameSize, "Veloz");
  std::snprintf(g_EffectSubNames[2], kEffectNameSize, "Visao");
  Affect(0, 3, 10, 0);
  // 0b101 sets switches 0 and 2, so sub-names 0 and 2 are listed, each with a blank before it;
  // number 1 is passed over.
  Affect(1, 8, 100, 0, 0b101);
  Affect(2, 58, 0, 0);
  scene->RefreshBuffIcons(9000);
  EXPECT_EQ(Tooltip()->visible, 0) << "no icon under the pointer";
  struct Case {
    int slot;
    const char* text;
  };
  for (const Case& c : {Case{0, "Escudo :    71"}, Case{1, " Veloz Visao : 13M"}, Case{2, "Armadura de Gelo : Ativa"}}) {
    // The previous case left its icon hovered. All are cleared first so that exactly one is under
    // the pointer.
    for (SPanel* icon : icons) Hover(icon, false);
    Hover(icons[c.slot], true);
    scene->RefreshBuffIcons(9000);
    EXPECT_EQ(Tooltip()->visible, 1) << c.slot;
    EXPECT_STREQ(Tooltip()->GetText(), c.text);
    EXPECT_FLOAT_EQ(Tooltip()->x, icons[c.slot]->x);
    EXPECT_FLOAT_EQ(Tooltip()->y, icons[c.slot]->y + 40);
    EXPECT_EQ(texts[c.slot]->visible, 0) << "the time is in the tooltip";
    // The neighbour's time must show again. For slot 2 this is slot 0, whose time was hidden in
    // the first case, so leaving an icon brings its time back.
    EXPECT_EQ(texts[(c.slot + 1) % 3]->visible, 1);
  }
  // Far right, the tooltip moves left so that it and 60 pixels more fit on the screen.
  icons[2]->width = fieldplacing::ScreenWidth();
  scene->RefreshBuffIcons(9000);
  // Icon 2 is still the hovered one. On a screen 800 wide, a tooltip 100 wide would start at 800 -
  // 100 - 60 = 640.
  EXPECT_FLOAT_EQ(Tooltip()->x, fieldplacing::ScreenWidth() - Tooltip()->width - 60);
  EXPECT_STREQ(Tooltip()->GetText(), "Armadura de Gelo : Ativa");
  // The name tables are global, so the entries written above are emptied for the tests that
  // follow.
  g_EffectNames[3][0] = g_EffectSubNames[0][0] = g_EffectSubNames[2][0] = '\0';
}

// The frame step's buff timers leave the bar to RefreshBuffIcons: "Ativa" stays, and a
// blinking icon stays dark between its flashes.
TEST_F(BuffBar, TheFrameStepKeepsTheBarsTextsAndBlinking) {
  Affect(1, 3, 1, 0);
  Affect(2, 57, 0, 0);
  // The times repeat the blink test's flips, dark at 1000, lit at 1203 and dark at 1406, but here
  // they go through the whole frame step. If another timer in it showed the icon again, the last
  // check would fail.
  for (uint32_t now : {1000u, 1203u, 1406u}) {
    timer.SetServerTime(now);
    scene->FrameMove(0);
  }
  EXPECT_STREQ(texts[2]->GetText(), "Ativa");
  EXPECT_EQ(icons[2]->visible, 1);
  EXPECT_EQ(icons[1]->visible, 0) << "dark between two flashes";
}

// The character window's list: the names of the own affects (a type without a name reads
// blank), hidden for empty slots; the first affect's time coloured by its raw value.
TEST_F(BuffBar, TheCharacterWindowListsTheAffectNamesAndColoursTheFirstTime) {
  std::snprintf(g_EffectNames[3], kEffectNameSize, "Escudo");
  Affect(0, 3, 200, 0);
  Affect(1, 57, 0, 0);
  // Type 50 has no icon of its own, so the list gives it cell 0.
  Affect(2, 50, 10, 0);
  scene->RefreshBuffList();
  EXPECT_STREQ(labels[0]->GetText(), "Escudo");
  EXPECT_EQ(labels[0]->visible, 1);
  EXPECT_STREQ(labels[1]->GetText(), "") << "57 has no name in the effect file";
  EXPECT_EQ(labels[1]->visible, 1);
  EXPECT_EQ(labels[3]->visible, 0);
  EXPECT_EQ(icons[1]->sprite.textureIndex, 199);
  EXPECT_EQ(icons[2]->sprite.setEntry, 0);
  struct Colour {
    int32_t value;
    uint32_t colour;
  };
  // The colour follows the raw value, not the seconds left. 119 and 120 stand on the two sides of
  // one step, and 5935 and 5936 on those of the last, after which the text is white.
  for (const Colour& c : {Colour{119, 0xFF000000}, Colour{120, 0xFFFF00FF}, Colour{359, 0xFFFFAA00},
                          Colour{3359, 0xFFFFFF00}, Colour{3655, 0xFF00FFFF}, Colour{5935, 0xFFAAAAFF},
                          Colour{5936, 0xFFFFFFFF}}) {
    Affect(0, 3, c.value, 0);
    scene->RefreshBuffList();
    EXPECT_EQ(texts[0]->TextColor(), c.colour) << c.value;
  }
  // An emptied slot hides its name and icon and stops its blinking.
  scene->RefreshBuffIcons(1000);
  scene->buffRefreshValue[0] = 1000;
  // With type 0 the slot's short word is still 255 and not 0, so the slot has to be taken as empty
  // by its type.
  Affect(0, 0, 0, 0);
  scene->RefreshBuffList();
  EXPECT_EQ(labels[0]->visible, 0);
  EXPECT_EQ(icons[0]->visible, 0);
  EXPECT_EQ(scene->buffRefreshValue[0], 0u);
  g_EffectNames[3][0] = '\0';
}

}  // namespace
