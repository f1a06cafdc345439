// The item tooltip: its placement, its answers, the title forms, the ability and header
// rows, the price rows by grid kind, the small tooltips and the mends (refine levels past
// the table, items without a list row, the clock request's pace).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ItemTooltipFixture.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/TextLines.h"
#include "game/ui/UIContext.h"
#include "game/ui/text/UIText.h"

namespace itemgrid {
namespace {

// The panel is 200 x 200 on a screen 800 wide, and the scale of 2 doubles the gaps. Below the
// pointer y is 100 + 30 x 2 = 160; above it, 270 - 10 x 2 - 200 = 50. The limit of H/2 - 30 is not
// scaled: 300 - 30 = 270.
TEST(TooltipPlacement, BesideThePointerFlushRightAndAboveItInTheLowerHalf) {
  g_UIScaleY = 2.0f;
  struct Case {
    float cx, cy, screenHeight, x, y;
  } cases[] = {
      {400, 100, 600, 300, 160},   // upper half: centred on the pointer, 30 scaled below it
      {750, 100, 600, 600, 160},   // half the panel would cross the right edge: flush with it
      {700, 100, 600, 600, 160},   // exactly half across counts as crossing
      {699, 100, 600, 599, 160},   // one pixel short of it stays centred
      {400, 270, 600, 300, 50},    // at H/2 - 30: the bottom 10 scaled above the pointer
      {400, 269, 600, 300, 329},   // one pixel above that: below the pointer
      {400, 270, 601, 300, 50},    // an odd height halves as a whole number
      {50, 100, 600, -50, 160},    // the left edge is not corrected
  };
  for (const Case& c : cases) {
    const TooltipSpot spot = TooltipPosition(c.cx, c.cy, 200, 200, 800, c.screenHeight);
    EXPECT_EQ(spot.x, c.x) << c.cx << "," << c.cy;
    EXPECT_EQ(spot.y, c.y) << c.cx << "," << c.cy;
  }
  // The scale is global, and later tests count on 1.
  g_UIScaleY = 1.0f;
}

TEST(TooltipNumbers, RefineBonusStageCountAndSaleValue) {
  // The index is the refine level; the title tests multiply these percentages by the tier.
  const int32_t percents[] = {0, 5, 5, 4, 4, 3, 3, 2, 1, 0, 0};
  for (int level = 0; level <= 10; ++level) EXPECT_EQ(RefineBonusPercent(level), percents[level]) << level;
  EXPECT_EQ(RefineBonusPercent(-1), 0);
  EXPECT_EQ(RefineBonusPercent(16), 0) << "levels past the table add nothing";

  // Each hex digit of the mask is one stage, counted from the lowest digit up to the first zero.
  // 0x0101 stops after one, and 0x0110 counts none because its lowest digit is already zero.
  const std::pair<uint16_t, int32_t> stages[] = {{0x0011, 2}, {0x0101, 1}, {0x1111, 4}, {0x0000, 0}, {0x0110, 0}, {0x0111, 3}};
  for (const auto& [mask, count] : stages) EXPECT_EQ(SlotRecordStageCount(mask), count) << mask;

  const struct {
    // Ordinary items sell by the steps of a quarter price: 30000 / 4 = 7500, of which two thirds
    // are 5000. Items 412 and 413 have rules of their own and get 80 and 10 for the same price.
    int32_t item, price, value;
  } sales[] = {{7, 30000, 5000}, {7, 50000, 6250}, {7, 20000, 5000}, {7, 100, 25}, {412, 80, 80}, {413, 80, 10}};
  for (const auto& s : sales) EXPECT_EQ(SaleValue(s.item, s.price), s.value) << s.item << " " << s.price;
}

// The format comes from a string table, so its conversions may not match the values given. Each
// value carries its own kind, which lets a mismatch or a missing value still give a defined text.
TEST(TooltipText, FillFormatTakesValuesInOrderAndNeverReadsOtherConversions) {
  EXPECT_EQ(FillFormat("%s : %d", {std::string("Forca"), 12}), "Forca : 12");
  EXPECT_EQ(FillFormat("%02d : %02d", {5, 7}), "05 : 07");
  EXPECT_EQ(FillFormat("%s [%c]", {std::string("Arco"), 65}), "Arco [A]");
  EXPECT_EQ(FillFormat("%d%%", {40}), "40%");
  EXPECT_EQ(FillFormat("%u", {-1}), "4294967295");
  EXPECT_EQ(FillFormat("%s %d", {7, std::string("x")}), "7 x") << "a value of the other kind shows as it is";
  EXPECT_EQ(FillFormat("%s and %s", {std::string("one")}), "one and ") << "missing values are empty";
  EXPECT_EQ(FillFormat("%n%p%x %s", {std::string("a")}), "%n%p%x a") << "only the five conversions are filled";
  EXPECT_EQ(FillFormat("%999s|", {std::string("a")}).size(), 256u) << "a width is bounded: 255 blanks and the bar";
  EXPECT_EQ(FillFormat("%9999s|", {std::string("a")}), "%9999s|") << "wider is no conversion";
}

TEST(TooltipText, PriceFormsTableOfThreeParts) {
  // The doubled percent sign leaves a single one in the table, so the entry reads "%d bi".
  std::snprintf(g_StrDef[282], kStrDefEntrySize, "%%d bi");
  std::snprintf(g_StrDef[283], kStrDefEntrySize, "%%d mil");
  std::snprintf(g_StrDef[284], kStrDefEntrySize, "ouro");
  // The value splits at 100000000 and at 10000: 1234567890 gives 12, then 3456, then 7890. Parts
  // that are zero are left out, and a value of zero gives no text at all.
  const std::pair<int32_t, const char*> forms[] = {
      {0, ""},
      {300000000, "3 bi ouro"},
      {50000, "5 mil ouro"},
      {300050000, "3 bi 5 mil ouro"},
      {42, "42 ouro"},
      {300000042, "3 bi 42 ouro "},
      {50042, "5 mil 42ouro"},
      {1234567890, "12 bi 3456 mil 7890 ouro"},
  };
  for (const auto& [value, text] : forms) EXPECT_EQ(FormatPriceText(value), text) << value;
  // This test has no fixture to restore the string table, so it empties its three entries itself.
  for (int n : {282, 283, 284}) std::memset(g_StrDef[n], 0, kStrDefEntrySize);
}

using ItemTooltip = ItemTooltipFixture;

// The answer is 0 when the pointer is off the grid, 2 over an empty cell and 1 for an item that
// was handled. The first two leave the panel untouched, which is why it is shown and moved by hand
// beforehand.
TEST_F(ItemTooltip, AnswersOffTheGridOverEmptyCellsAndForTheHiddenItems) {
  grid = AddGrid(1, 2);
  grid->PlaceItem(Make(kPotion), 0, 0);
  Panel()->SetVisible(1);
  Panel()->SetPos(5, 5);
  EXPECT_EQ(grid->BuildItemTooltip(0, 0, false), 0);
  EXPECT_EQ(Panel()->visible, 1) << "off the grid the panel is left as it is";
  EXPECT_EQ(Panel()->x, 5);
  EXPECT_EQ(grid->BuildItemTooltip(1, 0, true), 2) << "no item under the cell";
  EXPECT_EQ(Panel()->visible, 1);

  EXPECT_EQ(grid->BuildItemTooltip(0, 0, true), 1);
  EXPECT_EQ(Panel()->visible, 1);
  EXPECT_EQ(g_TooltipKeepAlive, 1);
  EXPECT_EQ(g_FieldHoverItemIndex, kPotion);
  EXPECT_EQ(Panel()->x, 200 - Panel()->width / 2) << "centred under the pointer";
  EXPECT_EQ(Panel()->y, 100 + 30);

  // These two items answer 1 like the others but hide the panel, so the answer alone does not tell
  // whether a tooltip is on screen.
  for (int16_t hidden : {4998, 4999}) {
    EXPECT_EQ(Show(hidden), 1);
    EXPECT_EQ(Panel()->visible, 0) << hidden;
  }
  EXPECT_EQ(Show(11600), 0) << "items past the help ranges have no tooltip";
}

TEST_F(ItemTooltip, TitleFormsByRefineLetterAndKind) {
  SetItem(kSword, "Espada", 64, {{18, 255}});
  SetItem(kAxe, "Machado", 192, {{18, 255}, {87, 1}});
  SetItem(405, "Runa");
  SetItem(753, "Pena");
  SetItem(kShield, "Escudo", 128, {{18, 255}});
  // The value of code 43 holds the tier in its tens and the level in its units: 25 is tier 2,
  // level 5, and 29 is level 9. The value 230 stands for level 10.
  const ItemEffect plus5{43, 25}, plus9{43, 29}, plus10{43, 230};
  struct Case {
    int16_t item;
    std::vector<ItemEffect> pairs;
    const char* title;
  } cases[] = {
      {kSword, {plus5}, "Espada +5 (+6%)"},         // tier 2 x 3 percent, no blank after the plus
      {kAxe, {plus5}, "Machado + 5 (+6%) [A]"},     // the lettered form has the blank
      {kSword, {{43, 5}}, "Espada +5"},             // tier 0: no percentage
      {kSword, {{43, 28}}, "Espada +8 (+2%)"},
      {kSword, {plus9}, "Espada +9"},               // past the table: the plain form
      {kSword, {plus10}, "Espada +10"},
      {kAxe, {plus10}, "Machado +10 [A]"},
      {kShield, {{61, 3}, {3, 1}, {4, 1}}, "e48 Escudo"},  // equipment without a refine pair
      {405, {}, "Runa"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(c.item, c.pairs), 1);
    EXPECT_EQ(Title(), c.title) << c.item;
  }
  Show(405);
  EXPECT_EQ(TitleColour(), kTipLilac);
  Show(753);
  EXPECT_EQ(TitleColour(), kTipPaleYellow);
}

// Code 18 holds the class mask, and codes 11 to 14 take their labels from a set of four it
// selects; code 12 is the second of them. The chosen set outlives the tooltip, so the order 500,
// 502, 501 matters: 502 has no mask and shows what 500 left behind.
TEST_F(ItemTooltip, ClassMaskSetsTheLabelsOfCodesElevenToFourteen) {
  SetItem(500, "Anel", 2, {{18, 2}, {12, 5}});
  SetItem(501, "Colar", 2, {{18, 255}, {12, 5}});
  SetItem(502, "Broche", 2, {{12, 5}});
  Show(500);
  EXPECT_EQ(AbilityRows().at(0), "e73 : C1") << "the class row lists the classes of the mask";
  EXPECT_EQ(AbilityRows().at(1), "e110 : 5") << "mask 2 gives labels 106, 110, 111, 112";
  Show(502);
  EXPECT_EQ(AbilityRows().at(0), "e110 : 5") << "another mask keeps the last labels";
  Show(501);
  EXPECT_EQ(AbilityRows().at(0), "e96 : 5") << "mask 255 restores 95..98 and shows no class row";
}

TEST_F(ItemTooltip, PassesSkipTheRequirementCodesAndShowCode45WithCode69) {
  // The effects are listed out of order on purpose. The rows come out by rising code, 3 then 45
  // then 81, and the item's own pairs follow in the second pass.
  SetItem(510, "Botas", 4, {{22, 3}, {23, 4}, {47, 2}, {45, 7}, {3, 9}, {81, 12}});
  Show(510, {{69, 4}});
  const std::vector<std::string> rows = AbilityRows();
  EXPECT_EQ(rows, (std::vector<std::string>{"e80 : 9", "e83 : 7%", "e165 : 12/100", "e83 : 4%"}))
      << "first pass: codes 22..25 and 47 never show; second pass: 45 as the item's own 69 pairs";

  SetItem(2331, "Sela");
  // The first pair gives the two bytes of the state word, so the 12 in the code place of the
  // second pair is the grade.
  Show(2331, {{0, 0}, {12, 0}});  // a mount's grade is the byte after its state word
  EXPECT_EQ(AbilityRows(), std::vector<std::string>{"e165 : 12/35"}) << "the grade cap of item 2331";
}

// Rows the item before filled are emptied where the next item writes none, the price row
// too; the items the tooltip does not describe leave every row empty.
TEST_F(ItemTooltip, RowsOfTheItemBeforeAreEmptiedWhereTheNextWritesNone) {
  SetItem(510, "Botas", 4, {{3, 9}, {81, 12}, {5, 2}}, 800);
  // Fills three ability rows and the price row, so that the shorter item after it has something to
  // leave behind.
  Show(510, {}, kGridShopInventory);
  ASSERT_EQ(AbilityRows().size(), 3u);
  ASSERT_FALSE(Row(kLastTooltipRow).empty());
  SetItem(511, "Luvas", 4, {{3, 4}});
  Show(511);
  EXPECT_EQ(AbilityRows(), std::vector<std::string>{"e80 : 4"});
  EXPECT_EQ(Row(kLastTooltipRow), "");
  // The rows are filled again before the item that is not described, otherwise they would be empty
  // already and the check would prove nothing.
  Show(510, {}, kGridShopInventory);
  EXPECT_EQ(Show(10000 + kItemCount), 0);
  for (int i = 0; i < KNFieldScene::kTooltipRows; ++i) EXPECT_EQ(Row(i), "") << i;
}

TEST_F(ItemTooltip, ItemsWithoutAListRowShowNoNameNoAbilitiesNoHelp) {
  for (int16_t index : {int16_t{7000}, int16_t{6500}, int16_t{-5}}) {
    EXPECT_EQ(Show(index, {{43, 25}, {3, 9}, {45, 4}}), 1) << index;
    // The refine pair may still add its number and percentage around the empty name, so the test
    // only rules out other characters. A name read from outside the table would bring some in.
    EXPECT_EQ(Title().find_first_not_of(" +0123456789()%"), std::string::npos) << index << ": " << Title();
    EXPECT_TRUE(AbilityRows().empty()) << index;
  }
}

TEST_F(ItemTooltip, TimedItemAsksTheClockAtMostOnceASecondAndCountsDown) {
  SetItem(3324, "Relogio");
  // The request is held back in the first minute of the clock, as the next test shows, so the time
  // moves past it first.
  clock.Advance(70000);
  Show(3324);
  EXPECT_EQ(Sent(0x334).size(), 1u);
  const std::vector<uint8_t> ask = Sent(0x334).at(0);
  ASSERT_EQ(ask.size(), 128u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ask.data() + 12)), "nig");
  EXPECT_EQ(ReadU16(ask.data() + 6), 0x1234);
  EXPECT_EQ(Row(0), "00 : 00") << "the clock starts now at 0:00:00: a whole period (20 minutes) to go";
  EXPECT_EQ(Row(1), "e281");
  EXPECT_EQ(Colour(0), kTipLightGreen);

