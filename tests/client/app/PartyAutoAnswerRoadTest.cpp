// The party panel's automatic answer in the running client under Xvfb: "P" shows the panel
// of a player without a party, its switch is clicked on, and the next invitation the server
// sends is answered with no further click.
#include <algorithm>
#include <optional>
#include <string>

#include "CharacterRoad.h"
#include "WindowPicture.h"

namespace {

using namespace roadtest;

// The switch while off: a light blue-grey square of the left-hand party panel.
bool SwitchOff(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return std::min({r, g, b}) >= 0xB0 && std::max({r, g, b}) <= 0xEC && b > r + 8;
}
bool Dark(int64_t c) { return std::max({c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF}) < 0x18; }

class PartyAutoAnswerRoad : public CharacterRoad {
protected:
  // The switch's square while it is off, in the window's left third; none when not shown.
  std::optional<Area> OffSwitch() const {
    const Picture picture = GrabWindow(client);
    for (const Area& area : AreasOf(picture, SwitchOff, 100))
      if (area.right < picture.width / 3 && area.Width() < 40) return area;
    return std::nullopt;
  }
  int DarkIn(const Area& area) const {
    return CountIn(GrabWindow(client), area.left, area.top, area.Width(), area.bottom - area.top + 1, Dark);
  }
};

TEST_F(PartyAutoAnswerRoad, TheSwitchOnThePartyPanelAnswersTheNextInvitationByItself) {
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna(true));
  FreeTheKeys();
  std::optional<Area> box;
  // "P" shows the panel (pressed again only when the first was not seen).
  for (int press = 0; press < 3 && !box; ++press) {
    Key("p");
    WaitFor([&] { return (box = OffSwitch()).has_value(); }, 10s);
  }
  Shoot("party-panel-without-party");
  ASSERT_TRUE(box) << Log();
  // A click the window did not take leaves the switch grey: only then is it clicked again.
  bool on = false;
  for (int click = 0; click < 3 && !on; ++click) {
    Click(box->CentreX(), box->CentreY());
    on = WaitFor([&] { return DarkIn(*box) > box->pixels / 2; }, 15s);
  }
  Shoot("party-automatic-answer-on");
  ASSERT_TRUE(on) << Log();
  // Bob (id 600) invites Ana: the answer leaves by itself, naming him.
  RunScript("send party-join 600 Bob present=0\nexpect 0x3AB 15000 size=32 id=77 at=12:5802\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
}

}  // namespace
