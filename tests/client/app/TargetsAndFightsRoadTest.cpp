// Targets, fights and the player's own supplies in the running client under Xvfb, against
// the game-server peer: a struck golem's red bar stands below the target frame, not across
// its name; the frame stands on its plate, its HP bar as long as the golem's share of its
// hit points, its "HP / most" text over the bar; struck to nothing, the golem topples and lies on the ground; Q and W drink a
// life and a mana potion, which the server answers, and the bars fill; a friend request's
// name flashes in the friends list that the HUD menu's "Amigos" opens.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "CharacterRoad.h"
#include "WindowPicture.h"

namespace {

using namespace roadtest;

// The golem one cell east of Ana once the camera has settled behind her, in the 1024 x 768
// window, and the box around it where its body shows.
constexpr int kGolemX = 552, kGolemY = 298, kBodyBox = 140, kHideBox = 60;
// The top of the window, where the target frame and a struck character's bar stand, right
// of the status frame.
constexpr int kTopBand = 120, kRightOfStatus = 340;

// The red outline the pointer draws around a plain monster.
bool Outline(int64_t c) { return (c >> 16 & 0xFF) > 0xC8 && (c >> 8 & 0xFF) < 0x40 && (c & 0xFF) < 0x40; }
// A struck monster's bar: the red of one near the player's level, its name in white over
// it.
bool BarRed(int64_t c) { return (c >> 16 & 0xFF) > 0xE0 && (c >> 8 & 0xFF) < 0x30 && (c & 0xFF) < 0x30; }
// The status frame's mana bar (blue) under its hit-point bar, at the top left.
bool MpBlue(int64_t c) { return (c & 0xFF) > 0xB0 && (c >> 16 & 0xFF) < 0x60; }
constexpr int kBarsX = 80, kHpBarY = 33, kMpBarY = 56, kBarW = 250, kBarH = 18;
// A friend request's name in the friends list, flashing between white and this red; the
// list's frame, a gold rim.
bool FlashRed(int64_t c) { return (c >> 16 & 0xFF) > 0xE0 && (c >> 8 & 0xFF) < 0x30 && (c & 0xFF) < 0x30; }
bool FrameGold(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return r > 0xC0 && g > 0x90 && g < r - 0x20 && b < 0x70;
}

// The golem's hide: the brown of the mount's picture, shaded, or lit pink while it is the
// target (but not the pointer's red outline).
bool Hide(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return r > 0x30 && r < 0xF0 && g > r * 4 / 10 && g < r * 85 / 100 && b < g && b > r / 5;
}
// The target frame's letters: white and the name's pale yellow.
bool FrameLetters(int64_t c) { return (c >> 16 & 0xFF) > 0xC0 && (c >> 8 & 0xFF) > 0xC0; }
// The target frame's dark plate (a near grey), and its HP bar's deep red fill.
bool FramePlate(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return std::max({r, g, b}) < 0x40 && std::min({r, g, b}) > 0x0C && std::max({r, g, b}) - std::min({r, g, b}) < 0x14;
}
bool FrameHpFill(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return r > 0x60 && r > 2 * g && r > 2 * b;
}
// The frame's HP bar over its 251.25 units: 183.75 units long, from 23.25 to 35.25 of its
// 60 units down.
constexpr double kHpBarShare = 183.75 / 251.25, kHpBarTop = 23.25 / 60, kHpBarBottom = 35.25 / 60;

class TargetsAndFights : public CharacterRoad {
protected:
  void MoveTo(int x, int y) const {
    Output("xdotool mousemove --window " + Window() + " " + std::to_string(x) + " " + std::to_string(y));
  }
  // Runs the script while the pointer's place is clicked every two seconds, until the
  // script ends; whether it passed.
  bool ClickWhile(const std::string& steps) {
    RunScript(steps);
    while (!done) {
      Output("xdotool click 1");
      WaitFor([&] { return done.load(); }, 2s);
    }
    return ScriptDone() && result.ok;
  }
  // A picture of the screen as it is, then of the window the desktop has made 800 x 600
  // (the field lays itself out again), when LOGIN_SCREENSHOT_DIR asks for pictures.
  void ShootBothSizes(const std::string& name) {
    Shoot(name);
    if (std::getenv("LOGIN_SCREENSHOT_DIR") == nullptr) return;
    Output("xdotool windowsize " + Window() + " 800 600");
    WaitFor([&] { return WindowSize(client) == "800x600" && GrabWindow(client).width == 800; }, 10s);
    Shoot(name + "-800x600");
  }
  void Send(const std::string& steps) {
    RunScript(steps);
    ASSERT_TRUE(ScriptDone()) << Log();
    ASSERT_TRUE(result.ok) << Failures() << Log();
  }
  // Ana enters the open field at (2049, 2100), west of the town, beside the golem (1500),
  // with `lines` added to her own; the pointer rests on the golem once its outline shows.
  void EnterBesideTheGolem(const std::string& lines = "") {
    std::ofstream(folder.Path() / "golem.character") << "name \"Golem\"\nlevel 30\nhp 900 900\nequip 0 317\n";
    ASSERT_NO_FATAL_FAILURE(EnterBeside(2049, 2100, "equip 6 211 27 3\n" + lines, "golem.character id=1500"));
    ASSERT_TRUE(WaitFor([&] {
      MoveTo(kGolemX, kGolemY);
      return PixelsInWindow(client, kGolemX - 60, kGolemY - 60, 120, 120, Outline) > 40;
    }, 90s)) << Log();
  }
  // The areas of the golem's hide around its place, the largest first.
  // The golem's largest patch of hide in the picture, or an empty area while none shows.
  static Area GolemBody(const Picture& picture) {
    Area body;
    for (const Area& a : AreasOf(picture, Hide, 40))
      if (a.CentreX() > kGolemX - kBodyBox && a.CentreX() < kGolemX + kBodyBox && a.CentreY() > kGolemY - kBodyBox &&
          a.CentreY() < kGolemY + kBodyBox && a.pixels > body.pixels)
        body = a;
    return body;
  }
  // The share of the hide pixels of either picture, around the golem, that both show: near
  // 1 while it stands (it only breathes), low once its body lies where its legs stood.
  static double HideOverlap(const Picture& a, const Picture& b) {
    int both = 0, either = 0;
    for (int y = kGolemY - kHideBox; y <= kGolemY + kHideBox; ++y)
      for (int x = kGolemX - kHideBox; x <= kGolemX + kHideBox; ++x) {
        const bool inA = Hide(a.At(x, y)), inB = Hide(b.At(x, y));
        both += inA && inB;
        either += inA || inB;
      }
    return either == 0 ? 1 : static_cast<double>(both) / either;
  }
  // The struck character's bar at the top, or an empty area while none shows.
  // The target frame's plate right of the status frame's (which is of the same dark), or
  // an empty area while none shows.
  static Area FramePlateOf(const Picture& picture) {
    Area plate;
    for (const Area& a : AreasOf(picture, FramePlate, 2000))
      if (a.top < kTopBand && a.left > kRightOfStatus / 2 && a.pixels > plate.pixels) plate = a;
    return plate;
  }
  // The share of the frame's width the HP bar's fill takes: from its first column with the
  // fill to its last, whatever letters of the bar's text stand over it.
  static double HpFillShare(const Picture& picture, const Area& plate) {
    const int height = plate.bottom - plate.top + 1;
    int first = -1, last = -1;
    for (int x = plate.left; x <= plate.right; ++x)
      for (int y = plate.top + static_cast<int>(height * kHpBarTop); y <= plate.top + static_cast<int>(height * kHpBarBottom); ++y)
        if (FrameHpFill(picture.At(x, y))) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return first < 0 ? 0 : static_cast<double>(last - first + 1) / plate.Width();
  }
  // The frame's letters on its HP bar's row: the bar's "HP / most" text.
  static int HpTextLetters(const Picture& picture, const Area& plate) {
    const int height = plate.bottom - plate.top + 1;
    return CountIn(picture, plate.left, plate.top + static_cast<int>(height * kHpBarTop), plate.Width(),
                   static_cast<int>(height * (kHpBarBottom - kHpBarTop)), FrameLetters);
  }
  // The golem's shape at rest, with the pointer off it (its outline and name would cover
  // its shape): the same in two pictures one after the other.
  Picture AtRest() {
    MoveTo(20, 400);
    Picture still = GrabWindow(client);
    double overlap = 0;
    EXPECT_TRUE(WaitFor([&] {
      const Picture now = GrabWindow(client);
      overlap = HideOverlap(still, now);
      const bool resting = GolemBody(now).pixels > 0 && overlap > 0.8;
      still = now;
      return resting;
    }, 30s)) << "its hide changes from one picture to the next: " << overlap;
    return still;
  }
  // The server brings the golem's hit points to nothing and it lies down. Its shape, not
  // its height, tells: from this camera a body lying along the view stands as high on the
  // screen as it did on its legs.
  void FellTheGolem(const Picture& upright) {
    Send("send points 1500 0 0\n");
    double overlap = 0;
    EXPECT_TRUE(WaitFor([&] {
      const Picture now = GrabWindow(client);
      overlap = HideOverlap(upright, now);
      return GolemBody(now).pixels > 0 && overlap < 0.4;
    }, 30s)) << "its hide still covers " << overlap << " of where it stood";
  }
  // The frame's HP bar filled to `share` of the frame's width, on its plate.
  bool FrameFilledTo(double share) {
    return WaitFor([&] {
      const Picture picture = GrabWindow(client);
      const Area plate = FramePlateOf(picture);
      return plate.pixels > 0 && std::abs(HpFillShare(picture, plate) - share) < 0.04;
    }, 30s);
  }
  // Ana strikes the golem under the pointer; the server answers with 300 damage.
  bool StrikeTheGolem() {
    return WaitFor([&] {
             MoveTo(kGolemX, kGolemY);
             return PixelsInWindow(client, kGolemX - 60, kGolemY - 60, 120, 120, Outline) > 40;
           }, 60s) &&
           ClickWhile("expect-attack \"AttackerId=77 Target0=1500\" 30000 id=77\n"
                      "send attack 0x39D 77 mp=90 1500:300\nsend points 1500 600 0\n");
  }
  // The target frame's letters at the top of the window.
  static int FrameText(const Picture& picture) {
    return CountIn(picture, picture.width * 3 / 10, 5, picture.width / 4, 45, FrameLetters);
  }
  Area StruckBar() const { return StruckBar(GrabWindow(client)); }
  static Area StruckBar(const Picture& picture) {
    Area bar;
    for (const Area& a : AreasOf(picture, BarRed, 400))
      if (a.top < kTopBand && a.left > kRightOfStatus && a.Width() > 100 && a.pixels > bar.pixels) bar = a;
    return bar;
  }
};

// Ana clicks the golem and strikes it; the server answers with its damage and hit points.
// The target frame shows the golem at the top, and the golem's own bar with its name stands
// below the frame. Then the server brings its hit points to nothing: it topples and lies.
TEST_F(TargetsAndFights, TheStruckGolemsBarStandsBelowTheFrameAndAtNothingItFalls) {
  ASSERT_NO_FATAL_FAILURE(EnterBesideTheGolem());
  ASSERT_TRUE(StrikeTheGolem()) << Failures() << Log();
  Area bar;
  const bool barShown = WaitFor([&] { return (bar = StruckBar()).pixels > 0; }, 30s);
  Shoot("struck");
  ASSERT_TRUE(barShown) << Log();
  // The target frame ends 65 units down (60 high, 5 from the top); the bar stands 3 below.
  const std::string size = WindowSize(client);
  const double scale = std::min(std::atoi(size.c_str()) / 965.0, std::atoi(size.c_str() + size.find('x') + 1) / 600.0);
  EXPECT_GE(bar.top, static_cast<int>(65 * scale)) << "the bar's top, " << bar.top << ", crosses the target frame";
  // The frame stands on its plate; its HP bar's fill is as long as the golem's share of its
  // hit points, with the "600 / 900" over it; a blow that leaves 300 shortens it to half.
  for (const int hp : {600, 300}) {
    if (hp != 600) Send("send points 1500 " + std::to_string(hp) + " 0\n");
    const double expected = kHpBarShare * hp / 900;
    Picture picture;
    Area plate;
    EXPECT_TRUE(WaitFor([&] {
      picture = GrabWindow(client);
      plate = FramePlateOf(picture);
      return plate.pixels > 0 && std::abs(HpFillShare(picture, plate) - expected) < 0.04;
    }, 30s)) << "plate " << plate.Width() << " wide, the fill's share " << HpFillShare(picture, plate) << ", not " << expected;
    EXPECT_GT(plate.Width(), 200) << "the plate of the whole frame";
    EXPECT_GT(HpTextLetters(picture, plate), 40) << "the HP text drawn over the bar";
    Shoot("frame-" + std::to_string(hp));
  }
  Picture upright;
  ASSERT_NO_FATAL_FAILURE(upright = AtRest());
  ASSERT_NO_FATAL_FAILURE(FellTheGolem(upright));
  ShootBothSizes("felled");
  // The server takes the fallen golem away: it sinks for ten seconds and is removed, and
  // the target frame goes with it.
  const auto frameText = [&] { return FrameText(GrabWindow(client)); };
  ASSERT_GT(frameText(), 40) << "the frame shows the fallen golem";
  Send("send leave 1500 1\n");
  EXPECT_TRUE(WaitFor([&] { return frameText() < 10; }, 40s)) << frameText();
  Shoot("gone");
}

// The server tells the felled golem it leaves (kind 0: its body stays until it stands) and
// then announces it again with all its life, as a revival: the target frame shows its whole
// bar, and Ana can strike it again.
TEST_F(TargetsAndFights, AFelledGolemAnnouncedAgainWithLifeIsWholeAndCanBeStruck) {
  ASSERT_NO_FATAL_FAILURE(EnterBesideTheGolem());
  ASSERT_TRUE(StrikeTheGolem()) << Failures() << Log();
  Picture upright;
  ASSERT_NO_FATAL_FAILURE(upright = AtRest());
  ASSERT_NO_FATAL_FAILURE(FellTheGolem(upright));
  Send("send leave 1500 0\nsend create-human golem.character id=1500 tile 2050 2100\n");
  EXPECT_TRUE(FrameFilledTo(kHpBarShare)) << "the frame shows the golem's whole life";
  EXPECT_TRUE(StrikeTheGolem()) << "the revived golem takes a blow: " << Failures() << Log();
  ShootBothSizes("revived");
}

// The server takes a struck golem away at once (a leave of kind 3): its bar at the top goes
// in the same frame as the target frame, not ten seconds later over nothing.
TEST_F(TargetsAndFights, AStruckGolemTakenAwayAtOnceTakesItsBarWithTheFrame) {
  ASSERT_NO_FATAL_FAILURE(EnterBesideTheGolem());
  ASSERT_TRUE(StrikeTheGolem()) << Failures() << Log();
  ASSERT_TRUE(WaitFor([&] { return StruckBar().pixels > 0; }, 30s)) << Log();
  MoveTo(20, 400);
  Send("send leave 1500 3\n");
  Picture picture;
  ASSERT_TRUE(WaitFor([&] { return FrameText(picture = GrabWindow(client)) < 10; }, 30s)) << "the frame stays";
  EXPECT_EQ(StruckBar(picture).pixels, 0) << "the bar outlives the golem";
  Shoot("taken-away");
}

// Q drinks the life potion and W the mana potion of Ana's bag; the server answers each use
// with the slot and the healed points, and the status frame's bars fill.
TEST_F(TargetsAndFights, QAndWDrinkThePotionsAndTheServersAnswerFillsTheBars) {
  std::ofstream(folder.Path() / "golem.character") << "name \"Golem\"\nlevel 30\nhp 900 900\nequip 0 317\n";
  ASSERT_NO_FATAL_FAILURE(
      EnterBeside(2049, 2100, "equip 6 211\nitem 0 400 61 5\nitem 1 405 61 5\n", "golem.character id=1500"));
  ASSERT_TRUE(WaitFor([&] { return Log().find(">> Init Field Scene::End") != std::string::npos; }, 90s)) << Log();
  FreeTheKeys();
  const auto hp = [&] { return PixelsInWindow(client, kBarsX, kHpBarY, kBarW, kBarH, HpRed); };
  const auto mp = [&] { return PixelsInWindow(client, kBarsX, kMpBarY, kBarW, kBarH, MpBlue); };
  const int hpBefore = hp(), mpBefore = mp();
  RunScript("answer-potions fighter.character 400 hp=100 405 mp=50\n"
            "expect 0x373 60000 id=77 size=36 at=12:01000000,16:00000000\n"
            "expect 0x373 60000 id=77 size=36 at=12:01000000,16:01000000\n");
  Key("q");
  EXPECT_TRUE(WaitFor([&] { return hp() > hpBefore + 200; }, 30s)) << hpBefore << " " << hp();
  Shoot("potion-q");
  // Pressed again while the game still refuses a use so soon after the last (its item-use
  // guard), until the drink shows.
  EXPECT_TRUE(WaitFor([&] {
    Key("w");
    return WaitFor([&] { return mp() > mpBefore + 200; }, 3s);
  }, 30s)) << mpBefore << " " << mp();
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
  Key("i");
  ShootBothSizes("potion-inventory");
}

// A player asks Ana to be her friend; the HUD menu's "Amigos" opens the friends list, in its
// frame, where the player's name flashes until it is clicked.
TEST_F(TargetsAndFights, AFriendRequestsNameFlashesInTheListTheHudMenuOpens) {
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna(true));
  FreeTheKeys();
  RunScript("send friend-request 600 Lia\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  Shoot("friend-request");
  // The menu's toggle in the top right corner opens its column of nine buttons (31.4 units
  // square, 2.4 apart, the column 45.8 down); "Amigos" is the last.
  const Picture closed = GrabWindow(client);
  const auto amigosShown = [&] {
    const Picture now = GrabWindow(client);
    int changed = 0;
    for (int y = 318; y < 346; ++y)
      for (int x = 982; x < 1010; ++x) changed += now.width > 0 && now.At(x, y) != closed.At(x, y);
    return changed > 100;
  };
  Click(996, 28);
  ASSERT_TRUE(WaitFor(amigosShown, 30s)) << "the menu's column never showed";
  Shoot("friend-menu");
  Click(996, 332);
  const auto red = [&] { return PixelsInWindow(client, 0, 100, 400, 500, FlashRed); };
  EXPECT_TRUE(WaitFor([&] { return red() > 20; }, 10s)) << red();
  const int goldBefore = CountIn(closed, 0, 100, 400, 500, FrameGold);
  EXPECT_GT(PixelsInWindow(client, 0, 100, 400, 500, FrameGold), goldBefore + 300) << "the list's frame";
  Shoot("friend-list");
  EXPECT_TRUE(WaitFor([&] { return red() < 5; }, 10s)) << red();
  ShootBothSizes("friend-list");
}

}  // namespace
