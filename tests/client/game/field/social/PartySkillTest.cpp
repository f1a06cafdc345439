// The party list in its skill mode: a click on a member's row casts the selected skill on
// that member as the whole attack record with its local copy, by the party skills' rules
// (which skills, cool-down, mana, reach with the range bit, straight line, combat cells,
// the attack interval, the party mark), and the list's normal mode keeps its choices.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "../combat/SkillFixture.h"
#include "Found.h"
#include "game/core/data/MoveWindow.h"
#include "game/field/combat/SkillCast.h"
#include "game/ui/controls/SMessagePanel.h"

using testsupport::Found;

namespace {

using skill_testing::CellHuman;
using skill_testing::Echo;
using skill_testing::SkillFixture;

// Drives the party list through the scene's control event and reads back what was queued to the
// connection and echoed locally. The fixture builds a two-row list beside a placed member, and
// each test selects a skill, clicks a row and counts the attack records. Skill data, the attribute
// map and the scene's timestamps are shared state, so the tests step the clock and reset what they
// changed between clicks. One test breaks one rule at a time, so that a refusal can have only one
// cause.
constexpr uint32_t kPartyList = 475138;
constexpr int32_t kMember = 12;

// Row 0 carries ID 77, the ID the sent records give as the caster, and row 1 carries kMember.
// Tests click row 1 for the other member and row 0 for the caster.
class PartySkill : public SkillFixture {
protected:
  void SetUp() override {
    SkillFixture::SetUp();
    // Fixes the interval at 500 ms, so an attack 400 ms ago is still too recent in the rule table.
    scene->AttackIntervalOverride = 500;
    std::snprintf(g_StrDef[30], sizeof g_StrDef[30], "sem mana");
    std::snprintf(g_StrDef[40], sizeof g_StrDef[40], "ocupado");
    // The attribute map is global and the tests flip bits in it, so a whole copy is kept here and
    // TearDown puts it back before the base fixture goes.
    savedAttributes = std::make_unique<uint8_t[]>(sizeof g_AttributeMap);
    std::memcpy(savedAttributes.get(), g_AttributeMap, sizeof g_AttributeMap);
    list = new SListBox(-2, 10, 4, 0, 0, 120, 80, 0, 4, 1, 0);
    list->SetControlID(kPartyList);
    scene->ControlContainer->AddControl(list);
    scene->partyList = list;
    list->mode = kSkillListMode;
    list->AddItem(new SListBoxPartyItem("Ana", 0xFFFFFFFF, 0, 0, 114, 20, 77, 0, 0, 10, 10));
    list->AddItem(new SListBoxPartyItem("Bia", 0xFFFFFFFF, 0, 0, 114, 20, kMember, 0, 1, 10, 10));
    member = Place(kMember, 2104.5f, 2100.5f);  // four cells east, in the next attribute square
    member->PartyMember = 1;
    ClearCombatCells();
  }
  void TearDown() override {
    std::memcpy(g_AttributeMap, savedAttributes.get(), sizeof g_AttributeMap);
    SkillFixture::TearDown();
  }
  // Skill `skill` of the own class learned in slot 0 with range 5, helpful.
  SkillDataEntry& Select(int skill) {
    // The class follows from the skill number in blocks of 24: skill 13 gives class 0, while 25
    // and 42 give class 1. Without it a refusal could come from the class and not from the rule
    // under test.
    objects->OwnCharacter.Class = static_cast<uint8_t>(skill / 24);
    return Learn(skill, 1, 1, 5, 0);
  }
  int ClickRow(int row) { return scene->OnControlEvent(kPartyList, row); }
  static void SetCombatCell(int x, int z, bool on) {
    // One attribute square covers 4 by 4 cells, with z as the row: x 2100 falls in column 525 and
    // x 2104 in column 526. That is why the caster and the member can be marked separately.
    uint8_t& cell = g_AttributeMap[z / 4][x / 4];
    cell = static_cast<uint8_t>(on ? cell | 0x40 : cell & ~0x40);
  }
  static void ClearCombatCells() { SetCombatCell(2100, 2100, false), SetCombatCell(2104, 2100, false); }
  std::unique_ptr<uint8_t[]> savedAttributes;
  SListBox* list = nullptr;
  CellHuman* member = nullptr;
};

// Skills 5, 29 and 41 are the counter-examples; 29 and 41 belong to the same block of 24 as most
// of the party skills, so the class alone does not decide.
TEST_F(PartySkill, OnlyThePartySkillsAreCastOnTheClickedMember) {
  for (int skill : {25, 27, 43, 44, 45, 13, 42, 5, 29, 41}) {
    SCOPED_TRACE(skill);
    recording->Queued.clear();
    Select(skill);
    // Each round moves 5000 ms on, so the cast of the round before cannot refuse this one through
    // the attack interval.
    Step(5000);
    ClickRow(1);
    const bool party = skill == 25 || skill == 27 || skill == 42 || skill == 43 || skill == 44 || skill == 45 ||
                       skill == 13;
    ASSERT_EQ(Attacks().size(), party ? 1u : 0u);
    if (!party) continue;
    const std::vector<uint8_t> p = Attacks()[0];
    EXPECT_EQ(ReadU16(p.data() + 4), PacketType::Attack1);
    EXPECT_EQ(p.size(), 168u) << "the whole record, whatever the skill's target count";
    EXPECT_EQ(ReadU16(p.data() + 56), skill);
    EXPECT_EQ(TargetsOf(p), (std::vector<std::pair<int, int>>{{kMember, -1}}));
  }
}

TEST_F(PartySkill, TheRecordStartsAndAimsAtTheCasterAndItsCopyComesFirst) {
  Select(25);
  objects->OwnCharacter.LearnedSkills |= 1u << kSkillRangeBonusBit;
  ClickRow(1);
  ASSERT_EQ(Attacks().size(), 1u);
  const std::vector<uint8_t> p = Attacks()[0];
  EXPECT_EQ(ReadU16(p.data() + 6), 77);
  EXPECT_EQ(ReadU16(p.data() + 42), 77) << "the attacker";
  // All four coordinates hold 2100 although the member stands at x 2104; the member is named only
  // in the target list.
  for (size_t at : {34u, 36u, 38u, 40u}) EXPECT_EQ(ReadU16(p.data() + at), 2100) << "the caster's own cell at " << at;
  EXPECT_EQ(static_cast<int8_t>(p[46]), -1) << "no motion";
  EXPECT_EQ(p[47], 0) << "not local";
  EXPECT_EQ(ReadI32(p.data() + 52), -1);
  ASSERT_EQ(Echoes().echoes.size(), 1u);
  const Echo& echo = Echoes().echoes[0];
  // sentBefore counts the records already queued when the echo was made, so 0 proves the order.
  // The two copies differ at byte 47: 0 in the sent record, 1 in the local one.
  EXPECT_EQ(echo.sentBefore, 0u) << "the local copy before the record";
  EXPECT_EQ(echo.bytes[47], 1) << "local only";
  EXPECT_EQ(echo.bytes[48] & 8, 8) << "the range bit's mark";
  EXPECT_EQ(scene->lastAttackTime, Now());
  EXPECT_EQ(scene->skillLastUseTime[25], Now());
}

TEST_F(PartySkill, EachRuleRefusesTheCastAlone) {
  struct Case {
    const char* rule;
    std::function<void()> breakIt;
    bool sent;
  };
  const int8_t openCell = scene->MoveWindow[100][102];
  // Worked numbers: the member normally stands 4 cells away with a range of 5. At x 2106.5 the
  // distance is 6, which is refused, and the range bit raises the reach to 6, which passes. One
  // combat square out of two refuses, while two of a kind pass.
  const Case cases[] = {
      {"everything holds", [] {}, true},
      {"within the cool-down", [&] { scene->skillLastUseTime[25] = Now() - 900; }, false},
      {"within the attack interval", [&] { scene->lastAttackTime = Now() - 400; }, false},
      {"without mana", [&] { g_SkillData[25].ManaCost = 5000; }, false},
      {"beyond the range", [&] { member->x = 2106.5f; }, false},
      {"the range bit reaches one cell more",
       [&] { member->x = 2106.5f, objects->OwnCharacter.LearnedSkills |= 1u << kSkillRangeBonusBit; }, true},
      {"a wall on the line", [&] { scene->MoveWindow[100][102] = kBlockedCell; }, false},
      {"the member on a combat cell", [&] { SetCombatCell(2104, 2100, true); }, false},
      {"both on combat cells", [&] { SetCombatCell(2104, 2100, true), SetCombatCell(2100, 2100, true); }, true},
      {"no party mark", [&] { member->PartyMember = 0; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    recording->Queued.clear();
    // Select runs before breakIt because it writes the skill's data afresh; otherwise the mana
    // cost of 5000 would leak into the later cases that expect a cast.
    Select(25);
    Step(5000);
    ClearCombatCells();
    c.breakIt();
    ClickRow(1);
    EXPECT_EQ(Attacks().size(), c.sent ? 1u : 0u);
    // Undoes what neither Select nor ClearCombatCells resets: the member's place and mark, the
    // wall and the range bit.
    member->x = 2104.5f, member->PartyMember = 1;
    scene->MoveWindow[100][102] = openCell;
    objects->OwnCharacter.LearnedSkills &= ~(1u << kSkillRangeBonusBit);
  }
  Select(25);
  g_SkillData[25].ManaCost = 5000;
  Step(5000);
  ClickRow(1);
  EXPECT_EQ(LastChatLine(), "[Zef]> sem mana");
  // A member who left the view is cast on no more.
  g_SkillData[25].ManaCost = 0;
  member->Unlink();
  ClickRow(1);
  EXPECT_TRUE(Attacks().empty());
  // The member goes back into the character group, so the test does not end with it detached.
  scene->CharacterGroup->AddChild(member);
}

TEST_F(PartySkill, SkillFortyTwoReachesAnyDistanceButNeverTheCasterWhileReady) {
  Select(42);
  member->x = 2140.5f;
  // Marks only the member's square, the mix that refuses skill 25 in the table above; with skill
  // 42 the cast still goes out from 40 cells away.
  SetCombatCell(2140, 2100, true);
  ClickRow(1);
  EXPECT_EQ(Attacks().size(), 1u) << "no reach test";
  SetCombatCell(2140, 2100, false);
  recording->Queued.clear();
  // 5000 ms pass first, so the refusal below is not the attack interval's. Row 0 is the caster's
  // own row.
  Step(5000);
  ClickRow(0);
  EXPECT_TRUE(Attacks().empty());
  EXPECT_STREQ(scene->NoticePanel->label->GetText(), "ocupado");
}

TEST_F(PartySkill, TheNormalModeSelectsTheMemberInsteadOfCasting) {
  Select(25);
  list->mode = 0;
  ClickRow(1);
  EXPECT_TRUE(Attacks().empty());
  EXPECT_EQ(scene->selectedTargetId, kMember);
}

}  // namespace
