// The status display on a set-up field scene: the experience tables, the experience bar's
// quarters and segments, the level clamps (a negative level included), the attribute caps,
// the class from the face, the portrait frame of an unknown class, the two flags, the
// skill window's icons (kept while unchanged), the skill bars, the toggle skills and the
// selected slot's skill value.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>

#include "Found.h"
#include "../FieldPacketsFixture.h"
#include "game/core/data/ExperienceTables.h"
#include "game/core/data/GameTables.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"
#include "game/ui/UIContext.h"

namespace {

// Tables are read by index with the level clamped at both ends: -3 gives the first entry, 0, and
// 900 gives entry 402, 4290000000.
TEST(ExperienceTables, TheKnownEntriesStandAndTheFillRisesEveryLevel) {
  const int64_t start[] = {0, 500, 1124, 1826, 2610, 3480, 4440, 5494, 6646, 7900, 9260, 10893};
  for (int level = 0; level < 12; ++level) EXPECT_EQ(NormalExperienceAt(level), start[level]) << level;
  EXPECT_EQ(NormalExperienceAt(399), 4000000000LL);
  EXPECT_EQ(NormalExperienceAt(400), 4100000000LL);
  EXPECT_EQ(NormalExperienceAt(401), 4200000000LL);
  EXPECT_EQ(NormalExperienceAt(402), 4290000000LL);
  // The rise has to be strict, since two equal neighbours would give a level a span of zero, and
  // the experience bar splits that span into quarters.
  for (int level = 1; level < kNormalExperienceLevels; ++level)
    EXPECT_GT(NormalExperienceAt(level), NormalExperienceAt(level - 1)) << level;
  EXPECT_EQ(NormalExperienceAt(-3), 0) << "below the table reads its first entry";
  EXPECT_EQ(NormalExperienceAt(900), 4290000000LL);

  // The second tier's table ends two entries earlier: level 401 already repeats the 8200000000 of
  // level 400, and a negative level reads 0.
  const struct { int level; int64_t experience; } tierTwo[] = {
      {0, 0}, {1, 20000000}, {198, 3960000000LL}, {199, 4000000000LL}, {398, 7980000000LL},
      {399, 8000000000LL}, {400, 8200000000LL}, {401, 8200000000LL}, {-1, 0}};
  for (const auto& t : tierTwo) EXPECT_EQ(TierTwoExperienceAt(t.level), t.experience) << t.level;
}

class StatusDisplay : public FieldPackets {
protected:
  void SetUp() override {
    // A failed assertion here keeps the test body from running, so the tests can use the scene and
    // its player without checking them again.
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->Player, nullptr);
    // The rate text is formatted with this entry of the global string table, where "%%" prints a
    // single percent sign. TearDown empties it again because the table outlives the test.
    std::strcpy(g_StrDef[304], "%d %d%%");
  }
  void TearDown() override { g_StrDef[304][0] = '\0'; }
  CharacterRecord& Record() { return objects->OwnCharacter; }
  // A missing control yields "(none)", so a comparison with the expected text fails with a
  // readable message rather than on a null pointer.
  std::string Text(uint32_t id) {
    auto* text = scene->As<SText>(id);
    return text != nullptr ? text->GetText() : "(none)";
  }
  int32_t Marker(int i) { return scene->As<SPanel>(65637 + i)->sprite.setEntry; }
  SProgressBar* Segment(int i) { return testsupport::Found(scene->As<SProgressBar>(65655 + i)); }
  SGridControlItem* IconOf(uint32_t grid, int column = 0, int row = 0) {
    auto* g = scene->As<SGridControl>(grid);
    return g != nullptr ? g->GetItemByOrigin(column, row) : nullptr;
  }
  // An empty cell and a missing grid both read as 0. The icon numbers expected in these tests
  // start above 5000, so 0 can stand for "no icon".
  int32_t IconNumber(uint32_t grid, int column = 0, int row = 0) {
    SGridControlItem* item = IconOf(grid, column, row);
    return item != nullptr ? item->GetItemData()->ItemIndex : 0;
  }
};

