// The mouse poll: button messages to the scene, the failed read, the wheel and list scrolling.
#include "InputFixture.h"
#include "game/ui/controls/SListBox.h"

namespace {

using platform::di::DI_OK;
using platform::di::DIERR_INPUTLOST;
using platform::di::DIERR_NOTACQUIRED;
using Strings = std::vector<std::string>;

// Bits of the button mask that Poll takes.
constexpr unsigned kLeft = 1, kRight = 2;

using PollMouse = InputFixture;

TEST_F(PollMouse, HeldLeftButtonIsDeliveredEveryPollAndMarkedFreshOnce) {
  g_UIMouseLatch = 1;
  Poll(0, 0, 0, kLeft);
  EXPECT_EQ(g_UIMouseLatch, 0);  // a fresh press frees the UI's latch
  g_UIMouseLatch = 1;
  Poll(0, 0, 0, kLeft);
  EXPECT_EQ(g_UIMouseLatch, 1);
  Poll(0, 0, 0, 0);
  Poll(0, 0, 0, 0);
  // 513 is the left press and 514 its release. The held button repeats 513 with the fresh flag
  // down to 0, and the second idle poll adds nothing.
  EXPECT_EQ(trace, (Strings{"513 100,200 L1 R0", "513 100,200 L0 R0", "514 100,200 L0 R0"}));
  EXPECT_EQ(g_LeftPressStarted, 0);
}

TEST_F(PollMouse, RightPressGoesToTheSceneInsideTheViewAndReleaseFreesIt) {
  Poll(0, 0, 0, kRight);
  Poll(0, 0, 0, kRight);
  // Set by hand between two polls to show that a held button leaves the mark alone and only the
  // release clears it.
  translator.RightPressUsed = 1;
  Poll(0, 0, 0, kRight);
  EXPECT_EQ(translator.RightPressUsed, 1);
  Poll(0, 0, 0, 0);
  EXPECT_EQ(translator.RightPressUsed, 0);
  // 516 is the right press. Its release sends the scene no message, unlike the left one.
  EXPECT_EQ(trace, (Strings{"516 100,200 L0 R1", "516 100,200 L0 R0", "516 100,200 L0 R0"}));
}

TEST_F(PollMouse, PressesOutsideTheViewAreNotDelivered) {
  // The device is 800 wide, so 800 - 100 = 700 is the first x outside. The left button accepts 0
  // on both axes, while the right one needs both above 0.
  device.viewInsetWidth = 100;  // the view ends at x = 700
  struct Case {
    float x, y;
    unsigned button;
    bool delivered;
  };
  for (const Case c : {Case{699, 10, kLeft, true}, Case{700, 10, kLeft, false},
                       Case{0, 0, kLeft, true}, Case{-1, 10, kLeft, false},
                       Case{10, 599, kRight, true}, Case{0, 10, kRight, false},
                       Case{10, 0, kRight, false}, Case{10, 600, kRight, false}}) {
    trace.clear();
    g_SCursor->SetPos(c.x, c.y);
    Poll(0, 0, 0, c.button);
    // Lets go of the button so that the next case begins with a fresh press.
    Poll(0, 0, 0, 0);
    // Looks at the first entry only for a press, so a release message cannot pass for one.
    const bool pressed = !trace.empty() && (trace[0].rfind("513", 0) == 0 || trace[0].rfind("516", 0) == 0);
    EXPECT_EQ(pressed, c.delivered) << c.x << "," << c.y << " button " << c.button;
  }
}

TEST_F(PollMouse, FailedReadReacquiresAndReportsNothing) {
  Poll(5, 6, 0, kLeft);
  trace.clear();
  const int acquiresBefore = mouse.acquires;
  mouse.readResults = {DIERR_INPUTLOST};
  // Two failures and then a success make three acquire calls within a single poll.
  mouse.acquireResults = {DIERR_INPUTLOST, DIERR_INPUTLOST, DI_OK};
  mouse.Queue(50, 60, 120, 0);  // stays queued: the read failed
  translator.PollMouse();
  EXPECT_EQ(mouse.acquires - acquiresBefore, 3);
  EXPECT_EQ(translator.HorizontalMotion, 0);
  EXPECT_EQ(translator.VerticalMotion, 0);
  EXPECT_EQ(translator.ZoomMotion, 0);
  EXPECT_TRUE(trace.empty());  // no release from a read that did not happen
  // The button still counts as held, so a later successful read can report its release.
  EXPECT_EQ(translator.PrevLeftButton, 0x80);

  // A device that never comes back does not hold the frame.
  mouse.readResults = {DIERR_NOTACQUIRED};
  // With 1000 failures queued, more than 900 left over means that the poll gave up after fewer
  // than 100 tries.
  mouse.acquireResults.assign(1000, DIERR_INPUTLOST);
  translator.PollMouse();
  EXPECT_GT(mouse.acquireResults.size(), 900u);
}

TEST_F(PollMouse, MotionWheelAltZoomAndInvertedCamera) {
  Poll(7, -3, 120, 0);
  EXPECT_EQ(translator.HorizontalMotion, 7);
  EXPECT_EQ(translator.VerticalMotion, -3);
  EXPECT_EQ(translator.ZoomMotion, 120);
  EXPECT_EQ(translator.WheelMotion, 120);

  translator.Alt = 1;  // Alt without the right button zooms with the vertical motion
  Poll(0, 4, 0, 0);
  // Vertical motion counts three times: 4 * 3 = 12. With the right button also held, Alt no longer
  // zooms.
  EXPECT_EQ(translator.ZoomMotion, 12);
  EXPECT_EQ(translator.WheelMotion, 12);
  Poll(0, 4, 0, kRight);
  EXPECT_EQ(translator.ZoomMotion, 0);
  translator.Alt = 0;

  g_InvertCamera = 1;
  // Inversion flips the horizontal motion and the zoom. The vertical motion and WheelMotion keep
  // their signs.
  Poll(7, -3, 120, 0);
  EXPECT_EQ(translator.HorizontalMotion, -7);
  EXPECT_EQ(translator.VerticalMotion, -3);
  EXPECT_EQ(translator.ZoomMotion, -120);
  EXPECT_EQ(translator.WheelMotion, 120);
}

// A list of `rows` rows showing `shown`, at (x, y) 200 x 100 inside `parent`.
SListBox* AddList(SControl* parent, float x, float y, int rows, int shown) {
  auto* list = new SListBox(-2, 100, shown, x, y, 200, 100, 0, 0, 1, 1);
  for (int i = 0; i < rows; ++i)
    list->AddItem(new SListBoxItem("row", 0, 0, 0, 200, 10, 0, 0));
  parent->AddChild(list);
  return list;
}

// Puts a list of 20 rows showing 5 under the cursor: the fixture's (100, 200) lies within the
// list's 60 to 260 by 170 to 270. The top row can run from 0 to 15 and starts at 10, which leaves
// room both ways.
class WheelOverList : public InputFixture {
protected:
  WheelOverList() {
    window = new SControl(50, 150, 400, 300);
    scene->ControlContainer->AddControl(window);
    list = AddList(window, 10, 20, 20, 5);  // on screen at (60, 170)
    list->scrollBar->SetValue(10);
  }
  SControl* window;
  SListBox* list;
};

TEST_F(WheelOverList, WheelTurnsIntoRowsAndKeepsTheRemainder) {
  struct Step {
    int wheel;
    int top, remainder, zoom;
  };
  // One row takes 40 wheel units, and a positive wheel moves up. 20 leaves the remainder 20, and
  // another 20 completes a row, 10 to 9. -60 gives one row down and leaves -20. 1000 units are 25
  // rows, cut off at either end of the range.
  for (const Step s : {Step{20, 10, 20, 0}, Step{20, 9, 0, 0}, Step{-60, 10, -20, 0},
                       Step{-20, 11, 0, 0}, Step{120, 8, 0, 0}, Step{-1000, 15, 0, 0},
                       Step{1000, 0, 0, 0}}) {
    Poll(0, 0, s.wheel, 0);
    EXPECT_EQ(list->scrollBar->GetValue(), s.top) << s.wheel;
    EXPECT_EQ(g_WheelRemainder, s.remainder) << s.wheel;
    EXPECT_EQ(translator.ZoomMotion, s.zoom) << s.wheel;
    EXPECT_EQ(translator.WheelMotion, 0) << s.wheel;
  }
}

TEST_F(WheelOverList, ListsThatCannotScrollLeaveTheWheelToTheCamera) {
  // 30 + 20 would be enough for a row. As the list cannot scroll, the old remainder is dropped and
  // the camera gets just the new 20.
  g_WheelRemainder = 30;
  list->visibleRows = 20;  // every row shows
  Poll(0, 0, 20, 0);
  EXPECT_EQ(g_WheelRemainder, 0);
  EXPECT_EQ(translator.ZoomMotion, 20);
  // Makes the list scrollable again, so that the hidden bar alone is what stops it.
  list->visibleRows = 5;
  list->scrollBar->SetVisible(0);
  Poll(0, 0, 40, 0);
  EXPECT_EQ(translator.ZoomMotion, 40);
  EXPECT_EQ(list->scrollBar->GetValue(), 10);
}

TEST_F(WheelOverList, TheScenesOwnWheelHandlerComesFirst) {
  scene->takesWheel = 1;
  Poll(0, 0, 120, 0);
  // The scene sees the raw wheel value, and its nonzero answer keeps both the list and the zoom
  // from getting it.
  EXPECT_EQ(scene->wheels, (std::vector<int>{120}));
  EXPECT_EQ(list->scrollBar->GetValue(), 10);
  EXPECT_EQ(translator.ZoomMotion, 0);
}

TEST_F(WheelOverList, ModalControlTakesTheWheelFromTheRest) {
  auto* box = new SControl(500, 100, 250, 200);
  box->modal = 1;
  scene->ControlContainer->AddControl(box);
  // The box is both flagged modal and entered in the container's slot by hand.
  scene->ControlContainer->modalSlots[0] = box;
  SListBox* boxList = AddList(box, 10, 10, 10, 3);  // on screen at (510, 110)
  struct Case {
    float x, y;
    SListBox* scrolled;
  };
  // Over the window's list, inside the box but beside its list, and on the box's list.
  for (const Case c : {Case{100, 200, nullptr}, Case{740, 290, boxList}, Case{520, 120, boxList}}) {
    boxList->scrollBar->SetValue(5);
    list->scrollBar->SetValue(10);
    g_SCursor->SetPos(c.x, c.y);
    Poll(0, 0, 40, 0);
    EXPECT_EQ(list->scrollBar->GetValue(), 10) << c.x;
    EXPECT_EQ(boxList->scrollBar->GetValue(), c.scrolled == boxList ? 4 : 5) << c.x;
    EXPECT_EQ(translator.ZoomMotion, c.scrolled == nullptr ? 40 : 0) << c.x;
  }
}

TEST_F(WheelOverList, OutsideAnyWindowOnlyThePointedListCounts) {
  g_SCursor->SetPos(700, 50);  // over no top-level control
  Poll(0, 0, 40, 0);
  EXPECT_EQ(list->scrollBar->GetValue(), 10);
  EXPECT_EQ(translator.ZoomMotion, 40);
  // The window spans 50 to 450 by 150 to 450, so its list scrolls although the cursor is not on
  // it.
  g_SCursor->SetPos(440, 440);  // inside the window, beside its list
  Poll(0, 0, 40, 0);
  EXPECT_EQ(list->scrollBar->GetValue(), 9);
}

}  // namespace
