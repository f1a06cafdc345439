// The field against a server that speaks only what the protocol says, in the running
// client under Xvfb: a click strikes the plain monster the attack lock strikes (one cell
// away and two, with a sword of reach 3), a skill key casts on the monster under the
// pointer, a standing monster that is told it leaves with kind 0 goes and is asked for when
// it moves again, one click on a party invitation answers it once, and the knight's skill
// cast from the bar by its digit key shows its effect on the monster.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

#include "CharacterRoad.h"
#include "WindowPicture.h"

namespace {

using namespace roadtest;

// The golem's body as the camera settles behind Ana, one cell east of her; the red outline
// the pointer draws around it.
constexpr int kGolemX = 552, kGolemY = 298;
bool PureRed(int64_t c) { return (c >> 16 & 0xFF) > 0xC8 && (c >> 8 & 0xFF) < 0x40 && (c & 0xFF) < 0x40; }

// Ana's knight lines: her class skills 25 (bit 1) and 33 (bit 9) learned, on the first
// two cells of her bar (the server numbers them from her class's first skill, 24).
constexpr const char* kKnightBar = "skills 0x202\nquick 0 1\nquick 1 9\n";

class FieldAgainstServer : public CharacterRoad {
protected:
  std::string Window() const { return std::to_string(ClientWindow(client)); }
  void MoveTo(int x, int y) const { Output("xdotool mousemove --window " + Window() + " " + std::to_string(x) + " " + std::to_string(y)); }
  // The red outline within `r` pixels of a point.
  int OutlineNear(int x, int y, int r = 60) const { return PixelsInWindow(client, x - r, y - r, 2 * r, 2 * r, PureRed); }
  // Moves the pointer over the golem, one cell east of Ana or `cells` east, until its body
  // is outlined (the camera settles behind her after the entry); false when it never is.
  bool PointAtTheGolem(int cells = 1) {
    return WaitFor([&] {
      for (int dx = 0; dx <= 40 * (cells - 1) + 20; dx += 20) {
        MoveTo(kGolemX + dx, kGolemY);
        if (OutlineNear(kGolemX + dx, kGolemY) > 40) return true;
      }
      return false;
    }, 90s);
  }
  // The target panel at the top of the view shows the selected golem's name, level and
  // hit points in white.
  int TargetPanelText() const {
    return PixelsInWindow(client, 380, 5, 160, 40, [](int64_t c) { return std::min({c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF}) > 0xD0; });
  }
  // A click on the golem under the pointer selects it (clicked again only when the first
  // was not seen).
  bool SelectTheGolem() {
    for (int click = 0; click < 5; ++click) {
      Output("xdotool click 1");
      if (WaitFor([&] { return TargetPanelText() > 40; }, 6s)) return true;
    }
    return false;
  }
  // Runs the script while `act` repeats every two seconds until the script ends.
  template <class Act>
  bool RunWhile(const std::string& steps, Act act) {
    RunScript(steps);
    while (!done) {
      act();
      WaitFor([&] { return done.load(); }, 2s);
    }
    return ScriptDone() && result.ok;
  }
};

// The golem announced as a plain monster (status value 4 zero: its name tag marked) one
// cell east of Ana, her sword of reach 3: a click selects it, the second click strikes it
// and so does the held button, as the attack lock does.
TEST_F(FieldAgainstServer, AClickStrikesThePlainMonsterAsTheAttackLockDoes) {
  ASSERT_NO_FATAL_FAILURE(EnterBesideTheGolem("equip 6 211 27 3\n", ""));
  ASSERT_TRUE(PointAtTheGolem()) << Log();
  const bool selected = SelectTheGolem();
  Shoot("plain-golem-selected");
  ASSERT_TRUE(selected) << Log();
  // On a slow run a timed record of the client (a 168-byte 0x39D) may come between the
  // strikes: the peer passes over records of another size, never a wrong strike.
  const std::string strike = "expect-attack \"AttackerId=77 Target0=1500 Damage0=-2\" 15000 size=72 id=77 others=skip-sizes\n";
  EXPECT_TRUE(RunWhile(strike, [&] { Output("xdotool click 1"); })) << Failures() << Log();
  // Held down, the button strikes again once the attack interval has passed.
  RunScript(strike);
  Output("xdotool mousedown 1");
  const bool held = ScriptDone() && result.ok;
  Output("xdotool mouseup 1");
  EXPECT_TRUE(held) << Failures() << Log();
}

// Two cells away, within the sword's reach of 3: a click strikes the selected golem, and so
// does the space key's lock.
TEST_F(FieldAgainstServer, TwoCellsAwayAClickAndTheLockStrike) {
  ASSERT_NO_FATAL_FAILURE(EnterBesideTheGolem("equip 6 211 27 3\n", "", 2));
  FreeTheKeys();
  ASSERT_TRUE(PointAtTheGolem(2)) << Log();
  ASSERT_TRUE(SelectTheGolem()) << Log();
  EXPECT_TRUE(RunWhile("expect-attack \"TargetX=2050 Target0=1500\" 15000 size=72 id=77\n",
                       [&] { Output("xdotool click 1"); }))
      << Failures() << Log();
  EXPECT_TRUE(RunWhile("expect-attack \"AttackerX=2048 TargetX=2050 Target0=1500\" 15000 size=168 id=77\n",
                       [&] { Key("space"); }))
      << Failures() << Log();
}

// Skill 25 learned and on the bar, its table row all zero: "1" with the plain golem under
// the pointer casts it, a record of 168 bytes, first unselected, then selected.
TEST_F(FieldAgainstServer, ASkillKeyCastsOnThePlainMonsterUnderThePointer) {
  ASSERT_NO_FATAL_FAILURE(EnterBesideTheGolem(std::string("equip 6 211 27 3\n") + kKnightBar, ""));
  FreeTheKeys();
  ASSERT_TRUE(PointAtTheGolem()) << Log();
  const std::string cast = "expect-cast \"AttackerId=77 SkillIndex=25\" 15000 id=77\n";
  EXPECT_TRUE(RunWhile(cast, [&] { Key("1"); })) << Failures() << Log();
  ASSERT_TRUE(SelectTheGolem()) << Log();
  EXPECT_TRUE(RunWhile(cast, [&] { Key("1"); })) << Failures() << Log();
}

// The server tells the golem the player selected that it leaves with kind 0: standing, it
// goes at once (its target panel with it), and the server's next move of it is asked for.
TEST_F(FieldAgainstServer, AStandingMonsterToldItLeavesGoesAndItsNextMoveIsAskedFor) {
  ASSERT_NO_FATAL_FAILURE(EnterBesideTheGolem("", ""));
  ASSERT_TRUE(PointAtTheGolem()) << Log();
  ASSERT_TRUE(SelectTheGolem()) << Log();
  Shoot("golem-selected");
  RunScript("send leave 1500 0\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  const bool gone = WaitFor([&] { return TargetPanelText() < 10; }, 30s);
  Shoot("golem-gone");
  ASSERT_TRUE(gone) << "the golem still selected: " << TargetPanelText();
  RunScript("send move 1500 0 2049 2050 2049 2051 \"8\"\nexpect 0x369 15000 size=16 at=12:DC05\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
}

// Bob (id 600) invites Ana into his party: one click on the invitation row of the party
// panel answers once.
TEST_F(FieldAgainstServer, OneClickOnAPartyInvitationAnswersOnce) {
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna(true));
  RunScript("send party-join 600 Bob present=0\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  // The party panel at the left (its parts right of the friends list's column) shows the
  // invitation as the first row of its list: the name over its health gauge.
  const auto gauge = [&] { return PixelsInWindow(client, 167, 134, 110, 25, HealthRed); };
  const bool shown = WaitFor([&] { return gauge() > 40; }, 30s);
  Shoot("party-invitation");
  ASSERT_TRUE(shown) << Log();
  RunScript("expect 0x3AB 15000 size=32 id=77 at=12:5802\nexpect-none 0x3AB 3000\n");
  MoveTo(197, 144);
  Output("xdotool click 1");
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
}

// The near-white pixels of a rectangle of a picture: the frost burst's rays and glows (the
// labels above the characters are yellow, their bars red and blue).
int Glare(const Picture& picture, int x, int y, int w, int h) {
  return CountIn(picture, x, y, w, h, [](int64_t c) { return std::min({c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF}) > 0xC0; });
}

// The knight casts skill 33 from her bar by its digit key on the golem under the pointer:
// the server reads one record of 168 bytes for the skill and the golem, and the frost burst
// (a second long) rises in pale rays over the golem.
TEST_F(FieldAgainstServer, TheKnightCastsFromHerBarAndTheBurstRisesOverTheMonster) {
  ASSERT_NO_FATAL_FAILURE(EnterBesideTheGolem(std::string("equip 6 211 27 3\n") + kKnightBar, ""));
  FreeTheKeys();
  ASSERT_TRUE(PointAtTheGolem()) << Log();
  // Over the golem, above the sword's arc at its feet.
  const auto burst = [](const Picture& p) { return Glare(p, kGolemX - 80, kGolemY - 130, 160, 130); };
  const Picture calm = GrabWindow(client);
  const int before = burst(calm);
  KeepPicture(calm, "knight-before-cast");
  RunScript("expect-cast \"AttackerId=77 SkillIndex=33 Target0=1500 Damage0=-1\" 15000 id=77\n");
  Picture cast;
  // The burst shows for about a second, which a slow grab of the window can miss: cast
  // again (after the two seconds the skill rests) until it is seen.
  for (int press = 0; press < 12 && burst(cast) <= before + 150; ++press) {
    Key("2");
    WaitFor([&] { return burst(cast = GrabWindow(client)) > before + 150; }, 3s);
  }
  KeepPicture(cast, "knight-frost-strike");
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
  EXPECT_GT(burst(cast), before + 150) << "glare before the cast " << before;
}

}  // namespace
