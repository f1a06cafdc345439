// Misses and heals the server reports in the running client under Xvfb: beside Ana the
// golem misses her and she misses it, each "miss" rising over the one missed, and Bia's
// healing skill on Ana shows its amount in the heal's green; the client asks for no one
// (all are in view). The pictures are the client's own screenshots.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "CharacterRoad.h"
#include "TableWriters.h"

namespace {

using namespace roadtest;

constexpr int kHealSkill = 30;

// The heal amount's green, as the heal glyphs show it.
bool HealGreen(int64_t c) {
  const int64_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return g > 0x78 && g > r + 0x30 && g > b + 0x30;
}

class FieldTexts : public CharacterRoad {
protected:
  // Ana beside the golem, with Bia announced on her other side; skill 30 is a direct heal
  // in the folder's skill table.
  void EnterWithHealer() {
    std::map<int, tables::SkillWords> skills;
    skills[kHealSkill] = {{1, 1}, {5, 6}};  // target kind 1 (one target), effect kind 6 (heal)
    const std::vector<uint8_t> table = tables::WriteSkillData(skills);
    std::ofstream(Game() / "SkillData.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
    ASSERT_NO_FATAL_FAILURE(EnterBesideTheGolem("equip 6 211\n", ""));
    Send("send create-human bia.character id=500 tile 2047 2050\n");
    // The first screenshot; the camera may still swing in, which Shows() allows for.
    ASSERT_TRUE(WaitFor([&] { return Capture().width > 0; }, 60s)) << Log();
  }
  void Send(const std::string& lines) {
    RunScript(lines);
    ASSERT_TRUE(ScriptDone()) << Log();
    ASSERT_TRUE(result.ok) << Failures() << Log();
  }
  // The client's next screenshot, kept as `name`.png when LOGIN_SCREENSHOT_DIR asks for
  // pictures.
  Picture Capture(const std::string& name = "") const {
    std::string path;
    Picture picture = ClientScreenshot(client, Game(), &path);
    const char* dir = std::getenv("LOGIN_SCREENSHOT_DIR");
    if (dir != nullptr && !name.empty() && !path.empty())
      Output("convert '" + path + "' '" + std::string(dir) + "/" + name + ".png'");
    return picture;
  }
  // Sends the record until a screenshot shows its text (it rises for about a second). The
  // bar is the fewest text pixels seen so far: the first picture may still hold the text of
  // the record before, and a bar set by it would hide this record's text.
  template <class Matches>
  bool Shows(const std::string& record, Matches matches, const std::string& name) {
    int fewest = FloatingTextPixels(Capture(), matches);
    for (int round = 0; round < 6; ++round) {
      Send(record);
      for (int shot = 0; shot < 3; ++shot) {
        const int pixels = FloatingTextPixels(Capture(name), matches);
        if (pixels > fewest + 40) return true;
        fewest = std::min(fewest, pixels);
      }
    }
    return false;
  }
};

TEST_F(FieldTexts, MissesRiseOverTheMissedAndAHealShowsItsAmount) {
  ASSERT_NO_FATAL_FAILURE(EnterWithHealer());
  EXPECT_TRUE(Shows("send attack 0x39D 1500 77:-3\n", PureWhite, "miss-on-ana")) << Log();
  EXPECT_TRUE(Shows("send attack 0x39D 77 1500:-4\n", PureWhite, "miss-on-golem")) << Log();
  EXPECT_TRUE(Shows("send attack 0x39D 500 skill=" + std::to_string(kHealSkill) + " 77:-40\n", HealGreen, "heal")) << Log();
  Send("expect-none 0x369 1500\n");
}

}  // namespace
