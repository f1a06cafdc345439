// The field's text lists, minimap data and destination lists: "minimap.dat" lines, the
// quest window's beginner lists, the tab names, the pages of "UI\PotalPos.txt", the
// built-in destinations and the minimap's three states with its markers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FieldPacketsFixture.h"
#include "game/field/FieldSceneControls.h"
#include "game/field/FieldScenePlacing.h"
#include "game/field/MinimapRecords.h"
#include "game/ui/SButton.h"
#include "game/ui/SListBox.h"
#include "game/ui/SListBoxItem.h"
#include "game/ui/SText.h"
#include "game/ui/UIScale.h"
#include "game/world/KNCamera.h"
#include "game/world/KNGround.h"

namespace {

// Fields are read left to right, and those after the first unreadable one stay zero or empty. "100
// 200 3" still gets its colour, while "Town 100 200" gives nothing because the first field is no
// number. Colour numbers 1 to 4 have a colour; 7 gives 0.
TEST(MinimapData, EachLineIsOneRecordAndKeepsWhatItGave) {
  struct Case {
    const char* line;
    int32_t x, z, labelX, labelZ;
    uint32_t colour;
    const char* label;
  };
  const std::string longLabel(40, 'L');
  // Kept in a named string because the case table stores its c_str(), which must stay valid
  // through the loop. The 40-letter label is longer than the record keeps, so the parsed label is
  // cut.
  const std::string longLine = "1 2 1 3 4 " + longLabel;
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

class FieldTextLists : public FieldPackets {
protected:
  SListBox* List(uint32_t id) const { return scene->As<SListBox>(id); }
  // The index is not checked: it must be below the list's rowCount.
  std::string Row(SListBox* list, int i) const { return list->rows[i]->GetText(); }
};

TEST_F(FieldTextLists, MinimapDatBadLinesCostOneRecordEachAndTheTableHoldsTwoHundredFiftySix) {
  // Four lines with one fault each in the middle two: words in place of numbers, and a number of
  // 400 digits. Each must use up exactly one record, which puts "Gate" at index 3.
  std::string text = "100 200 3 5 -5 Town\nnot a record\n" + std::string(400, '9') + " 1 1 1 1 Long\n300 400 1 0 0 Gate\n";
  // Together with the four lines above this makes 304, more than the table holds. Record 255 is
  // therefore the line with i = 251, and the rest are dropped.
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
  // Loading with the file gone must also empty the table filled by the first load, or the old
  // places would stay on the map.
  LoadMinimapData();
  EXPECT_EQ(g_MinimapRecords[0].x, 0) << "no file: no places";
}

TEST_F(FieldTextLists, ABeginnerSeesTheFirstQuestsAndTheQuestMessageOfItsClass) {
  ASSERT_NE(scene, nullptr);
  folder.Write("UI/QuestSubjects.txt", "1 FFFFFF   First steps\n2 FFFFFF   Later\n351 FFFFFF Arch\n");
  // A message in this colour is for the first classes only (class digits up to 5).
  folder.Write("UI/QuestMessage.txt", "1 FFAAAA   Talk to the guard\n");
  CharacterRecord& own = objects->OwnCharacter;
  struct Case {
    int16_t level, face;
    bool beginner;
    const char* message;
  };
  // Level 0 counts as a beginner and level 1 does not. The last digit of the face is the class
  // digit: 2 may read the message, 7 may not.
  for (const Case& c : {Case{1, 1232, false, ""}, Case{0, 1232, true, " Talk to the guard"}, Case{0, 1237, true, ""}}) {
    own.Status.Level = c.level;
    own.Equipment[0].ItemIndex = c.face;
    // The chat list keeps its rows between cases, so each case counts from what it found.
    const int chatRows = scene->chatList->rowCount;
    scene->BuildTextLists();
    SListBox* subjects = List(1054260);
    ASSERT_NE(subjects, nullptr);
    EXPECT_EQ(scene->textListScratch[0], 'd') << "the quest message file is read last";
    EXPECT_EQ(scene->textListScratch[1], 'a');
    EXPECT_EQ(scene->textListScratch[350], 'a');
    EXPECT_EQ(scene->control1054273->visible != 0, c.beginner) << c.level;
    // Subjects stay empty and chat gets no row, so the row checks below have nothing to look at.
    if (!c.beginner) {
      EXPECT_EQ(subjects->rowCount, 0);
      EXPECT_EQ(scene->chatList->rowCount, chatRows);
      continue;
    }
    ASSERT_EQ(subjects->rowCount, 3);
    EXPECT_EQ(subjects->rows[0]->TextColor(), 0xFFFFFFFF);
    // The file gives both lines the colour FFFFFF; the grey comes from the list building, not from
    // the text.
    EXPECT_EQ(subjects->rows[1]->TextColor(), 0xFF777777u) << "past the beginner's quest";
    SListBox* chat = scene->chatList;
    // A row is added even for a class that may not read the message; for face 1237 it is just
    // empty.
    ASSERT_EQ(chat->rowCount, chatRows + 1);
    EXPECT_EQ(Row(chat, chat->rowCount - 1), c.message) << "class digit of face " << c.face;
  }
}

TEST_F(FieldTextLists, TheQuestTabsGetTheirNamesPlacesAndWidths) {
  ASSERT_NE(scene, nullptr);
  auto* celestial = scene->As<SButton>(1054268);
  ASSERT_NE(celestial, nullptr);
  // Places and widths are layout values times the screen scale, so the test holds at whatever
  // scale the fixture runs.
  EXPECT_FLOAT_EQ(celestial->x, 280 * g_UIScaleX);
  EXPECT_FLOAT_EQ(celestial->y, 30 * g_UIScaleY);
  EXPECT_FLOAT_EQ(celestial->width, 110 * g_UIScaleX);
  EXPECT_EQ(celestial->visible, 1);
  ASSERT_NE(celestial->captionTip, nullptr);
  EXPECT_STREQ(celestial->captionTip->GetText(), "Quest Celestial");
  ASSERT_NE(scene->helpWindow, nullptr);
  EXPECT_EQ(scene->helpWindow->visible, 0);
  ASSERT_NE(List(868), nullptr);
  EXPECT_EQ(Row(List(868), 0), " Bem-vindo ao mundo.");
  EXPECT_EQ(List(868)->rows[0]->TextColor(), 0xFFFFFF00u);
}

TEST_F(FieldTextLists, DestinationPagesCountEveryLineAndClosingForgetsTheWaitingItemUse) {
  ASSERT_NE(scene, nullptr);
  std::string text;
  for (int i = 0; i < 40; ++i) text += (i == 25 ? "FFFFFFskipped" : "FFFFFF line " + std::to_string(i)) + "\n";
  folder.Write("UI/PotalPos.txt", text);
  // Shown first, so that its being hidden afterwards is the work of the portal window.
  scene->skillWindow->SetVisible(1);
  scene->ShowPortalListWindow(1, 2);
  ASSERT_NE(scene->portalList, nullptr);
  EXPECT_EQ(scene->portalListWindow->visible, 1);
  EXPECT_EQ(scene->skillWindow->visible, 0) << "the destinations replace the skill window";
  ASSERT_EQ(scene->portalList->rowCount, 9) << "lines 20..29, one without its blank";
  EXPECT_EQ(Row(scene->portalList, 0), " line 20");
  EXPECT_EQ(Row(scene->portalList, 8), " line 29");
  // A recognisable byte standing for an item use that waits for a destination; closing the window
  // has to wipe it.
  scene->pendingItemUse[4] = 0x77;
  scene->ShowPortalListWindow(0, 0);
  EXPECT_EQ(scene->portalListWindow->visible, 0);
  EXPECT_EQ(scene->pendingItemUse[4], 0);
}

TEST_F(FieldTextLists, TheBuiltInTableShowsNinePlacesAndAPageReplacesIt) {
  ASSERT_NE(scene, nullptr);
  // Coordinates are padded with zeros to four digits, so 464 becomes 0464 and the columns line up.
  // The row begins with its colour, in the same form as a line of the page file.
  EXPECT_EQ(BuiltInPortalRow(464, 3902, "Floresta"), "FFFFFF    0464 3902  Floresta" + std::string(25, ' ') + "0");
  ASSERT_EQ(scene->ShowBuiltInPortalList(1), 1);
  EXPECT_EQ(scene->builtInPortalListShown, 1);
  ASSERT_EQ(scene->portalList->rowCount, 9);
  // The colour prefix is gone once the row is in the list: 4 blanks, 2397, a blank, 2105 and 2
  // blanks make the 15 characters compared.
  EXPECT_EQ(Row(scene->portalList, 0).substr(0, 15), "    2397 2105  ");
  EXPECT_EQ(scene->portalList->rows[0]->TextColor(), 0xFFFFFFFFu);
  scene->ShowPortalListWindow(1, 0);
  EXPECT_EQ(scene->builtInPortalListShown, 0) << "a page closes the built-in table first";
  EXPECT_EQ(scene->portalListWindow->visible, 1);
}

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
  // Small, the map's right edge stays 2 scaled units from the screen's right edge.
  EXPECT_FLOAT_EQ(panel->x, w - panel->width - 2 * scale);
  EXPECT_FLOAT_EQ(panel->y, 33 * scale);
  EXPECT_EQ(button->selected, 1);
  scene->CycleMinimapMode();
  EXPECT_EQ(panel->visible, 1);
  EXPECT_FLOAT_EQ(g_MinimapScale, 1.5f);
  EXPECT_FLOAT_EQ(panel->width, 482.5f * sx);
  EXPECT_FLOAT_EQ(panel->x + panel->width / 2, w / 2);
  // Enlarged, the map is centred across the screen, with its middle 15 scaled units above the
  // screen's.
  EXPECT_FLOAT_EQ(panel->y + panel->height / 2, h / 2 - 15 * scale);
  scene->CycleMinimapMode();
  EXPECT_EQ(panel->visible, 0);
  // Hiding also moves the panel flush into the top right corner, so the next press starts from
  // there.
  EXPECT_FLOAT_EQ(panel->x, w - panel->width);
  EXPECT_FLOAT_EQ(panel->y, 0);
  EXPECT_EQ(button->selected, 0);
}

TEST_F(FieldTextLists, MarkersShowInsideTheMapAndLabelsOnlyWhenEnlarged) {
  ASSERT_NE(scene, nullptr);
  KNCamera* camera = objects->GetCamera();
  ASSERT_NE(camera, nullptr);
  camera->SetTarget(scene->Player);
  // Standing on the place itself puts its marker at the map's own centre point, which makes the
  // expected position a plain number.
  scene->Player->x = 2100, scene->Player->z = 2110;  // on the demo's first place
  ASSERT_EQ(g_MinimapRecords[0].x, 2100);
  SText* marker = scene->minimapTexts[0][0];
  SText* label = scene->minimapTexts[1][0];
  SText* far = scene->minimapTexts[0][3];  // 50 units off: outside the small map
  scene->CycleMinimapMode();
  // Changing the mode is followed by a marker step, since positions and label visibility are
  // checked after the step and differ by mode.
  scene->StepMinimapMarkers();
  const float unit = 1.20625f * g_UIScaleX;
  EXPECT_EQ(marker->visible, 1);
  EXPECT_FLOAT_EQ(marker->x, 78 * unit);
  EXPECT_EQ(label->visible, 0);
  EXPECT_EQ(far->visible, 0);
  scene->CycleMinimapMode();
  scene->StepMinimapMarkers();
  EXPECT_EQ(marker->visible, 1);
  // The enlarged map shifts the same marker by 128 units, from 78 to 206, before the screen scale
  // is applied.
  EXPECT_FLOAT_EQ(marker->x, (78 + 128) * unit);
  EXPECT_EQ(label->visible, 1);
  EXPECT_STREQ(label->GetText(), "Praca");
}

}  // namespace
