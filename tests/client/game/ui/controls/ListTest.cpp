// List boxes and scroll bars: full lists, scrolling in step, row clicks, arrows, thumb
// drags and the wheel's search.
#include <cmath>
#include <cstdint>
#include <vector>

#include "../UIFixture.h"
#include "game/core/Log.h"
#include "game/ui/UIContext.h"
#include "game/ui/controls/FindScrollableListBox.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

class Lists : public UIFixture {
protected:
  Lists() { g_LeftPressStarted = 1; }
  ~Lists() override { g_LeftPressStarted = 0; }
  // A list at (100, 100), 200 x 100 with rows of 10 pixels.
  SListBox* AddList(int capacity, int visible, int barKind, int rows) {
    auto* list = new SListBox(-2, capacity, visible, 100, 100, 200, 10.0f * visible, 0, 4, 1,
                              barKind);
    list->SetEventListener(&listener);
    ui->AddControl(list);
    for (int i = 0; i < rows; ++i) AddRow(list);
    return list;
  }
  static SListBoxItem* AddRow(SListBox* list) {
    auto* row = new SListBoxItem("row", 0xFFFFFFFF, 0, 0, 200, 10, 0, 0);
    list->AddItem(row);
    return row;
  }
  RecordingListener listener;
};

TEST_F(Lists, AFullListDropsItsOldestRow) {
  SListBox* list = AddList(3, 3, 0, 3);
  SListBoxItem* second = list->GetItem(1);
  SListBoxItem* fourth = AddRow(list);
  EXPECT_EQ(list->rowCount, 3);
  EXPECT_EQ(list->GetItem(0), second);
  EXPECT_EQ(second->Tag, 1) << "moved rows keep their recorded index";
  EXPECT_EQ(fourth->Tag, 2);
  EXPECT_EQ(list->GetItem(3), nullptr);
  EXPECT_EQ(list->GetItem(-1), nullptr);
  EXPECT_EQ(list->DeleteItem(fourth), 1);
  EXPECT_EQ(list->DeleteItem(fourth), 0);
  EXPECT_EQ(list->DeleteItemAt(5), 0);
}

TEST_F(Lists, TheScrollBarAndTheFirstRowMoveInStep) {
  SListBox* list = AddList(100, 10, 2, 12);
  EXPECT_EQ(list->topRow, 2);
  EXPECT_EQ(list->scrollBar->GetValue(), 2);
  list->scrollBar->SetValue(9);
  EXPECT_EQ(list->topRow, 3) << "at most one past the last page";
  list->scrollBar->SetValue(20);
  EXPECT_EQ(list->topRow, 3);
  list->topRow = 20;
  list->Clear();
  EXPECT_EQ(list->topRow, 20) << "Clear keeps the first shown row";
  EXPECT_EQ(list->scrollBar->GetMax(), 0);
}

