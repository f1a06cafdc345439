// The field laid out again when the options window takes the running client from 1024 x 768
// to 800 x 600, against the game-server peer: once the first frame at the new size is drawn,
// the HUD's status frame at the top left has the new scale's width and the bottom bar stands
// on the new bottom edge. Back at 1024 x 768 when the change is not kept, the own name tag
// still has its hue. (A grab taken right after the window changed size can still show the
// last frame drawn at the old size, cut to the new one.)
#include <cmath>
#include <string>

#include "CharacterRoad.h"
#include "WindowPicture.h"

namespace {

using namespace roadtest;

// The HUD's plates: the status frame's and the bottom bar's.
bool HudPlate(int64_t c) { return c == 0x1E2029; }
// The own name tag's hue (the demo's 75, given after the tag's text): nothing else in the
// field is drawn in it.
bool NameHue(int64_t c) { return c == 0xFFFF56; }
constexpr int kNameHuePixels = 5;
// The options window's body and its rows' stripe.
bool OptionsShade(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return (r >= 31 && r <= 47 && g >= 12 && g <= 28 && b >= 12 && b <= 28) ||
         (r >= 49 && r <= 65 && g >= 32 && g <= 48 && b >= 32 && b <= 48);
}

// In the 1024 x 768 window, the options window (492 x 420 units, centred): the resolution
// row's "<" and its value, and "Aplicar".
constexpr int kOptionsLeft = 266, kOptionsTop = 174;
constexpr int kLeftArrowX = kOptionsLeft + 273, kLeftArrowY = kOptionsTop + 71;
constexpr int kValueX = kOptionsLeft + 288, kValueY = kOptionsTop + 61, kValueW = 152, kValueH = 20;
constexpr int kApplyX = kOptionsLeft + 423, kApplyY = kOptionsTop + 402;
// The status frame is 333 pixels wide at the scale of 1.
constexpr int kStatusFrameRight = 333;

class FieldResizeRoad : public CharacterRoad {
protected:
  // The right edge of the status frame's plate at the top left; -1 without it.
  static int StatusFrameRight(const Picture& picture) {
    for (const Area& area : AreasOf(picture, HudPlate, 2000))
      if (area.left < 10 && area.top < 10) return area.right;
    return -1;
  }
  // The share of the bottom row's middle three fifths the bottom bar's plate covers.
  static double BottomBarShare(const Picture& picture) {
    const int from = picture.width / 5, width = picture.width * 3 / 5;
    return static_cast<double>(CountIn(picture, from, picture.height - 3, width, 1, HudPlate)) / width;
  }
  // The HUD laid out for the picture's size at `scale`, within two pixels.
  static bool HudLaidOut(const Picture& picture, double scale) {
    const int right = StatusFrameRight(picture);
    return right > 0 && std::abs(right - kStatusFrameRight * scale) <= 2 && BottomBarShare(picture) > 0.9;
  }
  int ValuePixels() const {
    return CountIn(GrabWindow(client), kValueX, kValueY, kValueW, kValueH, [](int64_t c) { return (c >> 16 & 0xFF) > 0xC0; });
  }
};

TEST_F(FieldResizeRoad, TheHudFollowsTheOptionsWindowFrom1024x768To800x600) {
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna(true));
  ASSERT_EQ(WindowSize(client), "1024x768");
  Picture picture;
  ASSERT_TRUE(WaitFor([&] { return HudLaidOut(picture = GrabWindow(client), 1.0); }, 60s))
      << "status frame to " << StatusFrameRight(picture) << ", bottom bar " << BottomBarShare(picture);
  KeepPicture(picture, "field-hud-1024x768");
  ASSERT_TRUE(WaitFor([&] { return CountIn(GrabWindow(client), 0, 0, 1024, 768, NameHue) > kNameHuePixels; }, 30s))
      << "the own name tag in its hue";

  // Esc's menu, "Opções", then "<" of the resolution row (800x600) and "Aplicar".
  OpenSystemMenu();
  ASSERT_TRUE(WaitFor([&] {
    Click(526, 404);
    return CountIn(GrabWindow(client), 0, 0, 1024, 768, OptionsShade) > 80000;
  }, 60s)) << Log();
  const int shown = ValuePixels();
  // Each press steps the size (and wraps around): pressed again only when none came through.
  ASSERT_TRUE(WaitFor([&] {
    Click(kLeftArrowX, kLeftArrowY);
    return WaitFor([&] { return ValuePixels() != shown; }, 5s);
  }, 30s)) << Log();
  ASSERT_TRUE(WaitFor([&] {
    Click(kApplyX, kApplyY);
    return WaitFor([&] { return WindowSize(client) == "800x600"; }, 5s);
  }, 30s)) << WindowSize(client);

  // 800 / 965 of the reference width.
  ASSERT_TRUE(WaitFor([&] { return HudLaidOut(picture = GrabWindow(client), 800.0 / 965); }, 30s))
      << "status frame to " << StatusFrameRight(picture) << ", bottom bar " << BottomBarShare(picture);
  KeepPicture(picture, "field-hud-800x600");
  // Left unanswered, the keep question goes back to 1024 x 768 and closes the options window:
  // every text has been set again twice, and the own name tag, no longer under the window,
  // still shows its hue.
  ASSERT_TRUE(WaitFor([&] { return WindowSize(client) == "1024x768"; }, 60s)) << WindowSize(client);
  EXPECT_TRUE(WaitFor([&] { return CountIn(picture = GrabWindow(client), 0, 0, 1024, 768, NameHue) > kNameHuePixels; }, 30s))
      << "the own name tag lost its hue when the texts were set again";
  KeepPicture(picture, "field-name-after-resizes");
}

}  // namespace
