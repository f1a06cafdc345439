// The big map in the running client against the game-server peer, at two window sizes: M
// twice turns the corner map into the big one in the middle of the screen, and the big
// map's box, centred, carries its title, "Mapa" on a dark plate at its top left, alone: no
// empty plate stands at its top right, where the client shows its zoom-out part.
#include <string>
#include <vector>

#include "CharacterRoad.h"
#include "ClientProcess.h"
#include "OptionListing.h"
#include "WindowPicture.h"

namespace {

using namespace roadtest;

// The plate of the map's title, and the title's gold letters on it.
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
  // The dark plates in the window's top half, clear of its left and right fifths.
  std::vector<Area> TopPlates() const {
    const Picture picture = GrabWindow(client);
    std::vector<Area> plates;
    for (const Area& a : AreasOf(picture, MapTitlePlate, 60))
      if (a.bottom < height / 2 && a.left > width / 5 && a.right < width * 4 / 5 && a.Width() < width / 4) plates.push_back(a);
    return plates;
  }
  void ExpectTheTitleAlone(const std::string& shot) {
    std::vector<Area> plates;
    const bool titled = WaitFor([&] { return !(plates = TopPlates()).empty(); }, 30s);
    Shoot(shot);
    ASSERT_TRUE(titled) << "no title";
    ASSERT_EQ(plates.size(), 1u) << "a plate beside the title, from " << plates.back().left << " to " << plates.back().right;
    const Area& title = plates[0];
    // The box (482.5 units, at the interface's scale) is centred; the title stands 10 units
    // in from its left edge.
    const RoadWindow window{"", width, height};
    EXPECT_NEAR(width / 2 - title.left, window.Scaled(231.25), 3) << "the title at the centred box's left";
    const Picture picture = GrabWindow(client);
    EXPECT_GT(CountIn(picture, title.left, title.top, title.Width(), title.bottom - title.top + 1, MapTitleGold), 20)
        << "the title's letters";
  }
  int width = 0, height = 0;
};

TEST_F(BigMapRoad, TheBigMapShowsItsTitleAloneAt1024x768) {
  ASSERT_NO_FATAL_FAILURE(ShowTheBigMap(3, "1024x768"));
  ExpectTheTitleAlone("big-map-1024x768");
}

TEST_F(BigMapRoad, TheBigMapShowsItsTitleAloneAt800x600) {
  ASSERT_NO_FATAL_FAILURE(ShowTheBigMap(2, "800x600"));
  ExpectTheTitleAlone("big-map-800x600");
}

}  // namespace