// A row added to a list showing 10 rows: at its newest rows (or with all its rows shown) the
// list follows it; scrolled up to older rows it keeps showing them, also when a full list
// drops its oldest row (then the shown rows stand one place higher, and the top stays at 0).
TEST_F(Lists, ANewRowMovesTheViewOnlyOfAListAtItsNewestRows) {
  const struct {
    const char* what;
    int capacity, rows, top;  // before the new row
    int wantTop, wantFirst;   // the first shown row, counted among the rows before (the new is `rows`)
  } cases[] = {
      {"at its newest rows", 100, 12, 2, 3, 3},
      {"scrolled up to the oldest", 100, 12, 0, 0, 0},
      {"scrolled up one", 100, 12, 1, 1, 1},
      {"fewer rows than it shows", 100, 4, 0, 0, 0},
      {"full, at its newest rows", 12, 12, 2, 2, 3},
      {"full, scrolled up one", 12, 12, 1, 0, 1},
      {"full, at the oldest row, which goes", 12, 12, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SListBox* list = AddList(c.capacity, 10, 2, 0);
    std::vector<SListBoxItem*> made;
    for (int i = 0; i < c.rows; ++i) made.push_back(AddRow(list));
    list->scrollBar->SetValue(c.top);  // as the wheel scrolls it
    ASSERT_EQ(list->topRow, c.top);
    made.push_back(AddRow(list));
    EXPECT_EQ(list->topRow, c.wantTop);
    EXPECT_EQ(list->GetItem(list->topRow), made[c.wantFirst]);
    EXPECT_EQ(list->scrollBar->GetMax(), list->rowCount);
    EXPECT_EQ(list->scrollBar->GetValue(), list->topRow);
    delete list;
  }
}

// A deleted row above the first shown one takes the view up with the rows after it, so the
// same rows stay in view; a row deleted in or below the view leaves the view where it is.
TEST_F(Lists, ARowDeletedAboveTheViewKeepsTheShownRowsInView) {
  const struct {
    const char* what;
    int top, deleted;
    int wantTop, wantFirst;  // the first shown row, counted among the rows before
  } cases[] = {
      {"the oldest row of a list read back", 12, 0, 11, 12},
      {"a row above the view", 12, 7, 11, 12},
      {"the view's first row", 12, 12, 12, 13},
      {"a row below the view", 12, 25, 12, 12},
      {"the oldest row, shown first", 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SListBox* list = AddList(100, 10, 2, 0);
    std::vector<SListBoxItem*> made;
    for (int i = 0; i < 30; ++i) made.push_back(AddRow(list));
    list->scrollBar->SetValue(c.top);
    ASSERT_EQ(list->topRow, c.top);
    EXPECT_EQ(list->DeleteItemAt(c.deleted), 1);
    EXPECT_EQ(list->topRow, c.wantTop);
    EXPECT_EQ(list->GetItem(list->topRow), made[c.wantFirst]);
    EXPECT_EQ(list->scrollBar->GetValue(), list->topRow);
    delete list;
  }
  // A log that trims its oldest row before each new one keeps a view read back on its rows.
  SListBox* log = AddList(100, 10, 2, 0);
  for (int i = 0; i < 80; ++i) AddRow(log);
  log->scrollBar->SetValue(40);
  SListBoxItem* read = log->GetItem(40);
  for (int i = 0; i < 5; ++i) {
    log->DeleteItemAt(0);
    AddRow(log);
  }
  EXPECT_EQ(log->GetItem(log->topRow), read);
  delete log;
}

TEST_F(Lists, ReleasesSelectRowsOutsideTheScrollBarStrip) {
  SListBox* list = AddList(100, 10, 2, 10);
  EXPECT_EQ(ui->OnMouseEvent(516, 2, 150, 145), 1);
  EXPECT_EQ(list->OnMouseEvent(517, 0, 150, 145), 1);
  EXPECT_EQ(list->GetSelectedIndex(), 4);
  EXPECT_EQ(list->lastClickRight, 1);
  ASSERT_EQ(listener.heard.size(), 1u);
  EXPECT_EQ(listener.heard[0].second, 4);
  list->OnMouseEvent(514, 0, 300 - 10, 125);  // inside the 14-pixel strip
  EXPECT_EQ(list->GetSelectedIndex(), 4);
  list->OnMouseEvent(514, 0, 150, 125);
  EXPECT_EQ(list->GetSelectedIndex(), 2);
  EXPECT_EQ(list->lastClickRight, 0);
}

TEST_F(Lists, ArrowsStepOnReleaseAndAnEmptyBarNeverMoves) {
  SScrollBar bar(0, 0, 12, 100, 0);
  bar.SetSize(12, 100);
  bar.SetMax(20);
  const int downY = 100 - 5;
  EXPECT_EQ(bar.OnMouseEvent(513, 1, 5, downY), 0);
  EXPECT_EQ(bar.GetValue(), 0) << "nothing on press";
  bar.OnMouseEvent(514, 0, 5, downY);
  EXPECT_EQ(bar.GetValue(), 5);
  bar.OnMouseEvent(514, 0, 5, 5);
  EXPECT_EQ(bar.GetValue(), 0);
  bar.OnMouseEvent(514, 0, 5, 5);
  EXPECT_EQ(bar.GetValue(), 0) << "not below 0";

  SScrollBar empty(0, 0, 12, 100, 0);
  const float thumbY = empty.thumb->y;
  EXPECT_EQ(empty.OnMouseEvent(513, 1, 5, 50), 0);
  EXPECT_EQ(empty.thumb->y, thumbY);
}

TEST_F(Lists, ANewBarShowsBothArrowsAtItsEndsAndTheThumbBetween) {
  g_UIScale = g_UIScaleX = g_UIScaleY = 2;
  for (const int shift : {0, 1}) {
    SScrollBar bar(0, 0, 12, 100, shift);
    EXPECT_FLOAT_EQ(bar.upArrow->y, 0);
    EXPECT_FLOAT_EQ(bar.downArrow->y, 200 - 34) << "at the bottom, not under the up arrow";
    EXPECT_EQ(bar.trackLength, 200 - 2 * 34);
    EXPECT_FLOAT_EQ(bar.thumb->y, 34) << "an empty bar's thumb clear of the up arrow";
    bar.SetMax(10);
    bar.SetValue(10);
    EXPECT_LE(bar.thumb->y + bar.thumbSize, bar.downArrow->y) << "the last value stops above the down arrow";
  }
  // The list's own bar is drawn with both arrows visible.
  SListBox* list = AddList(100, 4, 2, 0);
  ui->BuildDrawLayers();
  SScrollBar* bar = list->scrollBar;
  ASSERT_NE(bar, nullptr);
  for (const SPanel* part : {bar->upArrow, bar->downArrow, bar->thumb})
    EXPECT_GE(LayerOf(part->sprite), 0);
  EXPECT_GE(bar->downArrow->y, bar->upArrow->y + bar->upArrow->height);
}

TEST_F(Lists, DraggingTheThumbToTheEndGivesTheMaximum) {
  SScrollBar bar(0, 0, 10, 200, 0);
  bar.SetSize(10, 200);  // track 166 pixels, thumb 10
  bar.SetMax(50);
  // A press on the track beside the thumb centres the thumb under the pointer.
  EXPECT_EQ(bar.OnMouseEvent(513, 1, 5, 17 + 88), 1);
  EXPECT_EQ(bar.dragging, 1);
  EXPECT_EQ(bar.grabOffset, 5);
  EXPECT_EQ(bar.GetValue(), 27);
  EXPECT_NEAR(bar.thumbPos + bar.thumbSize / 2, 88, 1);
  EXPECT_EQ(bar.OnMouseEvent(512, 1, 5, 400), 1);
  EXPECT_EQ(bar.GetValue(), 50);
  EXPECT_EQ(bar.OnMouseEvent(512, 0, 5, 400), 0) << "the button went up elsewhere";
  EXPECT_EQ(bar.dragging, 0);
}

// A damaged layout can give a bar any height: its track length saturates at the int range
// instead of wrapping (a converted 3e9 would come out as INT32_MIN), and the thumb still
// follows the value.
TEST_F(Lists, ABarOfAnyHeightKeepsItsTrackWithinTheIntRange) {
  constexpr int32_t kMost = INT32_MAX, kLeast = INT32_MIN;
  const struct {
    float height;
    int32_t track;
  } cases[] = {{3e9f, kMost},   {1e30f, kMost},      {INFINITY, kMost},
               {-3e9f, kLeast}, {-INFINITY, kLeast}, {NAN, kLeast}};
  for (const auto& c : cases) {
    SScrollBar bar(0, 0, 10, c.height, 0);
    EXPECT_EQ(bar.trackLength, c.track) << c.height;
    bar.SetMax(10);
    bar.SetValue(10);
    EXPECT_EQ(bar.GetValue(), 10) << c.height;
    const int onTrack = static_cast<int>(bar.buttonSize) + 1000;
    EXPECT_EQ(bar.OnMouseEvent(513, 1, 5, onTrack), c.track == kMost ? 1 : 0) << c.height;
  }
  SScrollBar grown(0, 0, 10, 200, 0);
  grown.SetMax(10);
  grown.SetValue(10);
  grown.Rescale(2e7f);
  EXPECT_EQ(grown.trackLength, kMost);
  EXPECT_GT(grown.thumbPos, 0) << "the last value keeps the thumb at the far end";
}

TEST_F(Lists, OnlyRowsThatFitAreDrawnFromTheFirstShownRow) {
  SListBox* list = AddList(100, 4, 2, 6);
  list->selectedIndex = 3;
  ui->BuildDrawLayers();
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(LayerOf(list->GetItem(i)->textLayers[0]) >= 0, i >= 2) << i;
  EXPECT_EQ(list->GetItem(3)->highlight->sprite.setEntry, 0) << "selected";
  EXPECT_EQ(list->GetItem(2)->highlight->sprite.setEntry, 2);
  EXPECT_EQ(list->GetItem(3)->textLayers[0].y, 100 + 10 + (10 - 12) / 2.0f);
}

TEST_F(Lists, ADamagedCapacityIsClampedAndLogged) {
  LogOpen();
  SListBox* list = AddList(0, 3, 0, 2);
  EXPECT_EQ(list->capacity, 1);
  EXPECT_EQ(list->rowCount, 1);
  EXPECT_EQ(list->GetItem(0)->Tag, 0);
  LogClose();
  EXPECT_NE(folder.Read("clientlogs.log").find("capacidade 0"), std::string::npos);
}

TEST_F(Lists, ADamagedShownRowCountIsClampedAndTheListStillScrollsAndDraws) {
  LogOpen();
  SListBox* lowest = AddList(100, INT32_MIN, 2, 3);
  SListBox* highest = AddList(100, INT32_MAX, 2, 3);
  LogClose();
  EXPECT_EQ(lowest->visibleRows, 0);
  EXPECT_EQ(highest->visibleRows, SListBox::kMaxRows);
  EXPECT_NE(folder.Read("clientlogs.log").find("linhas visiveis -2147483648"), std::string::npos);
  for (SListBox* list : {lowest, highest}) {
    list->scrollBar->SetValue(2);
    ui->BuildDrawLayers();
    SListBox* found[2] = {};
    FindScrollableListBoxAt(ui->root, 150, 0, 0, 120, 0, 1, found);
  }
  EXPECT_EQ(lowest->topRow, 2);
  EXPECT_EQ(highest->topRow, 0) << "every row fits";
}

// The blink's white and red are exact, whatever the brightness option (70 darkens the
// texts that take the brightness rule).
TEST_F(Lists, ABlinkingPartyNameSwitchesTheColourItIsDrawnIn) {
  const int32_t saved = g_GammaBrightness;
  for (const int32_t brightness : {50, 70, 100}) {
    g_GammaBrightness = brightness;
    SListBox* list = AddList(10, 4, 0, 0);
    auto* member = new SListBoxPartyItem("Ana^x", 0xFFFFFFFF, 0, 0, 200, 10, 7, 8, 0, 50, 100);
    list->AddItem(member);
    member->blinkName = 1;
    Wait(1000 - UINow() % 1000);  // the start of a second: white
    ui->BuildDrawLayers();
    EXPECT_STREQ(member->GetText(), "Ana");
    EXPECT_EQ(member->fonts[0].textColour, 0xFFFFFFFFu) << brightness;
    Wait(500);
    ui->BuildDrawLayers();
    EXPECT_EQ(member->fonts[0].textColour, 0xFFFF0000u) << "the font draws the text: it takes the colour " << brightness;
    EXPECT_EQ(member->TextColor(), 0xFFFF0000u) << brightness;
    Wait(500);
    ui->BuildDrawLayers();
    EXPECT_EQ(member->fonts[0].textColour, 0xFFFFFFFFu) << brightness;
  }
  g_GammaBrightness = saved;
}

TEST_F(Lists, TheWheelFindsAListThatCanScroll) {
  SListBox* full = AddList(100, 4, 2, 10);
  SListBox* shortList = AddList(100, 4, 2, 2);
  shortList->y = 300;
  SListBox* found[2] = {};
  FindScrollableListBoxAt(ui->root, 150, 0, 0, 120, 0, 1, found);
  EXPECT_EQ(found[0], full);
  SListBox* none[2] = {};
  FindScrollableListBoxAt(ui->root, 150, 0, 0, 310, 0, 1, none);
  EXPECT_EQ(none[0], nullptr) << "no more rows than shown";
  full->scrollBar->SetVisible(0);
  SListBox* hidden[2] = {};
  FindScrollableListBoxAt(ui->root, 150, 0, 0, 120, 0, 1, hidden);
  EXPECT_EQ(hidden[0], nullptr);
}

}  // namespace