  // Five moves of 199 ms make 995, still short of a second; the 5 ms after them complete it. Each
  // Show stands for one move of the pointer.
  for (int move = 0; move < 5; ++move) {
    clock.Advance(199);
    Show(3324);
  }
  EXPECT_EQ(Sent(0x334).size(), 1u) << "moves within a second send nothing more";
  clock.Advance(5);
  Show(3324);
  EXPECT_EQ(Sent(0x334).size(), 2u);

  // 16 or more minutes to go (the first four after an event): the waiting rows.
  socket.Queued.clear();
  field->ClockBaseTime = UINow();
  field->ClockHour = field->ClockMinute = field->ClockSecond = 0;
  field->ClockMinute = 1;
  // One second after the base, a set time of 0:01:00 has become 0:01:01. Of the 20 minutes 18:59
  // remain, which is still in the waiting part.
  clock.Advance(1000);
  Show(3324);
  EXPECT_EQ(Row(0), "0 : 0");
  EXPECT_EQ(Row(1), "e280");
  // The time is now 0:05:01, and 20:00 - 5:01 leaves 14:59.
  field->ClockMinute = 5;
  Show(3324);
  EXPECT_EQ(Row(0), "14 : 59");
}

// At 1000 ms the item neither sends a request nor starts the clock base, so the base stays 0.
TEST_F(ItemTooltip, TimedItemBeforeTheFirstMinuteShowsNothingAndAsksNothing) {
  SetItem(3328, "Relogio");
  clock.Advance(1000);
  Show(3328);
  EXPECT_TRUE(Sent(0x334).empty());
  EXPECT_EQ(Row(0), "");
  EXPECT_EQ(field->ClockBaseTime, 0u);
}

