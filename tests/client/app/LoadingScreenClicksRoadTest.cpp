// Clicks on the field's loading screen, in the running client against the game-server
// peer: the player right-clicks while the field is still being built.
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "CharacterRoad.h"

namespace {

using namespace roadtest;

// Where the right clicks land in the 1024 x 768 window: the ground a few cells from Ana
// once the camera stands behind her, above the greeting page (the demo's walk clicks there
// too).
constexpr int kWalkClickX = 640, kWalkClickY = 480;

// The process's state letter as the kernel reports it; 0 when it is gone.
char StateOf(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;  // one line
  std::getline(file, stat);
  const size_t end = stat.rfind(')');  // the state follows the program's name
  return end != std::string::npos && end + 2 < stat.size() ? stat[end + 2] : '\0';
}

// Holds the client still: what the window shows stays, and input made meanwhile waits on
// its connection until it runs again.
void Freeze(pid_t pid) {
  kill(pid, SIGSTOP);
  for (char state = StateOf(pid); std::string_view("TtZX").find(state) == std::string_view::npos && state != '\0';
       state = StateOf(pid))
    std::this_thread::sleep_for(1ms);
}

// A picture that differs from the other in more than a third of its pixels: another scene,
// not the loading screen's progress moving on.
bool AnotherScene(const Picture& now, const Picture& before) {
  if (now.width != before.width || now.height != before.height) return true;
  size_t changed = 0;
  for (size_t i = 0; i + 2 < now.rgb.size(); i += 3) {
    int most = 0;
    for (size_t c = i; c < i + 3; ++c) most = std::max(most, std::abs(now.rgb[c] - before.rgb[c]));
    changed += most > 24;
  }
  return changed * 3 > now.rgb.size() / 3;
}

// Ana enters the town at (2100, 2100) and right-clicks over and over while the field's
// loading screen shows. Those clicks walk nowhere: read before the field's first frame,
// they were picked on the previous scene's view; read after it, but made while it was being
// drawn, on the field's first view, which the player had not seen (a route to (2079, 2103)
// or (2088, 2102) where the same click in the settled field goes to (2097, 2094)). A click
// once the field shows walks from her cell.
//
// Each click is made with the client held still, only while its window shows the loading
// screen; between clicks the client runs a few milliseconds, so the clicks fall all along
// set-up and the drawing of the field's first frame, however slow the machine. (Clicks made
// as the log showed set-up still running could reach a loaded client after the field showed.)
TEST_F(CharacterRoad, RightClicksOnTheLoadingScreenWalkNowhere) {
  Profile(true);
  std::string town = kAna;
  town.replace(town.find("tile 2048 2050"), 14, "tile 2100 2100");
  std::ofstream(folder.Path() / "ana-in-town.character") << town;
  Install(RYN_BINARY);
  RunScript("accept 90000\nlogin roster.txt 90000\nexpect 0x1E0 90000 size=16\nsend char-list roster.txt\n"
            "expect-enter-world 2 90000\nsend enter-world ana-in-town.character\n");
  client = Start(folder.Path() / "errors.txt");
  const auto settingUp = [&] {
    const std::string log = Log();
    return log.find(">> Init Field Scene::Start") != std::string::npos &&
           log.find(">> Init Field Scene::End") == std::string::npos;
  };
  ASSERT_TRUE(WaitFor(settingUp, 90s)) << Log();
  const std::string click =
      "xdotool mousemove --window " + Window() + " " + std::to_string(kWalkClickX) + " " + std::to_string(kWalkClickY) + " click 3";
  const long window = ClientWindow(client);
  Picture loadingScreen;
  int clicks = 0, clicksAfterSetUp = 0;
  for (;;) {
    Freeze(client);
    const bool duringSetUp = settingUp();
    const Picture shown = ReadWindow(window);
    // Set-up draws the loading screen as it goes; once it has ended, the screen stays until
    // the field's first frame replaces it.
    if (duringSetUp) loadingScreen = shown;
    if (!duringSetUp && (loadingScreen.width == 0 || AnotherScene(shown, loadingScreen))) break;
    Output(click);
    ++clicks;
    clicksAfterSetUp += !duringSetUp;
    kill(client, SIGCONT);
    std::this_thread::sleep_for(duringSetUp ? 20ms : 5ms);
  }
  kill(client, SIGCONT);
  ASSERT_GT(clicks, 0) << "no click on the loading screen";
  ASSERT_GT(clicksAfterSetUp, 0) << "no click between set-up and the field's first frame";
  ASSERT_TRUE(ScriptDone()) << Log();
  RunScript("expect-none 0x36C 5000\n");
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << clicks << " clicks on the loading screen, " << clicksAfterSetUp << " after set-up\n"
                         << Failures() << Log();
  RunScript("expect-move \"2100 2100 * * *\" 30000 id=77 others=skip\n");
  while (!done) {
    Output(click);
    WaitFor([&] { return done.load(); }, 2s);
  }
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << "a click in the settled field\n" << Failures() << Log();
}

}  // namespace
