// The big map in the running client against the game-server peer, at two window sizes: M
// twice turns the corner map into the big one in the middle of the screen, and the big
// map's box carries its title, "Mapa" on a dark plate at its top left, and its frame part,
// a plate of the same dark at its top right; the turned map stands between the two.
#include <string>
#include <vector>

#include "CharacterRoad.h"
#include "ClientProcess.h"
#include "OptionListing.h"
#include "WindowPicture.h"

namespace {

using namespace roadtest;

// The plates of the map's title and frame part, and the title's gold letters on them.
bool MapTitlePlate(int64_t c) { return ColourNear(c, 0x1A1C24); }
bool MapTitleGold(int64_t c) { return (c >> 16 & 0xFF) > 0xC0 && (c >> 8 & 0xFF) > 0xA8 && (c & 0xFF) < 0xC0; }

class BigMapRoad : public CharacterRoad {
protected:
  // Ana enters in a window of the option's size (`resIndex` of the size table); M twice
  // shows the big map.
  void ShowTheBigMap(int resIndex, const std::string& size) {
    ASSERT_TRUE(optionfiles::WriteOptionFiles(
        optionfiles::BuildOptionFiles("res_index " + std::to_string(resIndex) + "\n"), Game().string()));
    ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna());
    ASSERT_EQ(WindowSize(client), size);
    FreeTheKeys();
    Output("xdotool mousemove --window " + Window() + " 2 2");
    const Picture before = GrabWindow(client);
    width = before.width, height = before.height;
    const int side = width / 8;
    const auto middle = [&] { return PixelsInWindow(client, width / 2 - side / 2, height / 2 - side / 2, side, side, MapGreen); };
    const auto corner = [&] { return PixelsInWindow(client, width - side, height / 10, side, side, MapGreen); };
    int map = 0;
    Key("m");
    ASSERT_TRUE(WaitFor([&] { return (map = corner()) > side * side / 3; }, 30s)) << map;
    Shoot("small-map-" + size);
    Key("m");
    ASSERT_TRUE(WaitFor([&] { return (map = middle()) > side * side / 2; }, 30s)) << map;
  }
  // The dark plates in the window's top half, clear of its left and right fifths: the
  // title's and the frame part's, from the left.
  std::vector<Area> TopPlates() const {
    const Picture picture = GrabWindow(client);
    std::vector<Area> plates;
    for (const Area& a : AreasOf(picture, MapTitlePlate, 60))
      if (a.bottom < height / 2 && a.left > width / 5 && a.right < width * 4 / 5 && a.Width() < width / 4) plates.push_back(a);
    return plates;
  }
  void ExpectTitleAndFrame(const std::string& shot) {
    std::vector<Area> plates;
    const bool framed = WaitFor([&] { return (plates = TopPlates()).size() == 2; }, 30s);
    Shoot(shot);
    ASSERT_TRUE(framed) << plates.size() << " plates";
    const Area &title = plates[0], &part = plates[1];
    EXPECT_NEAR(title.top, part.top, 2) << "the title and the frame part head the map's box together";
    EXPECT_LT(title.right, width / 2) << "the title stands at the box's left";
    EXPECT_GT(part.left, width / 2) << "the frame part at its right";
    // The box is centred: as far from the window's middle on the left (less the title's
    // indent) as on the right.
    EXPECT_NEAR(width / 2 - title.left, part.right - width / 2, width / 40);
    const Picture picture = GrabWindow(client);
    EXPECT_GT(CountIn(picture, title.left, title.top, title.Width(), title.bottom - title.top + 1, MapTitleGold), 20)
        << "the title's letters";
  }
  int width = 0, height = 0;
};

TEST_F(BigMapRoad, TheBigMapShowsItsTitleAndFrameAt1024x768) {
  ASSERT_NO_FATAL_FAILURE(ShowTheBigMap(3, "1024x768"));
  ExpectTitleAndFrame("big-map-1024x768");
}

TEST_F(BigMapRoad, TheBigMapShowsItsTitleAndFrameAt800x600) {
  ASSERT_NO_FATAL_FAILURE(ShowTheBigMap(2, "800x600"));
  ExpectTitleAndFrame("big-map-800x600");
}

}  // namespace