TEST_F(ItemTooltip, PriceRowsByGridKind) {
  SetItem(520, "Arco", 64, {}, 1000);
  SetItem(521, "Arco", 64, {}, 30000);
  // The shop adds the tax to the price: 1000 + 10% = 1100. The sale value and the two special
  // currencies show no tax.
  g_ObjectManager->TaxRate = 10;
  Show(520, {}, kGridShop);
  EXPECT_EQ(Row(13), "e57 1100 (e146:10%)");
  field->ShopCurrencyKind = 1;
  Show(520, {}, kGridShop);
  EXPECT_EQ(Row(13), "e385 1000") << "the special currency has no tax";
  field->ShopCurrencyKind = 2;
  Show(520, {}, kGridShop);
  EXPECT_EQ(Row(13), "e487 1000");
  field->ShopCurrencyKind = 0;
  Show(521, {}, kGridShopInventory);
  EXPECT_EQ(Row(13), "e58 5000") << "sale value";
  Show(520, {}, kGridStorage);
  EXPECT_EQ(Row(13), "");

  // A price grid shows its own value and not the price of the item lying in it.
  grid->priceValue = 1234567890;
  Show(520, {}, kGridPrice);
  EXPECT_EQ(Row(13), "12 bi 3456 mil 7890 ouro");
  std::string text;
  // Only the kind changes and the value stays set, so the refusal comes from the kind alone.
  grid->gridKind = kGridShop;
  EXPECT_FALSE(grid->FormatPrice(text));

  // Items the shops count in other units: the value on row 12, row 13 hidden.
  SetItem(412, "Pocao", 0, {}, 0);
  Show(412, {}, kGridShop);
  EXPECT_EQ(Row(12), "e72 25");
  EXPECT_EQ(Colour(12), 0xFF00BFFFu);
  // Colour 0 has no alpha, so whatever text row 13 holds cannot be seen.
  EXPECT_EQ(Colour(13), 0u);
  // '=' is code 61, the item count, here 11: 11 x 25 = 275, then 27500 / 110 = 250.
  Show(412, {{'=', 11}}, kGridShop);
  EXPECT_EQ(Row(12), "e56 250") << "11 x 25 x 100 / 110";
  Show(412, {}, kGridShopInventory);
  EXPECT_EQ(Row(13), "e340") << "a free potion sells for nothing";
  g_ObjectManager->TaxRate = 0;
}