// A marker lights for each whole quarter of the level's span, and the rest fills segments of a
// tenth of a quarter. At 3480 + 239 no quarter is full and the first segment is at its 24. At
// level 450 the span is 4200000000 to 4290000000, a quarter 22500000: 50000000 gained lights two
// markers, and the 5000000 left fills the first segment, 2250000. At level -5 the quarter is 125,
// so 100 gives a first segment of 12, rounded down.
TEST_F(StatusDisplay, TheExperienceBarShowsQuartersAndTenthsOfTheLevel) {
  struct Case {
    const char* what;
    int16_t level;
    uint64_t experience;
    int lit;              // quarter markers lit
    int32_t firstSegment;  // value of the first segment bar
    std::string next;      // the next level's threshold text
  };
  // Level 5 spans 3480..4440: 960, a quarter 240, a tenth 24.
  const Case cases[] = {
      {"level 0 without experience", 0, 0, 0, 0, "500"},
      {"three quarters of level 5", 5, 3480 + 720, 3, 0, "4440"},
      {"just under a quarter", 5, 3480 + 239, 0, 24, "4440"},
      {"above level 401 the last two entries", 450, 4250000000ULL, 2, 2250000, "4290000000"},
      {"a negative level reads level 0", -5, 100, 0, 12, "500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Record().Status.Level = c.level;
    Record().Experience = c.experience;
    scene->RefreshStatusDisplay(0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Marker(i), i < c.lit ? 1 : 0) << "marker " << i;
    EXPECT_EQ(Segment(0)->GetValue(), c.firstSegment);
    EXPECT_EQ(Text(65711), c.next);
    // Only the table lookup is clamped; this text takes the level as it stands, so 450 shows "451"
    // and -5 shows "-4".
    EXPECT_EQ(Text(65713), std::to_string(c.level + 1));
  }
}

TEST_F(StatusDisplay, TheSecondTierTableClampsAt399) {
  Record().Equipment[0].Effects[1].Value = 1;
  Record().LearnedSkills = 1u << 30;
  // The normal table would give 4290000000 for level 420, so 8200000000 below shows that the other
  // table was read, at entry 400, the one after the clamped level 399.
  Record().Status.Level = 420;
  scene->RefreshStatusDisplay(0);
  EXPECT_EQ(Text(65711), "8200000000");
  // A row is the value padded to three places, a slash, then the cap, so the cap starts at index
  // 4.
  EXPECT_EQ(Text(65753).substr(4), "200") << "the second tier's cap";
}

// The plain caps fit (level + 1) * 3 / 2 rounded down and cut at 200: level 10 gives 16, level 99
// gives 150, and level 133 would give 201 but shows 200. A skill lifts the cap of a single row and
// leaves the other three.
TEST_F(StatusDisplay, AttributeCapsFollowTheLevelAndTheSkills) {
  struct Case {
    int16_t level;
    uint8_t characterClass;
    uint32_t learned;
    uint32_t special;
    const char* rows[4];
  };
  Record().Status.Attributes[0] = 7;
  const Case cases[] = {
      {99, 0, 0, 0, {"  7/150", "  0/150", "  0/150", "  0/150"}},
      {133, 0, 0, 0, {"  7/200", "  0/200", "  0/200", "  0/200"}},
      {10, 1, 1u << 7, 0, {"  7/ 16", "  0/255", "  0/ 16", "  0/ 16"}},  // skill 31 of class 1
      {10, 0, 0, 1u << 5, {"  7/280", "  0/ 16", "  0/ 16", "  0/ 16"}},  // skill 205
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Record().Status.Level = c.level;
    Record().Class = c.characterClass;
    // The refresh derives the class from the face, so the face has to agree with the class set
    // above: 11 for class 1, 1 for class 0.
    Record().Equipment[0].ItemIndex = static_cast<int16_t>(c.characterClass * 10 + 1);
    Record().LearnedSkills = c.learned, Record().SkillFlags2 = c.special;
    scene->RefreshStatusDisplay(0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Text(65753 + 3 * i), c.rows[i]) << "row " << i;
  }
}

// The class is not simply the face's tens digit: 32 gives class 2 and 26 gives class 0. Faces 45
// and -4 leave the class in the record as it was.
TEST_F(StatusDisplay, TheFaceDecidesTheClassAndAnUnknownClassKeepsThePortrait) {
  struct Case {
    int16_t face;
    uint8_t before, after;
    const char* label;
  };
  const Case cases[] = {
      {32, 0, 2, nullptr}, {17, 3, 1, nullptr}, {26, 0, 0, nullptr}, {0, 3, 0, nullptr},
      {45, 5, 5, "Monster"}, {-4, 1, 1, nullptr},  // a damaged face changes nothing
  };
  auto* portrait = scene->As<SPanel>(69636);
  ASSERT_NE(portrait, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    Record().Equipment[0].ItemIndex = c.face;
    Record().Class = c.before;
    // 77 is no multiple of three, so it cannot be mistaken for a frame the refresh has written.
    portrait->sprite.setEntry = 77;
    scene->RefreshStatusDisplay(0);
    EXPECT_EQ(Record().Class, c.after);
    if (c.label != nullptr) {
      EXPECT_EQ(Text(65707), c.label);
    }
    // The frame is the table kind plus three per class, for the four classes only.
    EXPECT_EQ(portrait->sprite.setEntry, c.before < 4 ? c.before * 3 : 77);
  }
}

TEST_F(StatusDisplay, HitPointsAreClampedAndTheFlagsStopEarly) {
  Record().Status.MaxHp = 50, Record().Status.Hp = 80;
  Record().Gold = 1234;
  Record().Experience = 42;
  Record().Status.Level = 0;
  scene->RefreshStatusDisplay(0x10);
  EXPECT_EQ(Record().Status.Hp, 50) << "the clamp is written into the record";
  EXPECT_EQ(Text(65729), "50");
  EXPECT_NE(Text(65710), "42") << "0x10 stops after the name";
  scene->RefreshStatusDisplay(0);
  EXPECT_EQ(Text(65710), "42");
  // Gold is right-aligned in ten places.
  EXPECT_EQ(Text(65564), "      1234");
  EXPECT_EQ(scene->statusGold, 1234);

  // Flag 1 leaves the skill window's icons.
  Record().Equipment[0].ItemIndex = 1;
  Record().LearnedSkills = 1u << 2;
  scene->RefreshStatusDisplay(1);
  EXPECT_EQ(IconNumber(3002), 0);
  // The same record without the flag does give the icon, so its absence just before came from flag
  // 1 and not from the skill bits.
  scene->RefreshStatusDisplay(0);
  EXPECT_EQ(IconNumber(3002), 5002);
}

// The percentage is the rate over the level's span: 400 of 500 is 80 and turns red, 395 is 79 and
// stays white. A rate of 1 is only 0.2 percent but shows as 1%, so it does not read as no gain.
TEST_F(StatusDisplay, TheRateTextTurnsRedAboveSeventyNinePercent) {
  Record().Status.Level = 0;  // a span of 500
  for (const auto& [rate, text, colour] : {std::tuple{400, "0 80%", 0xFFFF0000u}, std::tuple{395, "0 79%", 0xFFFFFFFFu},
                                           std::tuple{0, "0 0%", 0xFFFFFFFFu}, std::tuple{1, "0 1%", 0xFFFFFFFFu}}) {
    objects->ExperienceRate = rate;
    scene->RefreshStatusDisplay(0);
    EXPECT_EQ(Text(65767), text) << rate;
    EXPECT_EQ(testsupport::Found(scene->As<SText>(65767))->TextColor(), colour) << rate;
  }
  objects->ExperienceRate = 0;
}

// Class skills take bits 0 to 23, in grid 3000 + bit with icon 5000 + 24 * class + bit. Bits 24 to
// 31 continue as skills 96 to 103 in grid 65598, six to a row, so 103 is at column 1, row 1.
// Special skills take grid 3024 + bit with icon 5400 + 12 * class + bit. Skill 104, bit 12 of the
// second flags, follows 103 but bears icon 5105.
TEST_F(StatusDisplay, SkillIconsAreRebuiltOnlyWhenTheyChange) {
  Record().Equipment[0].ItemIndex = 21;  // class 2
  Record().LearnedSkills = (1u << 0) | (1u << 24) | (1u << 31);
  Record().SkillFlags2 = (1u << 1) | (1u << 12);
  scene->RefreshStatusDisplay(0);
  EXPECT_EQ(IconNumber(3000), 5048);
  EXPECT_EQ(IconNumber(3025), 5425);
  EXPECT_EQ(IconNumber(65598, 0, 0), 5096);
  EXPECT_EQ(IconNumber(65598, 1, 1), 5103);
  EXPECT_EQ(IconNumber(65598, 2, 1), 5105);
  // The pointer is compared because a rebuilt icon would bear the same number and pass a check on
  // that alone.
  SGridControlItem* kept = IconOf(3000);
  scene->RefreshStatusDisplay(0);
  EXPECT_EQ(IconOf(3000), kept) << "an unchanged icon keeps its control";
  Record().LearnedSkills = 1u << 1;
  scene->RefreshStatusDisplay(0);
  EXPECT_EQ(IconNumber(3000), 0);
  EXPECT_EQ(IconNumber(3001), 5049);
  EXPECT_EQ(IconNumber(65598, 1, 1), 0) << "an icon no longer learned goes";

  // The third class's first special skill waits for skill 104.
  Record().Equipment[0].ItemIndex = 31;
  Record().SkillFlags2 = 1u << 0;
  scene->RefreshStatusDisplay(0);
  EXPECT_EQ(IconNumber(3024), 0);
  // Bit 12 is skill 104; with it the icon held back above appears, numbered 5400 + 12 * 3 + 0.
  Record().SkillFlags2 = (1u << 0) | (1u << 12);
  scene->RefreshStatusDisplay(0);
  EXPECT_EQ(IconNumber(3024), 5436);
}

TEST_F(StatusDisplay, TheSkillBarsShowLearnedSlotsAndLightTheToggleSkills) {
  // The bars are built before the first refresh, so the class is set directly; face 1 keeps it at
  // 0 when the refresh runs later.
  Record().Class = 0;
  Record().Equipment[0].ItemIndex = 1;
  Record().LearnedSkills = (1u << 5) | (1u << 31);
  Record().SkillFlags2 = 1u << 12;
  std::memset(objects->SkillBar, 255, sizeof objects->SkillBar);
  objects->SkillBar[0] = 5, objects->SkillBar[1] = 170, objects->SkillBar[2] = 103;
  // Each bar shows ten slots, so slot 11 is column 1 of the second bar, grid 65645.
  objects->SkillBar[11] = 104, objects->SkillBar[3] = 6;  // 6 is not learned
  objects->SelectedSkillBarSlot = 0;
  scene->RebuildSkillBar();
  SGridControl* bar = scene->skillBarGrids[0];
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(IconNumber(65644, 0), 5005);
  EXPECT_EQ(IconNumber(65644, 1), 0) << "byte 170 shows no icon";
  EXPECT_EQ(IconNumber(65644, 2), 5103);
  EXPECT_EQ(IconNumber(65644, 3), 0);
  EXPECT_EQ(IconNumber(65645, 1), 5105);
  EXPECT_EQ(IconOf(65644, 0)->sprite.textureIndex, 200) << "the selected slot";
  EXPECT_EQ(IconOf(65644, 2)->sprite.textureIndex, 199);
  // Affect 57 running lights skill 103 on the bar and in the skill window.
  scene->RefreshStatusDisplay(0);
  // The refresh above comes first because it makes the skill window's icon that is checked below.
  // An affect row holds its kind in byte 0 and its remaining time as 32 bits from byte 4.
  scene->Player->AffectDetails[4][0] = 57;
  WriteU32(scene->Player->AffectDetails[4] + 4, 30);
  scene->RefreshToggleSkillIcons();
  // Slot 0 is the selected one, so here texture 200 can only come from the running affect.
  EXPECT_EQ(IconOf(65644, 2)->sprite.textureIndex, 200);
  EXPECT_EQ(IconOf(65598, 1, 1)->sprite.textureIndex, 200);
  EXPECT_EQ(IconOf(65645, 1)->sprite.textureIndex, 199) << "skill 104's affect is not running";
  WriteU32(scene->Player->AffectDetails[4] + 4, 0);
  scene->RefreshToggleSkillIcons();
  EXPECT_EQ(IconOf(65644, 2)->sprite.textureIndex, 199) << "an affect without time is over";
}

TEST_F(StatusDisplay, TheSkillValueReadsTheSelectedSlotAsTheBarDoes) {
  // Skills of kind 11 are worth their base value; a negative one is a cost.
  const int rows[] = {110, 205, 225};
  // The skill table is global, so the three rows are saved here and put back at the end.
  SkillDataEntry saved[3];
  for (int i = 0; i < 3; ++i) saved[i] = g_SkillData[static_cast<size_t>(rows[i])];
  // A slot byte of this range names skill byte + 95, so 110 means row 205. Row 110 holds 99 to
  // expose a lookup that takes the byte itself as the row.
  const int base[] = {99, -37, 12};
  for (int i = 0; i < 3; ++i) {
    g_SkillData[static_cast<size_t>(rows[i])] = SkillDataEntry{};
    g_SkillData[static_cast<size_t>(rows[i])].Kind = 11;
    g_SkillData[static_cast<size_t>(rows[i])].BaseValue = base[i];
  }
  Record().Class = 0;
  Record().Equipment[0].ItemIndex = 1;
  std::memset(objects->SkillBar, 255, sizeof objects->SkillBar);
  objects->SelectedSkillBarSlot = 4;
  const struct {
    uint8_t byte;
    const char* text;
    uint32_t colour;
  } cases[] = {{110, "37", 0xFFAAFFAA}, {130, "12", 0xFFBBBBFF}, {170, "0", 0xFFBBBBFF},
               {255, "0", 0xFFBBBBFF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.byte});
    objects->SkillBar[4] = objects->SkillBar[14] = c.byte;  // whichever bar is shown
    scene->RefreshStatusDisplay(0);
    EXPECT_EQ(Text(65735), c.text) << "byte 110 is skill 205, 130 is skill 225";
    SText* value = testsupport::Found(scene->As<SText>(65735));
    // The cost -37 shows without its sign, and only the colour tells it from a gain.
    EXPECT_EQ(value->TextColor(), ApplyBrightness(c.colour));
    // The placeholder makes sure that the text checked next was written by the slot key and not
    // left over from the refresh. Key '5' selects slot 4, as slots count from 0.
    value->SetText("-");
    scene->SelectSkillBarSlot('5');
    EXPECT_EQ(Text(65735), c.text) << "the slot key shows what the refresh shows";
  }
  for (int i = 0; i < 3; ++i) g_SkillData[static_cast<size_t>(rows[i])] = saved[i];
}

}  // namespace
