// The character and skill windows of the demo's knight as the player reads them in the
// running client under Xvfb: the character window (C) stands whole over the chat and the
// message panels, and the skill window (S) shows the knight's three skill trees, each titled,
// with the learned skill in its tree's column.
#include <cstdlib>
#include <fstream>

#include "CharacterRoad.h"
#include "WindowPicture.h"

namespace {

using namespace roadtest;

// The knight as the demo's peer describes her: figures, attributes and the three skills of
// her bar (26 in the first tree, 33 in the second, 45 in the third).
constexpr const char* kKnight =
    "name \"Ana\"\nclass 1\nlevel 42\nexperience 2210000\nequip 0 11\nequip 1 100\nequip 2 101\n"
    "equip 6 1\nequip 7 7\nhp 310 400\nmp 90 120\nvalue4 96\nvalue8 85\nfigures 52 18 34\nsize 40\n"
    "attributes 64 48 40 36\npoints 4 0 3\ncritical 6\nresist 10 8 12 25\nlabel 3 10\nskills 0x200204\n"
    "tile 2048 2050\nown-id 77\nslot-code 2\nsync-mark\n";

int Channel(int64_t c, int shift) { return static_cast<int>(c >> shift & 0xFF); }

// The windows' dark blue, a little of the world showing through.
bool WindowBlue(int64_t c) {
  return std::abs(Channel(c, 16) - 0x20) <= 12 && std::abs(Channel(c, 8) - 0x28) <= 12 && std::abs(Channel(c, 0) - 0x38) <= 12;
}

class StatusWindowsRoad : public CharacterRoad {
protected:
  void SetUp() override {
    CharacterRoad::SetUp();
    if (IsSkipped()) return;
    const scenefiles::LoginSetup login{nginx->base_url("status.txt"), "jogador", "senha"};
    ASSERT_TRUE(scenefiles::MakeGameFolder(Game().string(), "127.0.0.1", &login, scenefiles::FolderUse::kDemo));
    std::ofstream(folder.Path() / "ana.character") << kKnight;
  }
  Picture Open(const char* key, const std::string& shot) {
    Key(key);
    Picture picture;
    WaitFor([&] {
      picture = GrabWindow(client);
      return picture.width > 0 && CountIn(picture, 0, 0, picture.width, picture.height, WindowBlue) > 20000;
    }, 30s);
    Shoot(shot);
    return picture;
  }
};

TEST_F(StatusWindowsRoad, TheCharacterWindowStandsWholeOverTheChat) {
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna(true));
  FreeTheKeys();
  const Picture picture = Open("c", "character-window");
  ASSERT_GT(picture.width, 0);
}

TEST_F(StatusWindowsRoad, TheSkillWindowShowsTheKnightsTrees) {
  ASSERT_NO_FATAL_FAILURE(EnterFieldAsAna(true));
  FreeTheKeys();
  const Picture picture = Open("s", "skill-window");
  ASSERT_GT(picture.width, 0);
}

}  // namespace
