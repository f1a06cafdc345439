// The status frame, the character and skill windows of the demo's knight as the player reads
// them in the running client under Xvfb: the frame's box shows the knight's portrait with her
// label over it, the character window (C) stands whole over the chat with her sword and
// shield in their cells, and the skill window (S) shows the knight's three skill trees side
// by side, each titled, each learned skill in its own tree's box, the places of the others as
// empty slots.
#include <algorithm>
#include <fstream>

#include "CharacterRoad.h"
#include "WindowPicture.h"

namespace {

using namespace roadtest;

// The knight as the demo's peer describes her: figures, attributes and the three skills of
// her bar (26 in the first tree, 33 in the second, 45 in the third).
constexpr const char* kKnight =
    "name \"Ana\"\nclass 1\nlevel 42\nexperience 2210000\nequip 0 11\nequip 1 100\nequip 2 101\n"
    "equip 6 211\nequip 7 212\nhp 310 400\nmp 90 120\nvalue4 96\nvalue8 85\nfigures 52 18 34\nsize 40\n"
    "attributes 64 48 40 36\npoints 4 0 3\ncritical 6\nresist 10 8 12 25\nlabel 3 10\nskills 0x200204\n"
    "tile 2048 2050\nown-id 77\nslot-code 2\nsync-mark\n";

// The skill trees' boxes, the empty slots in them, the shield bash's plate and the titles.
bool TreeBox(int64_t c) { return ColourNear(c, 0x1E2029); }
bool EmptySlot(int64_t c) { return ColourNear(c, 0x141820); }
bool ShieldBashPlate(int64_t c) { return ColourNear(c, 0x742713); }
// The sword's steel and the shield's blue as the character window draws their icons.
bool SwordSteel(int64_t c) { return ColourNear(c, 0xFBFBFF); }
bool ShieldBlue(int64_t c) { return ColourNear(c, 0x3A61AE); }
// The helm's steel and the label's letters: near white.
bool Light(int64_t c) { return std::min({c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF}) > 180; }
bool TitleGold(int64_t c) { return (c >> 16 & 0xFF) > 200 && (c >> 8 & 0xFF) > 180 && (c & 0xFF) < 190; }

class StatusWindowsRoad : public CharacterRoad {
protected:
  void SetUp() override {
    CharacterRoad::SetUp();
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(MakeFolder(scenefiles::FolderUse::kDemo));
    std::ofstream(folder.Path() / "ana.character") << kKnight;
  }
  // Presses `key` (again after 10 s without it: a key the field missed) until a window's
  // blue area of at least `least` pixels shows within the top left `width` x `height` of the
  // view (clear of the greeting panel low right of the middle, drawn in the same blue); its
  // largest there.
  Area Open(const char* key, int least, int width, int height) {
    Area window;
    const auto shown = [&] {
      for (const Area& a : AreasOf(ReadWindow(ClientWindow(client), 0, 0, width, height), WindowBlue, least))
        if (a.pixels > window.pixels) window = a;
      return window.pixels > 0;
    };
    for (int press = 0; press < 3 && window.pixels == 0; ++press) {
      Key(key);
      WaitFor(shown, 10s);
    }
    return window;
  }
};

TEST_F(StatusWindowsRoad, ThePortraitShowsUnderItsLabelAndTheCharacterWindowStandsWholeOverTheChat) {
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna(true));
  FreeTheKeys();
  // The portrait's box at the status frame's left (72 x 72 from 8, 8 at this scale): the
  // knight's helm in its upper part, her label "3/10" on the plate across its middle.
  constexpr int kBoxLeft = 8, kBoxSide = 72, kPlateTop = kBoxLeft + kBoxSide * 44 / 100, kPlateHeight = kBoxSide * 22 / 100;
  const Picture frame = GrabWindow(client);
  EXPECT_GT(CountIn(frame, kBoxLeft, kBoxLeft, kBoxSide, kPlateTop - kBoxLeft, Light), 150);
  EXPECT_GT(CountIn(frame, kBoxLeft, kPlateTop, kBoxSide, kPlateHeight, Light), 30);
  // Left of the greeting panel (from x 497): the window's left part, its whole height.
  const Area window = Open("c", 100000, 490, 768);
  ASSERT_GT(window.pixels, 0) << "no character window";
  Shoot("character-window");
  // Its left margin, from above the chat's rows down to its bottom edge, where the chat's
  // panel and list lie: the window's blue all the way (the chat's darker blue where the chat
  // drew over it).
  const Picture picture = GrabWindow(client);
  const int strip = 100;
  const int blue = CountIn(picture, window.left + 2, window.bottom - strip, 6, strip - 2, WindowBlue);
  EXPECT_GE(blue, 6 * (strip - 2) * 9 / 10) << "window " << window.left << "," << window.top << " to " << window.right
                                            << "," << window.bottom;
  // Her hands in their cells of the window (520 units high): the first hand's at (210, 40),
  // the second's at (10, 80), each 32 units square. Items numbered 40 or below never show
  // there, so these cells would stay empty for such a sword and shield.
  const double unit = (window.bottom - window.top + 1) / 520.0;
  const auto cell = [&](int x, int y, bool (*matches)(int64_t)) {
    const auto at = [&](int units) { return static_cast<int>(units * unit); };
    return CountIn(picture, window.left + at(x), window.top + at(y), at(32), at(32), matches);
  };
  EXPECT_GT(cell(210, 40, SwordSteel), 20) << "the sword in the first hand's cell";
  EXPECT_GT(cell(10, 80, ShieldBlue), 80) << "the shield in the second hand's cell";
}

TEST_F(StatusWindowsRoad, TheSkillWindowShowsTheKnightsTreesWithTheirSkills) {
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna(true));
  FreeTheKeys();
  const Area window = Open("s", 10000, 1024, 500);
  ASSERT_GT(window.pixels, 0) << "no skill window";
  Shoot("skill-window");
  const Picture picture = GrabWindow(client);
  // The three tree boxes side by side under the title, left to right.
  std::vector<Area> trees;
  for (const Area& a : AreasOf(picture, TreeBox, 2000))
    if (a.left >= window.left && a.right <= window.right && a.top >= window.top && a.bottom <= window.bottom) trees.push_back(a);
  ASSERT_EQ(trees.size(), 3u) << "tree boxes in the window at " << window.left << "," << window.top;
  std::sort(trees.begin(), trees.end(), [](const Area& a, const Area& b) { return a.left < b.left; });
  for (size_t t = 0; t < trees.size(); ++t) {
    const Area& box = trees[t];
    // Its name in gold at its top, its eight places as slots, the learned skill's covered by
    // its icon.
    EXPECT_GT(CountIn(picture, box.left, box.top, box.Width(), 18, TitleGold), 15) << "tree " << t << " has no name";
    int slots = 0;
    for (const Area& slot : AreasOf(picture, EmptySlot, 700))
      slots += slot.left > box.left && slot.right < box.right && slot.top > box.top && slot.bottom < box.bottom;
    EXPECT_EQ(slots, 7) << "tree " << t;
  }
  // The shield bash, skill 26, is the first tree's.
  EXPECT_GT(CountIn(picture, trees[0].left, trees[0].top, trees[0].Width(), trees[0].bottom - trees[0].top, ShieldBashPlate), 40);
  EXPECT_EQ(CountIn(picture, trees[1].left, trees[1].top, trees[2].right - trees[1].left, trees[1].bottom - trees[1].top,
                    ShieldBashPlate),
            0);
}

}  // namespace
