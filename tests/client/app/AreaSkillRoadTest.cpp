// An area skill the server reports, in the running client under Xvfb: the golem's shield
// bash (skill 26, an area skill in the made folder's table) on Bia bursts in warm light over
// the golem, the after-damage effect of that skill. The client asks for no one (all are in
// view). The pictures are grabbed from the window.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "CharacterRoad.h"
#include "WindowPicture.h"

namespace {

using namespace roadtest;

// The golem's body as the camera settles behind Ana, one cell east of her.
constexpr int kBashedGolemX = 552, kBashedGolemY = 298;

// The bash's warm light (its glows are orange and gold): red high, blue far below green.
bool WarmLight(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return r > 0xC0 && g > 0x50 && b + 0x50 < g;
}

class AreaSkillRoad : public CharacterRoad {
protected:
  void Send(const std::string& lines) {
    RunScript(lines);
    ASSERT_TRUE(ScriptDone()) << Log();
    ASSERT_TRUE(result.ok) << Failures() << Log();
  }
  // Sends the record until a grabbed picture passes `seen` (its effect lasts about a
  // second, which a slow grab can miss); that picture, or the last one grabbed.
  template <class Seen>
  Picture SendUntilSeen(const std::string& record, Seen seen) {
    Picture picture;
    for (int round = 0; round < 8; ++round) {
      Send(record);
      if (WaitFor([&] { return seen(picture = GrabWindow(client)); }, 3s)) break;
    }
    return picture;
  }
};

TEST_F(AreaSkillRoad, TheGolemsShieldBashOnBiaBurstsInWarmLightOverTheGolem) {
  ASSERT_NO_FATAL_FAILURE(EnterBesideTheGolem("equip 6 211\n", ""));
  Send("send create-human bia.character id=500 tile 2047 2050\n");
  // The camera has settled behind Ana once the grass fills the view above her (it swings
  // in from the sky).
  const auto grass = [](int64_t c) { return (c >> 8 & 0xFF) > (c >> 16 & 0xFF) + 0x10 && (c >> 8 & 0xFF) > (c & 0xFF); };
  ASSERT_TRUE(WaitFor([&] { return PixelsInWindow(client, 300, 150, 200, 100, grass) > 15000; }, 90s)) << Log();
  // Over and around the golem, clear of Bia on Ana's other side and the number rising over her.
  const auto warm = [](const Picture& p) {
    return CountIn(p, kBashedGolemX - 45, kBashedGolemY - 120, 140, 180, WarmLight);
  };
  const Picture calm = GrabWindow(client);
  KeepPicture(calm, "bash-before");
  const int before = warm(calm);
  const Picture burst = SendUntilSeen("send attack 0x367 1500 skill=26 500:35\n",
                                      [&](const Picture& p) { return warm(p) > before + 150; });
  KeepPicture(burst, "bash-on-bia");
  EXPECT_GT(warm(burst), before + 150) << "warm light before the bash " << before;
  Send("expect-none 0x369 2000\n");
}

}  // namespace
