/*
 * Checks the skill rules: which skills the own character has and may use, how far stat points go,
 * what skills cost and yield, and which texts are accepted as names. The learned checks and stat
 * caps read the own character implicitly, through the ObjectManager that the fixture holds, while
 * the value formula gets its record as an argument. Skill properties come from the global
 * g_SkillData, which each fixture test fills as it needs.
 */
#include "game/core/data/SkillRules.h"

#include <gtest/gtest.h>

#include "game/core/data/GameTables.h"
#include "game/core/scene/ObjectManager.h"

namespace {

class SkillRulesTest : public ::testing::Test {
protected:
  // The skill table is shared by all tests of the process, so entries of an earlier test would
  // otherwise count here.
  void SetUp() override { g_SkillData.fill({}); }
  CharacterRecord& Own() { return objects.OwnCharacter; }

  ObjectManager objects;  // holds the own record the rules read
};

// Skills below 96 come in blocks of 24 per class: 53 = 2 * 24 + 5. The learned check looks at the
// bit alone, so skill 5 counts as learned for class 2 but is not usable. Skills from 200 come in
// blocks of 12, and there the class matters for learning too: 201 fails although bit 1 is set.
TEST_F(SkillRulesTest, LearnedAndUsableSkills) {
  Own().Class = 2;
  Own().LearnedSkills = (1u << 5) | (1u << 24) | (1u << 31);
  Own().SkillFlags2 = (1u << 1) | (1u << 12);
  struct Case {
    int skill;
    bool learned, usable;
  };
  for (const Case& c : std::vector<Case>{
           {5, true, false},     // class 0 skill, bit 5
           {53, true, true},     // class 2 skill 53 = bit 5
           {96, true, true},     // bit 24
           {103, true, true},    // bit 31
           {104, true, true},    // second mask bit 12
           {130, true, true},    // tested as 225: class 2, second mask bit 1
           {201, false, false},  // class 0 extra skill
           {153, false, false},
           {-1, false, false},
       }) {
    EXPECT_EQ(IsSkillLearned(c.skill), c.learned) << c.skill;
    EXPECT_EQ(CanUseSkill(c.skill), c.usable) << c.skill;
  }
}

// Has its own suite name because it must run without the fixture, whose ObjectManager would supply
// a record.
TEST(SkillRulesWithoutPlayer, NothingIsLearnedBeforeThereIsAnOwnRecord) {
  ASSERT_EQ(OwnCharacterRecord(), nullptr);
  EXPECT_FALSE(IsSkillLearned(96));
  EXPECT_FALSE(CanUseSkill(96));
}

TEST_F(SkillRulesTest, StatPointCaps) {
  // Without the flag the results fit n * 3 / 2 + 1 in integers for the third argument: 132 gives
  // 199, 133 gives 200 and, below, 10 gives 16.
  EXPECT_EQ(GetStatPointCap(0, 0, 132, false), 199);
  EXPECT_EQ(GetStatPointCap(0, 0, 133, false), 200);
  EXPECT_EQ(GetStatPointCap(0, 0, 1, true), 200);
  Own().Class = 0;
  Own().SkillFlags2 = 1u << 5;  // skill 205
  EXPECT_EQ(GetStatPointCap(0, 0, 10, false), 280);
  Own().LearnedSkills = 1u << 7;  // skill 31
  EXPECT_EQ(GetStatPointCap(1, 0, 10, false), 255);
  // Replaces the mask, so skill 205 is gone while skill 31 stays learned, and the cap rises from
  // 255 to 320.
  Own().SkillFlags2 = 1u << 0;  // skill 200
  EXPECT_EQ(GetStatPointCap(1, 0, 10, false), 320);
  EXPECT_EQ(GetStatPointCap(3, 0, 10, false), 16);
}

TEST_F(SkillRulesTest, ManaCostAndValues) {
  g_SkillData[10].ManaCost = 100;
  EXPECT_EQ(ComputeSkillManaCost(10, 0, 1), 100);
  EXPECT_EQ(ComputeSkillManaCost(10, 0, 2), 101);
  // Half of the third argument raises the cost to 100 + 20 = 120, and the reduction of 50 percent
  // leaves 60.
  EXPECT_EQ(ComputeSkillManaCost(10, 50, 40), 60);
  EXPECT_EQ(ComputeSkillManaCost(248, 0, 1), 0);

  CharacterRecord r;
  r.Class = 1;
  r.Status.Level = 100;
  r.Status.Value34 = 90;
  r.Status.Attributes[1 + 1] = 40;  // tree 1
  r.Byte817 = 0;
  g_SkillData[33] = {};
  g_SkillData[33].Kind = 2;
  g_SkillData[33].BaseValue = 10;
  // rank 1: h = 50 + 10 + 30 + 3 + 40 = 133; mode 1 kind 2: 119; 5 * (25 * 119 * 4 / 100) / 4 = 148
  EXPECT_EQ(ComputeSkillValue(33, &r, 1, 0, 11), 148);
  // Integer arithmetic: 148 * 115 / 100 = 170.
  r.LearnedSkills = 1u << 8;  // tree bonus of class 1 tree 1: 115 percent
  EXPECT_EQ(ComputeSkillValue(33, &r, 1, 0, 11), 148 * 115 / 100);
  g_SkillData[33].Kind = 11;
  EXPECT_EQ(ComputeSkillValue(33, &r, 0, 0, 11), 10);
  // Kind 9 ignores the base value 10 and gives twice the byte, 2 * 21.
  g_SkillData[33].Kind = 9;
  r.Byte817 = 21;
  EXPECT_EQ(ComputeSkillValue(33, &r, 0, 0, 11), 42);
  g_SkillData[41].Kind = 0;
  r.Status.Attributes[1 + 2] = 100;  // skill 41 is in tree 2
  EXPECT_EQ(ComputeSkillValue(41, &r, 0, 0, 11), 6);
}

// Identifiers from 5000 map to the entry after taking 5000 off, as 5007 to 7, but 5400 reaches
// entry 200 and not 400.
TEST_F(SkillRulesTest, PassiveFlagByIdentifier) {
  g_SkillData[200].Passive = 1;
  g_SkillData[7].Passive = 1;
  EXPECT_TRUE(IsSkillFlagged(5400));
  EXPECT_TRUE(IsSkillFlagged(5007));
  EXPECT_TRUE(IsSkillFlagged(7));
  EXPECT_FALSE(IsSkillFlagged(5399));  // entry 399: outside the table
  EXPECT_FALSE(IsSkillFlagged(-3));
}

// Names have 4 to 15 bytes. A lead byte such as B0 needs a second byte, so 14 letters and a lone
// lead byte fail although the length fits.
TEST(NameRulesTest, CharacterNamesAndTexts) {
  struct Case {
    const char* text;
    bool valid;
  };
  for (const Case& c : std::vector<Case>{
           {"abc", false}, {"abcd", true}, {"Ab-9", true}, {"abcdefghijklmnop", false},
           {"abcdefghijklmno", true}, {"ab cd", false}, {"ab_cd", false},
           {"abcdefghijklmn\xB0", false}, {"abc\xB0\x41", true}, {"", false}}) {
    EXPECT_EQ(IsValidCharacterName(c.text), c.valid) << c.text;
  }
  EXPECT_FALSE(IsValidInputText("a b", false));
  EXPECT_TRUE(IsValidInputText("a b", true));
  EXPECT_FALSE(IsValidInputText("a\xA1\xA1", true));
  EXPECT_FALSE(IsValidInputText("a_b", false));

  const char text[] = "ab\xB0\x41z";
  EXPECT_TRUE(IsDbcsBoundary(text, 1));
  // Byte 2 is the lead of a two-byte character, so a cut after it would split the character; byte
  // 3 completes it.
  EXPECT_FALSE(IsDbcsBoundary(text, 2));
  EXPECT_TRUE(IsDbcsBoundary(text, 3));
  EXPECT_TRUE(IsDbcsBoundary(text, 4));
}

}  // namespace
