// The attack-speed tuning file and the attack speed: the reader's rules and ranges (with
// the non-finite scale and the saturating integers), the speed formula and the interval.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <string>

#include "TempFolder.h"
#include "game/field/combat/CombatTune.h"

namespace {

// One reader case: text is the whole file content, and the fields after it are the tune expected
// once that text has been applied to kStart. The rows fill them by position, so their order must
// match the table.
struct TuneCase {
  const char* name;
  std::string text;
  float scale;
  int32_t minimum, maximum, reloadMs, chase, mobsOnly;
};

// Starting values other than the defaults show that a key the file lacks keeps its value.
constexpr CombatTune kStart{1.5f, 30, 0, 7000, 9, 0};

// A maximum of 0 means no upper bound, which is why kStart's 0 stays below its minimum of 30,
// while a maximum of 10 under a minimum of 20 is raised to 20. In the long-line case the 255 '#'
// characters form one comment piece, so the tail still sets the scale to 4.
TEST(CombatTune, TheReaderAppliesItsRulesAndRanges) {
  const TuneCase cases[] = {
      {"empty file", "", 1.5f, 30, 0, 7000, 9, 0},
      {"lower-case key, blanks round '='", "  aspdscale =  2 \r\n", 2.0f, 30, 0, 7000, 9, 0},
      {"comments and lines without '='", "# AspdScale=3\n;AspdScale=3\nAspdScale 3\n", 1.5f, 30, 0, 7000, 9, 0},
      {"empty value keeps", "AspdScale=\nAspdMinPercent=\n", 1.5f, 30, 0, 7000, 9, 0},
      {"later line wins", "AspdScale=0.5\nAspdScale=0.75\n", 0.75f, 30, 0, 7000, 9, 0},
      {"scale clamped", "AspdScale=9\n", 5.0f, 30, 0, 7000, 9, 0},
      {"not a number reads as 0", "AspdScale=fast\n", 0.05f, 30, 0, 7000, 9, 0},
      {"nan counts as 0", "AspdScale=nan\n", 0.05f, 30, 0, 7000, 9, 0},
      {"inf counts as 0", "AspdScale=inf\n", 0.05f, 30, 0, 7000, 9, 0},
      {"maximum below minimum raised", "AspdMinPercent=20\nAspdMaxPercent=10\n", 1.5f, 20, 20, 7000, 9, 0},
      {"negative maximum means none", "AspdMaxPercent=-5\n", 1.5f, 30, 0, 7000, 9, 0},
      {"minimum at least 1", "AspdMinPercent=-4\n", 1.5f, 1, 0, 7000, 9, 0},
      {"reload of 0 keeps", "ReloadSeconds=0\n", 1.5f, 30, 0, 7000, 9, 0},
      {"reload in ms", "ReloadSeconds=5\n", 1.5f, 30, 0, 5000, 9, 0},
      {"huge reload saturates", "ReloadSeconds=99999999999\n", 1.5f, 30, 0, INT32_MAX, 9, 0},
      {"huge integer saturates", "AspdMinPercent=99999999999\n", 1.5f, INT32_MAX, 0, 7000, 9, 0},
      {"chase range clamped", "MacroChaseRange=50\n", 1.5f, 30, 0, 7000, 20, 0},
      {"chase range at least 1", "MacroChaseRange=0\n", 1.5f, 30, 0, 7000, 1, 0},
      {"mobs only any non-zero", "MacroMobsOnly=7\n", 1.5f, 30, 0, 7000, 9, 1},
      {"unknown keys ignored", "Speed=3\n", 1.5f, 30, 0, 7000, 9, 0},
      // A line longer than 255 characters is read in pieces: the tail is a line of its own.
      {"long line split", std::string(255, '#') + "AspdScale=4\n", 4.0f, 30, 0, 7000, 9, 0},
  };
  for (const TuneCase& c : cases) {
    // Each case starts again from kStart, so no row depends on the one before it.
    const CombatTune t = ParseCombatTune(c.text, kStart);
    EXPECT_FLOAT_EQ(t.AspdScale, c.scale) << c.name;
    EXPECT_EQ(t.AspdMinPercent, c.minimum) << c.name;
    EXPECT_EQ(t.AspdMaxPercent, c.maximum) << c.name;
    // The parsed ReloadSeconds holds milliseconds despite its name: 5 in the file becomes 5000.
    EXPECT_EQ(t.ReloadSeconds, c.reloadMs) << c.name;
    EXPECT_EQ(t.MacroChaseRange, c.chase) << c.name;
    EXPECT_EQ(t.MacroMobsOnly, c.mobsOnly) << c.name;
  }
}

TEST(CombatTune, TheFileIsReadFromTheGameFolderAndAMissingOneChangesNothing) {
  testsupport::TempFolder folder;
  // These globals outlive a single test, so both are reset before the first load.
  g_CombatTune = CombatTune{};
  g_CombatTuneLoaded = 0;
  LoadCombatTune();
  // The flag records that a load was tried, not that a file was found: it is 1 although nothing
  // has been written yet.
  EXPECT_EQ(g_CombatTuneLoaded, 1);
  EXPECT_FLOAT_EQ(g_CombatTune.AspdScale, 1.0f);
  folder.Write("combat_tune.ini", "AspdScale=2\nMacroChaseRange=4\n");
  // The flag is already 1 here, so this also checks that a second call reads the file again.
  LoadCombatTune();
  EXPECT_FLOAT_EQ(g_CombatTune.AspdScale, 2.0f);
  EXPECT_EQ(g_CombatTune.MacroChaseRange, 4);
  std::filesystem::remove(folder.Path() / "combat_tune.ini");
  LoadCombatTune();
  EXPECT_FLOAT_EQ(g_CombatTune.AspdScale, 2.0f) << "a deleted file leaves the last values";
  // Puts the defaults back so that a scale of 2 does not leak into later tests in the same
  // process.
  g_CombatTune = CombatTune{};
}

// One speed case. Inputs a row does not name keep their defaults, and the interval is 100000 /
// speed with the fraction dropped, so 75 gives 1333.
struct SpeedCase {
  const char* name;
  AttackSpeedInputs in;
  CombatTune tune;
  int32_t speed;
  uint32_t interval;
};

// The speed starts from 100, and the scale applies to the sum: (100 + 50) * 0.5 = 75. A level
// value of -9 adds -9 / 5 = -1, giving 99.
TEST(CombatTune, TheAttackSpeedAndItsInterval) {
  const CombatTune plain;
  CombatTune half;
  half.AspdScale = 0.5f;
  // Equipment of 100 brings the speed to 200, which this bound cuts to 120.
  CombatTune capped;
  capped.AspdMaxPercent = 120;
  // Yields (100 + 200000) * 5 = 1000500, where 100000 / speed truncates to 0 and the interval must
  // still be 1.
  CombatTune wide;
  wide.AspdScale = 5.0f;
  const SpeedCase cases[] = {
      {"classless, unequipped, no affects", {}, plain, 100, 1000},
      {"raw 150 at scale 0.5", {.equipmentBonus = 50}, half, 75, 1333},
      {"negative equipment counts as 0", {.equipmentBonus = -80}, plain, 100, 1000},
      {"level value / 5 toward zero", {.levelValue = -9}, plain, 99, 1010},
      {"class 26 with its skill", {.classCode = 26, .learnedSkills = 0x20000}, plain, 120, 833},
      {"class 26 with a look word", {.classCode = 26, .firstLookWord = 5, .learnedSkills = 0x20000}, plain, 100, 1000},
      {"class 33 with its skill", {.classCode = 33, .learnedSkills = 0x200000}, plain, 140, 714},
      {"class 40", {.classCode = 40}, plain, 120, 833},
      {"class 63", {.classCode = 63}, plain, 130, 769},
      {"attack slow", {.attackSlow = true}, plain, 70, 1428},
      {"speed penalty", {.attribute2 = 55, .speedPenalty = true}, plain, 85, 1176},
      {"raised to 20 before scaling", {.levelValue = -200, .attackSlow = true, .attackPenalty = true}, half, 20, 5000},
      {"upper bound", {.equipmentBonus = 100}, capped, 120, 833},
      {"a huge speed keeps an interval of 1", {.equipmentBonus = 200000}, wide, 1000500, 1},
  };
  for (const SpeedCase& c : cases) {
    const int32_t speed = ComputeAttackSpeed(c.in, c.tune);
    EXPECT_EQ(speed, c.speed) << c.name;
    // A first argument of 0 stands for no interval from the server, so the speed decides.
    EXPECT_EQ(AttackIntervalFor(0, speed), c.interval) << c.name;
  }
  // Speed 100 alone would give 1000, so 640 can only come from the first argument.
  EXPECT_EQ(AttackIntervalFor(640, 100), 640u) << "the server's interval wins";
}

}  // namespace
