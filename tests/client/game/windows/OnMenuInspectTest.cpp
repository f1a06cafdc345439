// The target's pop-up menu (levels kept on the screen, submenus beside their row, hover
// and closing) and the inspect window (fields, hidden items, placement beside the own
// equipment window, shown only for the character asked about).
#include <climits>
#include <cstring>
#include <string>
#include <utility>

#include "FieldWindowFixture.h"
#include "game/field/scene/FieldSceneControls.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/GridRules.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"

namespace {

// Row i reads "Acao i" and has control id 7000 + i. The default submenuRow of -1 matches no row,
// so such a list has plain entries only.
std::vector<OnMenuEntry> Entries(int count, int submenuRow = -1) {
  std::vector<OnMenuEntry> entries(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::snprintf(entries[static_cast<size_t>(i)].text, sizeof entries[0].text, "Acao %d", i);
    entries[static_cast<size_t>(i)].controlId = 7000 + i;
    entries[static_cast<size_t>(i)].submenu = i == submenuRow ? 1 : 0;
  }
  return entries;
}

std::string Text(const SText* label) { return label->GetText() != nullptr ? label->GetText() : ""; }

class Menu : public FieldWindowFixture {
protected:
  OnMenu& menu() { return scene->contextMenu; }
};

TEST_F(Menu, ALevelOfSixRowsHasItsSizeAndRowsAndKeepsOnTheScreen) {
  ASSERT_NE(menu().levels[0].panel, nullptr) << "built with the target panel";
  const auto eight = Entries(8, 2);
  // Eight entries go in and six are kept. Six rows at a pitch of 22.95 take 137.7 of the height of
  // 156.4, which leaves 18.7 for the rest of the panel.
  menu().OpenLevel(0, eight.data(), 8, 100, 50);
  const OnMenu::Level& level = menu().levels[0];
  EXPECT_EQ(level.count, 6) << "the first six";
  EXPECT_NEAR(level.panel->width, 119.85f, 1e-3);
  EXPECT_NEAR(level.panel->height, 156.4f, 1e-3);
  EXPECT_NEAR(level.texts[0]->y, 11.05f, 1e-3);
  EXPECT_NEAR(level.texts[1]->y - level.texts[0]->y, 22.95f, 1e-3);
  EXPECT_NEAR(level.pieces[2]->y, 156.4f - 11.05f, 1e-3);
  // The entry's submenu flag adds the arrow to the row's text; row 3 has no flag and keeps its
  // text as given.
  EXPECT_EQ(Text(level.texts[2]), "Acao 2  >");
  EXPECT_EQ(Text(level.texts[3]), "Acao 3");
  EXPECT_EQ(menu().openLevels, 1);
  // Each axis is clamped by itself: x = -5 becomes 0 while y = 10 stays. In the second place the
  // panel would overrun the right and bottom edges, so it is pushed back until it just fits.
  const struct {
    float x, y, wantX, wantY;
  } places[] = {{-5, 10, 0, 10}, {ScreenWidth() - 50, ScreenHeight() - 20, ScreenWidth() - 119.85f, ScreenHeight() - 156.4f}};
  for (const auto& p : places) {
    menu().OpenLevel(0, eight.data(), 6, p.x, p.y);
    EXPECT_NEAR(level.panel->x, p.wantX, 1e-3);
    EXPECT_NEAR(level.panel->y, p.wantY, 1e-3);
  }
  menu().OpenLevel(1, eight.data(), 0, 0, 0);
  EXPECT_EQ(menu().openLevels, 1) << "a level without entries stays closed";
}

TEST_F(Menu, SubmenusOpenBesideTheirRowAndCloseWithTheirParentsHover) {
  const auto rows = Entries(4, 1);
  const auto sub = Entries(3);
  menu().OpenLevel(0, rows.data(), 4, 100, 40);
  // The submenu's place follows from the parent's: x = 100 + 119.85 + 2 = 221.85, and y = 40 plus
  // one row pitch for row 1, 62.95.
  menu().OpenSubmenu(0, 1, sub.data(), 3);
  ASSERT_EQ(menu().openLevels, 2);
  EXPECT_NEAR(menu().levels[1].panel->x, 100 + 119.85f + 2, 1e-3) << "right of its parent";
  EXPECT_NEAR(menu().levels[1].panel->y, 40 + 22.95f, 1e-3) << "at its row";
  EXPECT_EQ(menu().levels[0].selected, 1);
  EXPECT_EQ(menu().levels[0].texts[1]->TextColor(), 0xFFFFE8A0u) << "the open row stays lit";
  // Near the right edge the submenu goes to the left.
  menu().OpenLevel(0, rows.data(), 4, ScreenWidth() - 130, 40);
  // On the right the submenu would end at ScreenWidth() - 130 + 119.85 + 2 + 119.85, which is
  // 111.7 past the edge, so it flips to the parent's other side with the same gap of 2.
  menu().OpenSubmenu(0, 1, sub.data(), 3);
  EXPECT_NEAR(menu().levels[1].panel->x, ScreenWidth() - 130 - 2 - 119.85f, 1e-3);
  // Hovering a plain row of the same level: the submenu closes and the row unlights.
  menu().SetHover(0, 2);
  EXPECT_EQ(menu().levels[0].highlights[2]->sprite.color, 0xFFFFFFFFu);
  EXPECT_EQ(menu().levels[1].hovered, -1);
  // The result is the number of levels still open: 1 when only the submenu goes, 0 for -1, which
  // closes the root as well. Closing a level also clears the selected row of its parent, so the
  // lit text returns to its normal colour.
  EXPECT_EQ(menu().CloseFrom(1), 1);
  EXPECT_EQ(menu().levels[0].selected, -1);
  EXPECT_EQ(menu().levels[0].texts[1]->TextColor(), 0xFFE8DCC0u);
  EXPECT_EQ(menu().levels[1].panel->visible, 0);
  EXPECT_EQ(menu().CloseFrom(-1), 0);
  EXPECT_EQ(menu().levels[0].panel->visible, 0);
}

class Inspect : public FieldWindowFixture {
protected:
  // A record of character 501 whose equipment slot i holds item `items[i]`.
  static std::vector<uint8_t> InspectRecord(int32_t level, const char* guild, std::initializer_list<int16_t> items,
                                            uint8_t faceCode = 0, uint8_t faceValue = 0) {
    // Field offsets used here: character id at 12, name at 16, guild at 32, level at 48, then
    // equipment slots of 8 bytes from 56. Bytes that aren't written stay zero from the vector.
    auto p = Record(kInspectType, kInspectSize);
    WriteU32(p.data() + 12, 501);
    std::memcpy(p.data() + 16, "Caio Brandao Luz", 16);  // 16 bytes, no terminator
    // Copied without a terminator, so the zero-filled record ends the text. A guild longer than 16
    // bytes would run into the level at 48.
    std::memcpy(p.data() + 32, guild, std::strlen(guild));
    WriteU32(p.data() + 48, static_cast<uint32_t>(level));
    int slot = 0;
    // Slot i starts at 56 + 8 * i, so slot 3 lies at 80. The list fills slots from 0 without gaps;
    // slots past its end keep item 0.
    for (int16_t item : items) WriteU16(p.data() + 56 + 8 * slot++, static_cast<uint16_t>(item));
    // These bytes belong to slot 0, right behind its item index at 56, and carry the face's
    // ability code and value.
    p[58] = faceCode, p[59] = faceValue;
    return p;
  }
  InspectWindow& window() { return scene->inspectWindow; }
  // Gives 0 both for a slot without a cell and for an empty cell, so a test that must tell them
  // apart has to look at cells itself.
  int16_t ItemIn(int slot) {
    InspectGrid* cell = window().cells[slot];
    return cell != nullptr && !cell->items.empty() ? cell->items[0]->GetItemData()->ItemIndex : 0;
  }
};

TEST_F(Inspect, OnlyTheCharacterAskedAboutIsShownBesideTheEquipmentWindow) {
  const auto record = InspectRecord(0, "", {11, 100, 101, 40, 41});
  EXPECT_EQ(Send(record), 1);
  EXPECT_EQ(window().panel, nullptr) << "nobody asked";
  // The pending id is what lets the answer through: the same record was handled but built nothing
  // a moment ago. It is used up by the answer, hence the check for 0 below.
  scene->pendingInspectId = 501;
  EXPECT_EQ(Send(record), 1);
  ASSERT_NE(window().panel, nullptr);
  EXPECT_EQ(window().panel->visible, 1);
  EXPECT_EQ(scene->pendingInspectId, 0);
  EXPECT_EQ(scene->inspectTargetId, 501);
  EXPECT_EQ(window().inspectedId, 501u);
  EXPECT_EQ(window().cells[0], nullptr) << "the face has no cell";
  EXPECT_EQ(Text(window().nameLabel), "Caio Brandao Luz");
  EXPECT_EQ(Text(window().levelLabel), "Nível 1");
  EXPECT_EQ(Text(window().guildLabel), "Sem guilda");
  EXPECT_EQ(ItemIn(1), 100);
  // Slot 3 holds item 40 and slot 4 holds item 41, one on each side of the limit.
  EXPECT_EQ(ItemIn(3), 0) << "items 1..40 are not shown";
  EXPECT_EQ(ItemIn(4), 41);
  EXPECT_EQ(window().cells[1]->gridKind, kGridLocked);
  // Beside the reference (the own inventory window), left of it when there is room.
  const SControl* reference = scene->inventoryWindow;
  // The gap scales with the reference window, 6 for each 227 of its width: a window 454 wide gives
  // a gap of 12.
  const float gap = reference->width / 227 * 6;
  // The expected x repeats the placement rule: left of the reference if that isn't negative,
  // otherwise right of it with the same gap.
  const float left = reference->x - gap - window().panel->width;
  EXPECT_NEAR(window().panel->x, left >= 0 ? left : reference->x + reference->width + gap, 1e-3);
  // Closing also resets inspectedId, so later answers for 501 no longer count as answers for the
  // player on show.
  scene->OnControlEvent(InspectWindow::kCloseButton, 0);
  EXPECT_EQ(window().panel->visible, 0);
  EXPECT_EQ(window().inspectedId, 0u);
}

TEST_F(Inspect, GuildLevelAndACoveredHead) {
  scene->pendingInspectId = 501;
  Send(InspectRecord(40, "Lobos", {}));
  EXPECT_EQ(Text(window().levelLabel), "Nível 41");
  EXPECT_EQ(Text(window().guildLabel), "Guilda: Lobos");
  // The level is the server's: its largest and smallest values still show one more.
  for (const auto& [level, text] : {std::pair{INT32_MAX, "Nível 2147483648"}, std::pair{INT32_MIN, "Nível -2147483647"}}) {
    scene->pendingInspectId = 501;
    Send(InspectRecord(level, "", {}));
    // The shown level is the received one plus 1. INT32_MAX + 1 doesn't fit in 32 bits, so the sum
    // has to be made in a wider type.
    EXPECT_EQ(Text(window().levelLabel), text);
  }
  scene->pendingInspectId = 501;
  // Face item 50 comes with code 18 and value 21, which empties slot 1 although the record holds
  // item 100 there; slot 2 is unaffected.
  Send(InspectRecord(0, "", {50, 100, 101}, 18, 21));
  EXPECT_EQ(ItemIn(1), 0) << "the face's ability 18 of 21 hides slot 1";
  EXPECT_EQ(ItemIn(2), 101);
  scene->pendingInspectId = 501;
  // The same items without the ability: the cell emptied by the previous record must be filled
  // again.
  Send(InspectRecord(0, "", {50, 100, 101}));
  EXPECT_EQ(ItemIn(1), 100) << "each record refreshes the cells in place";
}

// The server's next answer for the player on show refreshes the open window unasked; an
// answer for anyone else, or once the window is closed, is dropped.
TEST_F(Inspect, AnAnswerForThePlayerOnShowRefreshesTheOpenWindow) {
  scene->pendingInspectId = 501;
  Send(InspectRecord(0, "", {11, 100}));
  ASSERT_NE(window().panel, nullptr);
  // Taken before the refresh, because a second answer must change the contents without placing the
  // window anew.
  const float x = window().panel->x, y = window().panel->y;
  Send(InspectRecord(40, "Lobos", {11, 101}));
  EXPECT_EQ(Text(window().levelLabel), "Nível 41");
  EXPECT_EQ(Text(window().guildLabel), "Guilda: Lobos");
  EXPECT_EQ(ItemIn(1), 101);
  EXPECT_EQ(window().panel->visible, 1);
  EXPECT_FLOAT_EQ(window().panel->x, x);
  EXPECT_FLOAT_EQ(window().panel->y, y);
  auto other = InspectRecord(7, "", {11, 100});
  // Only the id is changed to 502, so the record is otherwise valid and is dropped for its id
  // alone.
  WriteU32(other.data() + 12, 502);
  Send(other);
  EXPECT_EQ(window().inspectedId, 501u) << "nobody asked about 502";
  EXPECT_EQ(Text(window().levelLabel), "Nível 41");
  scene->OnControlEvent(InspectWindow::kCloseButton, 0);
  // Nothing is pending and nobody is on show after the close, so neither condition for accepting
  // the record holds; the label keeps the 41 of the last accepted one.
  Send(InspectRecord(3, "", {}));
  EXPECT_EQ(window().panel->visible, 0) << "a closed window stays closed";
  EXPECT_EQ(Text(window().levelLabel), "Nível 41");
}

TEST_F(Inspect, TheCellsOnlyHover) {
  scene->pendingInspectId = 501;
  Send(InspectRecord(0, "", {50, 100}));
  InspectGrid* cell = window().cells[1];
  ASSERT_NE(cell, nullptr);
  // Two units in from the cell's corner, to stay inside after the cast to int drops the fraction.
  const int inside_x = static_cast<int>(cell->x + 2), inside_y = static_cast<int>(cell->y + 2);
  EXPECT_EQ(cell->OnMouseEvent(513, 0, inside_x, inside_y), 1) << "a press is swallowed";
  // The same event far outside the cell returns 0, so a cell swallows presses over itself and
  // leaves the others to the rest of the interface.
  EXPECT_EQ(cell->OnMouseEvent(513, 0, -1000, -1000), 0);
  EXPECT_EQ(ItemIn(1), 100) << "nothing was picked up";
}

}  // namespace
