// Clicks on the field's loading screen, in the running client against the game-server
// peer: the player right-clicks while the field is still being built.
#include <string>

#include "CharacterRoad.h"

namespace {

using namespace roadtest;

// Where the right clicks land in the 1024 x 768 window: the ground a few cells from Ana
// once the camera stands behind her (the demo's walk clicks there too).
constexpr int kWalkClickX = 640, kWalkClickY = 576;

// Ana enters the town at (2100, 2100) and right-clicks over and over while the field's
// loading screen shows. Those clicks walk nowhere: taken before the first frame placed the
// camera, they picked ground far from where the player clicked (a route to (2088, 2102)
// where the same click in the settled field goes to (2097, 2094)). A click once the
// field shows walks from her cell.
TEST_F(CharacterRoad, RightClicksOnTheLoadingScreenWalkNowhere) {
  Profile(true);
  std::string town = kAna;
  town.replace(town.find("tile 2048 2050"), 14, "tile 2100 2100");
  std::ofstream(folder.Path() / "ana-in-town.character") << town;
  Install(RYN_BINARY);
  RunScript("accept 90000\nlogin roster.txt 90000\nexpect 0x1E0 90000 size=16\nsend char-list roster.txt\n"
            "expect-enter-world 2 90000\nsend enter-world ana-in-town.character\n");
  client = Start(folder.Path() / "errors.txt");
  const auto loading = [&] {
    const std::string log = Log();
    return log.find(">> Init Field Scene::Start") != std::string::npos &&
           log.find(">> Init Field Scene::End") == std::string::npos;
  };
  ASSERT_TRUE(WaitFor(loading, 90s)) << Log();
  const std::string click =
      "xdotool mousemove --window " + Window() + " " + std::to_string(kWalkClickX) + " " + std::to_string(kWalkClickY) + " click 3";
  int clicks = 0;
  for (; loading(); ++clicks) Output(click);
  ASSERT_GT(clicks, 0) << "no click on the loading screen";
  ASSERT_TRUE(ScriptDone()) << Log();
  RunScript("expect-none 0x36C 5000\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << clicks << " clicks on the loading screen\n" << Failures() << Log();
  RunScript("expect-move \"2100 2100 * * *\" 30000 id=77 others=skip\n");
  while (!done) {
    Output(click);
    WaitFor([&] { return done.load(); }, 2s);
  }
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << "a click in the settled field\n" << Failures() << Log();
}

}  // namespace
