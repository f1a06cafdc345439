// The HUD switches under the status frame as the player sees them in the running client
// under Xvfb: nothing while off (no grey square on the field), a gold lamp while on. The
// auto-run key switches the first of them on and off again.
#include <algorithm>

#include "CharacterRoad.h"
#include "WindowPicture.h"

namespace {

using namespace roadtest;

// The 1024 x 768 window: the automatic running switch and the row of the other switches
// (N option, PK, guild chat, the PK box) under the status frame.
constexpr int kAutoRunX = 4, kSwitchY = 90, kSide = 14;
constexpr int kSwitchRowX = 0, kSwitchRowW = 290;

bool Lamp(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return r > 200 && g > 150 && g < 230 && b < 110;
}
// The plain quad of a check box without a picture: an even grey.
bool PlainGrey(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return r > 40 && r < 110 && std::max({r, g, b}) - std::min({r, g, b}) < 6;
}

class HudSwitchRoad : public CharacterRoad {
protected:
  int AutoRunLamp() const { return CountIn(GrabWindow(client), kAutoRunX, kSwitchY, kSide, kSide, Lamp); }
  int GreySquares() const {
    int squares = 0;
    for (const Area& a : AreasOf(GrabWindow(client), PlainGrey, 60))
      squares += a.top >= kSwitchY - 2 && a.bottom <= kSwitchY + kSide + 2 && a.left >= kSwitchRowX && a.right < kSwitchRowX + kSwitchRowW;
    return squares;
  }
};

TEST_F(HudSwitchRoad, TheAutoRunSwitchShowsItsLampOnlyWhileOn) {
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna(true));
  FreeTheKeys();
  constexpr int kLit = kSide * kSide / 3;
  EXPECT_TRUE(WaitFor([&] { return GreySquares() == 0 && AutoRunLamp() == 0; }, 10s))
      << GreySquares() << " grey squares, lamp " << AutoRunLamp();
  Key("bracketright");
  EXPECT_TRUE(WaitFor([&] { return AutoRunLamp() >= kLit; }, 10s)) << "lamp " << AutoRunLamp();
  Shoot("hud-switch-on");
  Key("bracketright");
  EXPECT_TRUE(WaitFor([&] { return AutoRunLamp() == 0; }, 10s)) << "lamp " << AutoRunLamp();
}

}  // namespace
