// The skill icons' tooltip rows: the six written-out skills, the number rows of the others
// with their mends (element names, learning costs of no skill), the requirement and class
// rows by grid kind, and the skill master's price and description list.
#include <gtest/gtest.h>

#include "ItemTooltipFixture.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"

namespace itemgrid {
namespace {

// Checks the tooltip that Show builds for a skill icon, row by row, by text and colour. Skill
// records, item abilities and the player's values are set first, because the rows are made from
// them during Show and do not follow later changes. Item 5000 + n usually stands for skill n. The
// grid kind passed to Show decides which rows appear: the skill master's grid adds the level,
// group and cost rows and also fills the description list.
class SkillTooltip : public ItemTooltipFixture {
protected:
  SkillTooltip() {
    // The two ranges differ so that the range row tells which record it was read from: 5104 shows
    // the 3 of record 103, while 5105 and 5106 both show the 4 of record 104.
    SetSkill(103).Range = 3;
    SetSkill(104).Range = 4;
    objects->OwnCharacter.Class = 0;
  }
  // Needs field->SkillDescList to be set and row i to exist; check rowCount first.
  std::string ListRow(int i) const { return field->SkillDescList->rows[i]->GetText(); }
};

TEST_F(SkillTooltip, TheToggleAurasShowTheirOwnRowsAndNoHelpLines) {
  // Without a help text of its own, the missing help lines below would prove nothing for 5104.
  g_ItemHelp[5104].Colors[0] = 0xFFFFFF;
  std::snprintf(g_ItemHelp[5104].Texts[0], kHelpTextSize, "help of 5104");
  struct Case {
    int16_t item;
    const char* range;
    int lastRow;
    const char* last;
  } cases[] = {{5104, "Alcance da Skill : 3", 9, "Causa lentidao ao portador."},
               {5105, "Alcance da Skill : 4", 8, "Desintoxicar remove o debuff e concede imunidade."},
               {5106, "Alcance da Skill : 4", 8, "Desintoxicar remove o debuff e concede imunidade."}};
  for (const Case& c : cases) {
    EXPECT_EQ(Show(c.item), 1);
    EXPECT_EQ(Row(0), c.range) << c.item;
    EXPECT_EQ(Colour(0), kTipGreen);
    EXPECT_EQ(Colour(c.lastRow - 4), kTipWhite) << "the last labelled row is white";
    EXPECT_EQ(Row(c.lastRow), c.last) << c.item;
    EXPECT_EQ(Colour(c.lastRow), kTipOrange);
    EXPECT_EQ(Row(c.lastRow + 1), "") << "no help lines after the notes";
  }
  // The help table is global and would carry this text into later tests.
  g_ItemHelp[5104] = ItemHelpEntry{};
}

TEST_F(SkillTooltip, SkillSixtySevenShowsHalfTheGroupValue) {
  objects->OwnCharacter.Status.Attributes[3] = 81;
  Show(5067);
  // The half is cut to a whole number: 81 / 2 shows as 40.
  EXPECT_EQ(Row(3), "Seu bonus : +40 DEF agora (Special 81)");
  EXPECT_EQ(Row(7), "Formula: Reflecto = DanoRecebido / 10");
}

TEST_F(SkillTooltip, NumberRowsOfOtherSkills) {
  SkillDataEntry& strike = SetSkill(5);
  strike.Range = 2, strike.ManaCost = 10, strike.BaseValue = 30, strike.Word64 = 1;
  objects->OwnCharacter.Status.Attributes[1] = 20;
  // The cost at the group value 20, (10 + 100) x 10 / 100 = 11, less the record's
  // mana-saving percent: the cost the cast itself is checked against.
  const struct {
    uint8_t savingPercent;
    const char* mana;
  } costs[] = {{0, "e50 10 ( 11 )"}, {30, "e50 10 ( 7 )"}, {100, "e50 10"}};
  // The reduced cost is rounded down: 11 * 70 / 100 = 7.7 shows as 7. At 100 percent nothing is
  // left to pay and the brackets disappear.
  for (const auto& c : costs) {
    objects->OwnCharacter.Byte811 = c.savingPercent;
    Show(5005);
    EXPECT_EQ(Row(1), c.mana) << "saving " << int{c.savingPercent} << "%";
  }
  objects->OwnCharacter.Byte811 = 0;
  EXPECT_EQ(Row(0), "e49 2");
  EXPECT_EQ(Row(3), "e52 e117");
  EXPECT_EQ(Colour(3), kTipWhite);
  EXPECT_EQ(TitleColour(), kTipLilac);

  SetSkill(22).ManaCost = 10;
  Show(5022);
  // For skill 22 a fixed text takes the place of the mana row, although its record has a cost.
  EXPECT_EQ(Row(1), "e231");
  EXPECT_EQ(Colour(1), kTipWhite);

  SetSkill(96).ManaCost = 10;
  Show(5096);
  EXPECT_EQ(Row(1), "e50 10") << "no cost in brackets from skill 96 on";

  // An ordinary skill with element 1 shows e117, as skill 5 does above, so e481 proves that the
  // record's value is passed over.
  SetSkill(92).Word64 = 1;
  Show(5092);
  EXPECT_EQ(Row(3), "e52 e481") << "skill 92 always shows element 5";
}

TEST_F(SkillTooltip, AnElementOutsideTheSixNamesShowsNoName) {
  // The names cover 0 to 5, so 6 is the first value past the end and -3 lies before the start. The
  // row itself stays, with its label and a trailing space.
  for (int32_t element : {6, 100, -3}) {
    SkillDataEntry& skill = SetSkill(7);
    skill.Word64 = element, skill.Word68 = -7;
    Show(5007);
    EXPECT_EQ(Row(3), "e52 ") << element;
  }
}

TEST_F(SkillTooltip, ClassAndRequirementRowsByGridKind) {
  // Ability 18 holds class bits, and 3 gives C0 and C1. Ability 24 feeds the e53 row. Abilities 1
  // and 22 give the level and e55 rows, which need the skill master's grid.
  SetItem(5010, "Golpe", 0, {{18, 3}, {1, 9}, {22, 4}, {24, 30}});
  objects->OwnCharacter.Status.Attributes[2] = 10;
  objects->OwnCharacter.Status.Level = 5;
  Show(5010);
  EXPECT_EQ(AbilityRows(), (std::vector<std::string>{"e49 0", "e50 0", "e51 0", "e52 e116", "e53 e107 30", "e73 : C0C1"}))
      << "outside the skill master no level or group rows";
  EXPECT_EQ(Colour(4), kTipRed) << "group 1 value 10 is below 30";
  EXPECT_EQ(Colour(5), kTipRed) << "two class bits: one is not the player's";

  Show(5010, {}, kGridSkillShop);
  // The level is shown one higher than it is stored: 9 reads as 10.
  EXPECT_EQ(Row(6), "e54 10");
  EXPECT_EQ(Colour(6), kTipRed) << "the level word 5 is below 9";
  EXPECT_EQ(Row(7), "e55 e108 4");
}

TEST_F(SkillTooltip, LearningCostRedWhenPointsAreShortAndNoneWithoutASkill) {
  SetSkill(10).LearnValue = 7;
  objects->OwnCharacter.RecordValues[2] = 6;
  Show(5010, {}, kGridSkillShop);
  EXPECT_EQ(Row(13), "e59 7");
  EXPECT_EQ(Colour(13), kTipRed);
  // Points equal to the cost are enough, so 7 against 7 turns the row white.
  objects->OwnCharacter.RecordValues[2] = 7;
  Show(5010, {}, kGridSkillShop);
  EXPECT_EQ(Colour(13), kTipWhite);

  SetItem(4000, "Livro");
  Show(4000, {}, kGridSkillShop);
  EXPECT_EQ(Row(13), "e59 0") << "an item below the skill icons names no skill";
}

TEST_F(SkillTooltip, SkillMasterDescriptionFromHelpOrTheFile) {
  folder.Write("UI/descskillm.txt", "FFFFFF line0\nFFFFFF line1\n" + std::string(30, '\n') + "FF0000 aura32\n");
  auto* list = new SListBox(-1, 100, 8, 0, 0, 200, 128, 0, 4, 1, 2);
  ui->AddControl(list);
  field->SkillDescList = list;
  SetItem(5010, "Golpe_forte");
  g_ItemHelp[5010].Colors[0] = 0xC7B377;
  std::snprintf(g_ItemHelp[5010].Texts[0], kHelpTextSize, "Um golpe.");
  Show(5010, {}, kGridSkillShop);
  ASSERT_EQ(list->rowCount, 2);
  EXPECT_EQ(ListRow(0), "Golpe forte");
  EXPECT_EQ(ListRow(1), "Um golpe.");
  // The help colour C7B377 is not used as stored but comes out as an opaque CC9900.
  EXPECT_EQ(list->rows[1]->TextColor(), 0xFFCC9900u);

  g_ItemHelp[5010] = ItemHelpEntry{};
  Show(5010, {}, kGridSkillShop);
  ASSERT_EQ(list->rowCount, 3) << "the name, then the file's lines 0..5";
  // The text starts right after the six colour digits, so the space between them stays in the row.
  EXPECT_EQ(ListRow(1), " line0");

  Show(5104, {}, kGridSkillShop);
  // This skill gets its one line without a name row, and the earlier rows are gone: each fill
  // replaces the list.
  ASSERT_EQ(list->rowCount, 1);
  EXPECT_EQ(ListRow(0), " aura32");

  Show(5010, {}, kGridPlain);
  EXPECT_EQ(list->rowCount, 1) << "only the skill master's grid fills the list";
}

}  // namespace
}  // namespace itemgrid