TEST_F(ItemTooltip, SlotRecordShownFromItsSlotOrAskedFor) {
  SetItem(3443, "Selo");
  SetItem(5010, "Golpe");
  uint8_t* record = g_ObjectManager->slotRecords[3];
  // The item names its record through two pair values, 1 as the high byte and 2 as the low one,
  // which gives 0x0102. The second Show uses 1 and 3 and finds no such record.
  WriteU32(record + 12, 0x0102);
  WriteU16(record + 16, 27);  // class 1 (7 - 6), second class 2 (27 / 10)
  WriteU16(record + 18, 41);
  // Skill 10 takes its name from item 5010, that is 5000 + 10. Skill 200 lies outside the named
  // range and adds only a blank.
  WriteU16(record + 36, 10);
  WriteU16(record + 38, 200);
  // Two stages are set from the lowest digit up, so row 9 counts 2.
  WriteU16(record + 54, 0x0011);
  EXPECT_EQ(Show(3443, {{';', 1}, {0, 2}}), 1);
  EXPECT_EQ(Title(), "Selo");
  EXPECT_EQ(Row(0), "e73 : C1[C2]");
  EXPECT_EQ(Row(1), "e167 : 42");
  // The stored 41 appears as 42 in row 1, one higher than the record has it.
  EXPECT_EQ(Row(6), "Golpe   ") << "names of skills 1..109, a blank after each";
  EXPECT_EQ(Row(9), "e358 : 2");
  EXPECT_TRUE(Sent(0x2CD).empty());

  Show(3443, {{';', 1}, {0, 3}});
  EXPECT_EQ(Title(), "Selo");
  EXPECT_EQ(Row(0), "") << "the rows of the last record do not stay while the record is asked for";
  // A record not held is asked for once, in 16 bytes with its id at offset 12.
  const auto asked = Sent(0x2CD);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].size(), 16u);
  EXPECT_EQ(ReadU32(asked[0].data() + 12), 0x0103u);
}

