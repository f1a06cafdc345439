// The party panel as the player sees it in the running client under Xvfb: its list, empty
// or not, stands on a box of its own with its scroll bar (never over the bare field below
// the panel's short header), and the leave button is its caption, under the members' rows,
// with no dark square where it stood; a member the server says leaves greys in the list.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "CharacterRoad.h"
#include "WindowPicture.h"

namespace {

using namespace roadtest;

// The 1024 x 768 window: the party list's box below the panel's 50-unit header, left of its
// scroll bar; and where the leave button stands under two members' rows.
constexpr int kBoxX = 171, kBoxY = 169, kBoxW = 90, kBoxH = 100;
constexpr int kLeaveX = 227, kLeaveY = 178, kLeaveW = 50, kLeaveH = 24;
// The panel's whole column under the HUD switches, right of the column the friends list
// hangs in at the left of the window.
constexpr int kPanelLeft = 157, kPanelRight = 287, kPanelTop = 108, kPanelBottom = 298;

// The windows' dark blue-grey, which the field's grass, earth and sea never are.
bool WindowColour(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return r < 60 && g < 70 && b < 90 && b > r + 10;
}
bool NearBlack(int64_t c) { return std::max({c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF}) < 12; }
// The grey of a member's name out of sight (0x777777), as the letters draw it.
bool OutOfSightGrey(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return r >= 0x58 && r <= 0x90 && std::abs(r - g) < 10 && std::abs(g - b) < 10;
}

class PartyPanelRoad : public CharacterRoad {
protected:
  int BoxPixels() const { return CountIn(GrabWindow(client), kBoxX, kBoxY, kBoxW, kBoxH, WindowColour); }
  int PanelPixels(bool (*matches)(int64_t)) const {
    return CountIn(GrabWindow(client), kPanelLeft, kPanelTop, kPanelRight - kPanelLeft, kPanelBottom - kPanelTop, matches);
  }
  int LeaveCaption() const { return CountIn(GrabWindow(client), kLeaveX, kLeaveY, kLeaveW, kLeaveH, PureWhite); }
  // Solid dark blocks of the panel's column (a text's shadow is no block).
  int DarkBlocks() const {
    int blocks = 0;
    for (const Area& a : AreasOf(GrabWindow(client), NearBlack, 60)) {
      const int h = a.bottom - a.top + 1;
      blocks += a.left >= kPanelLeft && a.right < kPanelRight && a.top >= kPanelTop && a.bottom <= kPanelBottom &&
                a.Width() >= 8 && a.pixels * 10 >= a.Width() * h * 9;
    }
    return blocks;
  }
};

TEST_F(PartyPanelRoad, TheListStandsOnItsBoxAndTheLeaveButtonIsItsCaption) {
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna(true));
  FreeTheKeys();
  constexpr int kFilled = kBoxW * kBoxH * 9 / 10;
  // "P" shows the panel without a party (pressed again only when the first was not seen).
  bool box = false;
  for (int press = 0; press < 3 && !box; ++press) {
    Key("p");
    box = WaitFor([&] { return BoxPixels() >= kFilled; }, 10s);
  }
  Shoot("party-panel-empty");
  EXPECT_TRUE(box) << "the empty list's box under its scroll bar: " << BoxPixels() << " of " << kBoxW * kBoxH;
  EXPECT_EQ(LeaveCaption(), 0) << "no leave button without a party";
  // Two members: the leave button's caption shows under their rows, on the list's box.
  RunScript("send party-member 500 Bia index=0 hp=60 max=100\nsend party-member 600 Caio index=1\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  ASSERT_TRUE(result.ok) << Failures() << Log();
  EXPECT_TRUE(WaitFor([&] { return LeaveCaption() > 15; })) << LeaveCaption();
  Shoot("party-panel-members");
  EXPECT_GE(BoxPixels(), kFilled / 2) << "the box under the rows";
  EXPECT_EQ(DarkBlocks(), 0);
}

// Bia stands beside Ana, both members of Ana's party with Caio: when the server says Bia
// leaves, her row's name turns grey (out of sight) and Caio's stays white.
TEST_F(PartyPanelRoad, AMembersRowTurnsGreyWhenTheServerSaysSheLeaves) {
  ASSERT_NO_FATAL_FAILURE(EnterBeside(2048, 2050, "", "bia.character id=500"));
  RunScript("send party-member 500 Bia index=0 hp=60 max=100\nsend party-member 600 Caio index=1\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  ASSERT_TRUE(result.ok) << Failures() << Log();
  ASSERT_TRUE(WaitFor([&] { return LeaveCaption() > 15; })) << "the two members' rows";
  const int white = PanelPixels(PureWhite);
  Shoot("party-members-in-sight");
  EXPECT_LT(PanelPixels(OutOfSightGrey), 5) << "no grey name yet";
  RunScript("send leave 500 0\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  const bool grey = WaitFor([&] { return PanelPixels(OutOfSightGrey) > 10; }, 30s);
  Shoot("party-member-left");
  EXPECT_TRUE(grey) << PanelPixels(OutOfSightGrey);
  EXPECT_LT(PanelPixels(PureWhite), white) << "her white name gone";
  EXPECT_GT(PanelPixels(PureWhite), 15) << "Caio's name and the leave caption stay white";
}

}  // namespace
