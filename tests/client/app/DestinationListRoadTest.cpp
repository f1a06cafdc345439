// The ferryman's destinations as a player meets them in the running client under Xvfb: the
// server announces a ferryman (face 63, service kind 7) beside Ana in the town's field; a
// click on him opens the list of the nine built-in destinations, a click picks a row, and
// "Ir" asks the server for that row's ride. The list closes and no system menu opens.
#include <string>

#include "CharacterRoad.h"
#include "WindowPicture.h"

namespace {

using namespace roadtest;

// The 1024 x 768 window: the destination window (360 x 240) centred across and a little
// above the middle, its list 10 units in and 40 down with rows 16 high, "Ir" under it.
constexpr int kDestinationsX = 332, kDestinationsY = 240;
constexpr int kDestinationRowsX = kDestinationsX + 10, kDestinationRowsY = kDestinationsY + 40;
constexpr int kDestinationRowsW = 340, kDestinationRowH = 16, kDestinationRows = 9;
constexpr int kGoButtonX = kDestinationsX + 196 + 37, kGoButtonY = kDestinationsY + 208 + 11;
constexpr int kPickedDestination = 2;

// The green outline of an NPC under the pointer.
bool NpcOutline(int64_t c) { return (c >> 16 & 0xFF) < 0x40 && (c >> 8 & 0xFF) > 0xC8 && (c & 0xFF) < 0x40; }

class DestinationListRoad : public CharacterRoad {
protected:
  void MoveTo(int x, int y) const {
    Output("xdotool mousemove --window " + Window() + " " + std::to_string(x) + " " + std::to_string(y));
  }
  // The rows' white text in the list.
  int RowText() const { return CountIn(GrabWindow(client), kDestinationRowsX, kDestinationRowsY, kDestinationRowsW,
                   kDestinationRows * kDestinationRowH, PureWhite); }
};

TEST_F(DestinationListRoad, APickedDestinationAsksForItsRideAndOpensNoSystemMenu) {
  std::ofstream(folder.Path() / "ferryman.character")
      << "name \"Barqueiro\"\nlevel 10\nhp 100 100\nkind 7\nequip 0 63\n";
  ASSERT_NO_FATAL_FAILURE(EnterBeside(2048, 2050, "", "ferryman.character id=1500"));
  // Where he stands once the camera has settled behind Ana; under the pointer he is
  // outlined in green.
  const auto outlined = [&] { return PixelsInWindow(client, 500, 265, 100, 75, NpcOutline) > 40; };
  ASSERT_TRUE(WaitFor([&] {
    MoveTo(552, 298);
    return outlined();
  }, 90s)) << Log();
  const int bare = RowText();
  // A click on him asks for his service (1500 = 0x05DC) and opens the destinations; the
  // field takes a second click on an NPC only a second after the first.
  RunScript("expect 0x28E 30000 id=77 size=16 at=12:DC050000\n");
  while (!done) {
    Output("xdotool click 1");
    WaitFor([&] { return done.load(); }, 2s);
  }
  ASSERT_TRUE(ScriptDone() && result.ok) << Failures() << Log();
  ASSERT_TRUE(WaitFor([&] { return RowText() > bare + 400; }, 30s)) << bare << " " << RowText();
  Shoot("destinations-open");
  EXPECT_FALSE(SystemMenuShown());
  // The third row, then "Ir": the ride of route 2 with sub-code 2, the whole record after its
  // header (whose tick the send stamps).
  RunScript("expect 0xAD9 30000 id=77 size=20 at=12:0200000002000000\n");
  // The row shows it is picked before "Ir" is pressed: on a slow frame two clicks can
  // otherwise come within one frame's look at the mouse, and the row's is lost.
  const int rowY = kDestinationRowsY + kPickedDestination * kDestinationRowH;
  const Picture unpicked = GrabWindow(client);
  const auto rowChanged = [&] {
    const Picture now = GrabWindow(client);
    int changed = 0;
    for (int y = rowY; y < rowY + kDestinationRowH; ++y)
      for (int x = kDestinationRowsX; x < kDestinationRowsX + kDestinationRowsW; ++x)
        changed += now.width > 0 && now.At(x, y) != unpicked.At(x, y);
    return changed > 100;
  };
  ASSERT_TRUE(WaitFor([&] {
    Click(kDestinationRowsX + 100, rowY + kDestinationRowH / 2);
    return WaitFor(rowChanged, 5s);
  }, 60s)) << "the row never showed it was picked";
  Click(kGoButtonX, kGoButtonY);
  ASSERT_TRUE(ScriptDone()) << Log();
  EXPECT_TRUE(result.ok) << Failures() << Log();
  EXPECT_TRUE(WaitFor([&] { return RowText() <= bare + 40; }, 30s)) << "the list closes: " << RowText();
  Shoot("destinations-picked");
  EXPECT_FALSE(SystemMenuShown()) << "closing the list opened the system menu";
}

}  // namespace