TEST_F(ItemTooltip, ContainedItemShowsItsNameAndPrice) {
  SetItem(3444, "Caixa");
  SetItem(600, "Tesouro", 0, {}, 500);
  g_ObjectManager->TaxRate = 20;
  // The values of the two pairs form the contained item's index: 2 x 256 + 88 = 600. Its price of
  // 500 with 20% tax is 600 as well, and it shows although the grid is a plain one.
  Show(3444, {{0, 2}, {0, 88}});
  EXPECT_EQ(Title(), "Caixa");
  EXPECT_EQ(Row(0), "Tesouro");
  EXPECT_EQ(Colour(0), kTipPink);
  EXPECT_EQ(Row(13), "e57 600 (e146:20%)");
  g_ObjectManager->TaxRate = 0;
}

TEST_F(ItemTooltip, MixAndSceneHelpRecords) {
  SetItem(530, "Luva", 0, {}, 70);
  // Leaves a price in row 13, so that the help record has an old text to clear.
  Show(530, {}, kGridShop);
  ASSERT_NE(Row(13), "");
  MixHelpRecord& mix = g_MixHelp[10005];
  std::snprintf(mix.Name, sizeof mix.Name, "Mistura");
  mix.LineCodes[0] = 0xFFF0;
  std::snprintf(mix.Lines[0], sizeof mix.Lines[0], "Duas pocoes");
  Show(10005);
  // The table is global; the row can be emptied before the checks because the controls already
  // hold the texts.
  g_MixHelp[10005] = MixHelpRecord{};
  EXPECT_EQ(Title(), "Mistura");
  EXPECT_EQ(TitleColour(), kTipLilac);
  EXPECT_EQ(Row(0), std::string(33, ' '));
  EXPECT_EQ(Row(2), "Duas pocoes") << "mix help from row 2";
  EXPECT_EQ(Colour(2), 0xFFFFFFF0u) << "the colour word sign-extended";
  EXPECT_EQ(Row(3), std::string(33, ' '));
  EXPECT_EQ(Row(13), "") << "rows the help does not reach lose the last item's texts";

  MixHelpRecord help;
  std::snprintf(help.Name, sizeof help.Name, "Missao");
  help.LineCodes[0] = 0xFF00;
  std::snprintf(help.Lines[0], sizeof help.Lines[0], "Cace 10 lobos");
  // The scene's mission entries have the same layout as a mix help record, and item 11503 reads
  // entry 3, counted from 11500.
  std::memcpy(field->mission.missions[3].data(), &help, sizeof help);
  Show(11503);
  EXPECT_EQ(Title(), "Missao");
  EXPECT_EQ(Row(0), "Cace 10 lobos") << "scene help from row 0";
  EXPECT_EQ(Colour(0), 0xFFFFFF00u);
  EXPECT_EQ(g_FieldHoverItemIndex, 11503);
}

