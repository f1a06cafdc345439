// After a fight the player walks on, in the running client under Xvfb against the
// game-server peer: the knight strikes the golem beside her until the server fells it and
// takes it away, and right clicks on the ground send her route.
//
// The clicks are as short as xdotool makes them, well within one frame: the press reaches
// the field by its read of the mouse, the release as a window message, and a release taken
// before its press made the next click count as a long press (a single step) and swallowed
// the walk, so after her first walk she stood frozen.
#include <fstream>
#include <string>

#include "CharacterRoad.h"
#include "WindowPicture.h"

namespace {

using namespace roadtest;

// The golem one cell east of Ana once the camera has settled behind her, and a point on
// the ground east of her, in the 1024 x 768 window.
constexpr int kGolemX = 552, kGolemY = 298, kGroundX = 650, kGroundY = 420;
// The red outline the pointer draws around a plain monster.
bool Outline(int64_t c) { return (c >> 16 & 0xFF) > 0xC8 && (c >> 8 & 0xFF) < 0x40 && (c & 0xFF) < 0x40; }

class WalkAfterTheFight : public CharacterRoad {
protected:
  void MoveTo(int x, int y) const {
    Output("xdotool mousemove --window " + Window() + " " + std::to_string(x) + " " + std::to_string(y));
  }
  // Runs the script while `button` is clicked where the pointer is, every two seconds,
  // until the script ends; whether it passed.
  bool ClickWhile(const std::string& steps, int button) {
    RunScript(steps);
    while (!done) {
      Output("xdotool click " + std::to_string(button));
      WaitFor([&] { return done.load(); }, 2s);
    }
    return ScriptDone() && result.ok;
  }
  void EnterBesideTheGolem();
  void WalkTwice(const std::string& between, const std::string& name);
};

// Ana enters the open field at (2049, 2100), west of the town (a town allows no blows),
// with a sword of reach 3, beside the golem.
void WalkAfterTheFight::EnterBesideTheGolem() {
  std::ofstream(folder.Path() / "golem.character") << "name \"Golem\"\nlevel 30\nhp 900 900\nequip 0 317\n";
  ASSERT_NO_FATAL_FAILURE(EnterBeside(2049, 2100, "equip 6 211 27 3\n", "golem.character id=1500"));
  ASSERT_TRUE(WaitFor([&] {
    MoveTo(kGolemX, kGolemY);
    return PixelsInWindow(client, kGolemX - 60, kGolemY - 60, 120, 120, Outline) > 40;
  }, 90s)) << Log();
}

// Right clicks on the ground east of her send a route, then after `between` more right
// clicks send another; `name` names the pictures.
void WalkAfterTheFight::WalkTwice(const std::string& between, const std::string& name) {
  MoveTo(kGroundX, kGroundY);
  for (const char* walk : {"first", "second"}) {
    const std::string before = std::string(walk) == "first" ? "" : between;
    const bool walked = ClickWhile(before + "expect-move \"* * * * *\" 30000 id=77 others=skip\n", 3);
    Shoot(name + "-" + walk + "-walk");
    EXPECT_TRUE(walked) << walk << " walk\n" << Failures() << Log();
  }
}

// Without a fight she walks twice.
TEST_F(WalkAfterTheFight, TheKnightWalksTwiceBesideTheGolem) {
  ASSERT_NO_FATAL_FAILURE(EnterBesideTheGolem());
  WalkTwice("", "unfought");
}

// She clicks the golem and strikes it; the server answers the blow and brings its hit
// points to 0. She walks while the felled golem lies there, and again once it has left.
TEST_F(WalkAfterTheFight, TheKnightWalksOnceTheGolemSheStruckHasFallen) {
  ASSERT_NO_FATAL_FAILURE(EnterBesideTheGolem());
  const bool struck = ClickWhile("expect-attack \"AttackerId=77 Target0=1500\" 30000 id=77\n"
                                 "send attack 0x39D 77 mp=90 1500:900\nsend points 1500 0 0\n", 1);
  Shoot("fight-over");
  ASSERT_TRUE(struck) << Failures() << Log();
  WalkTwice("send leave 1500 1\n", "fought");
}

}  // namespace