TEST_F(ItemTooltip, RefitFollowsTheLastRowWithText) {
  // Two effects fill rows 0 and 1, so the panel has to end 25 below the text of row 1.
  SetItem(530, "Luva", 0, {{3, 1}, {4, 2}});
  Show(530);
  RefitTooltipPanel(field);
  EXPECT_EQ(Panel()->height, field->TooltipRows[1]->y + TextLineHeight(field->TooltipRows[1]->textLayers[0]) + 25);
}

// A shop's price is always the last row: the rows with a text stand one under another from
// the first row's place, and the panel ends under the last of them, not under a column of
// empty rows.
TEST_F(ItemTooltip, RowsWithATextStandOneUnderAnotherAndThePanelFitsThem) {
  SetItem(520, "Arco", 64, {{3, 1}}, 1000);
  Show(520, {}, kGridShop);
  ASSERT_NE(Row(13), "");
  std::vector<float> places, texts;
  // Rows are visited by index, so texts holds the places of the filled rows in reading order,
  // while places holds all of them. Once sorted, the filled rows must own the first places without
  // a gap.
  for (const SText* row : field->TooltipRows) {
    places.push_back(row->y);
    if (row->GetText()[0] != '\0') texts.push_back(row->y);
  }
  std::sort(places.begin(), places.end());
  ASSERT_GE(texts.size(), 2u);
  // There must be at least one empty row, or the test could not tell closed-up rows from a full
  // column.
  ASSERT_LT(texts.size(), places.size());
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_FLOAT_EQ(texts[i], places[i]) << i;
  const SText& price = *field->TooltipRows[13];
  EXPECT_FLOAT_EQ(Panel()->height, price.y + TextLineHeight(price.textLayers[0]) + 25);
  EXPECT_LT(Panel()->height, places.back()) << "shorter than the rows' whole column";
}

}  // namespace
}  // namespace itemgrid
