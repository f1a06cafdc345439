/*
 * Checks how an item's index and effect pairs combine with the global item table to give refine
 * levels, ability values and amounts. Each test fills a few entries of g_ItemList, builds items by
 * value and compares what the rule functions return. Several tests put the same item to two
 * functions, because they treat table values, own pairs and index limits differently. The
 * equipment test goes one step further and sums over the worn items of a CharacterRecord.
 */
#include "game/core/data/ItemRules.h"

#include <gtest/gtest.h>

#include "game/core/data/GameTables.h"

namespace {

// Pairs fill the slots from the front and the rest keep their defaults. Nothing checks the count,
// so a caller may pass at most the three pairs that an item holds.
ItemData Item(int index, std::initializer_list<ItemEffect> pairs = {}) {
  ItemData item;
  item.ItemIndex = static_cast<int16_t>(index);
  int i = 0;
  for (const ItemEffect& p : pairs) item.Effects[i++] = p;
  return item;
}

class ItemRulesTest : public ::testing::Test {
protected:
  // The table is global and outlives a test, so without this reset the effects set by one test
  // would count in the next.
  void SetUp() override { g_ItemList.fill({}); }
  ItemListEntry& Kind(int index) { return g_ItemList[static_cast<size_t>(index)]; }
  // Overwrites one slot and leaves the others alone, so a second call with the same slot replaces
  // the earlier effect.
  void TableEffect(int index, int slot, int16_t code, int16_t value) { Kind(index).Effects[slot] = {code, value}; }
};

// The expected levels of item 100 fit value % 10 below 230 and 10 + (value - 230) / 4 from there:
// 229 gives 9, 234 gives 10 + 1 and 255 gives 10 + 6. Items 2340 and 3250 report 0 in spite of
// their pair, and item 786 reports the raw value.
TEST_F(ItemRulesTest, RefineLevelFromTheRefinePair) {
  struct Case {
    ItemData item;
    int level;
  };
  for (const Case& c : std::vector<Case>{
           {Item(100, {{43, 233}}), 10},
           {Item(100, {{43, 234}}), 11},
           {Item(100, {{43, 255}}), 16},
           {Item(100, {{43, 229}}), 9},
           {Item(100, {{115, 17}}), 7},
           {Item(100, {{116, 3}, {43, 5}}), 5},  // code 43 wins over an earlier 115..126
           {Item(100, {{2, 9}}), 0},
           {Item(2340, {{43, 5}}), 0},
           {Item(3250, {{43, 5}}), 0},
           {Item(786, {{43, 50}}), 50},
       }) {
    EXPECT_EQ(GetItemRefineLevel(&c.item), c.level) << c.item.ItemIndex << " " << int(c.item.Effects[0].Code);
  }
  // Code and value may come from different pairs: the code is that of the 43 pair, while the value
  // 240 is that of the first pair by position.
  const ItemData mixed = Item(100, {{117, 240}, {43, 233}});
  EXPECT_EQ(GetItemRefineCode(&mixed), 43);
  EXPECT_EQ(GetItemRefineValue(&mixed), 240);
  EXPECT_EQ(GetItemRefineVariant(&mixed), 7);  // level 10, first pair by position: 5 + 10 % 4
  // The tier is the tens digit here: 57 / 10 = 5.
  const ItemData tiered = Item(100, {{43, 57}});
  EXPECT_EQ(GetItemRefineTier(&tiered), 5);
  EXPECT_EQ(GetItemRefineTier(&mixed), 0);  // above 210
  EXPECT_TRUE(ItemHasRefineEffect(&tiered));
  const ItemData full = Item(100, {{2, 1}, {3, 1}, {126, 1}});
  EXPECT_FALSE(ItemHasRefineEffect(&full));
}

// Here h is the refine level, plus one when bit 0x100 of the position mask is set. Up to 10 each
// point adds ten percent, so 100 becomes 190 at h = 9 and 200 at h = 10; h = 11 already gives 220.
TEST_F(ItemRulesTest, RefineScalesByLevelAndPositionBits) {
  TableEffect(100, 0, 2, 100);
  TableEffect(786, 0, 2, 100);
  struct Case {
    int index;
    uint32_t mask;
    uint8_t refine;
    int32_t value;
  };
  for (const Case& c : std::vector<Case>{
           {100, 0, 0, 100},
           {100, 0, 9, 190},       // h = 9
           {100, 0x100, 9, 200},   // h = 10
           {100, 0x100, 233, 220}, // level 10, h = 11
           {100, 0, 254, 400},     // level 16
           {786, 0, 50, 40},       // raw level 50: 40 percent
       }) {
    // Item 100 appears with and without the bit, so every row must write its own mask over the
    // previous one.
    Kind(c.index).PositionMask = c.mask;
    const ItemData item = Item(c.index, {{43, c.refine}});
    EXPECT_EQ(GetItemAbility(&item, 2), c.value) << c.index << " " << int(c.refine);
  }
}

// Code 29 is capped: the table value 5 counts as 2 on the plain item and 3 at refine level 9. Code
// 47 is multiplied by the level, 10 * 9 = 90.
TEST_F(ItemRulesTest, LimitedAndRefineMultipliedCodes) {
  TableEffect(100, 0, 29, 5);
  TableEffect(100, 1, 33, 9);
  TableEffect(100, 2, 47, 10);
  TableEffect(20, 0, 47, 10);
  const ItemData plain = Item(100), refined = Item(100, {{43, 9}}), low = Item(20, {{43, 3}});
  EXPECT_EQ(GetItemAbility(&plain, 29), 2);
  EXPECT_EQ(GetItemAbility(&refined, 29), 3);
  EXPECT_EQ(GetItemAbility(&plain, 33), 0);
  EXPECT_EQ(GetItemAbility(&plain, 47), 0);
  // Unlike GetItemAbility, the list variant keeps the plain table value at level 0 and applies the
  // refine to low items too: 10 * 3 = 30.
  EXPECT_EQ(GetItemListAbility(&plain, 47), 10);
  EXPECT_EQ(GetItemAbility(&refined, 47), 90);
  EXPECT_EQ(GetItemAbility(&low, 47), 0);  // refine counts only above item 40
  EXPECT_EQ(GetItemListAbility(&low, 47), 30);
  // A value of 9 for code 33 gave 0 above; 5 passes, and refine level 9 does not scale it.
  Kind(100).Effects[1] = {33, 5};
  EXPECT_EQ(GetItemAbility(&refined, 33), 5);
}

// The last table index is 6499, where table and own pair add up to 7 + 1 = 8. Past it the four
// table functions return 0, but SumItemEffect never needs the table and still finds the own pair.
TEST_F(ItemRulesTest, IndexLimitsOfEveryAbilityFunction) {
  TableEffect(0, 0, 2, 7);
  TableEffect(6499, 0, 2, 7);
  const ItemData last = Item(6499, {{2, 1}}), beyond = Item(6500, {{2, 1}}), none = Item(0, {{2, 1}});
  EXPECT_EQ(GetItemAbility(&last, 2), 8);
  for (auto f : {GetItemAbility, GetItemListAbility, GetItemBaseAbility, GetItemEffectTotal}) {
    EXPECT_EQ(f(&beyond, 2), 0);
  }
  EXPECT_EQ(SumItemEffect(&beyond, 2), 1);
  EXPECT_EQ(GetItemAbility(&none, 2), 0);
  EXPECT_EQ(GetItemListAbility(&none, 2), 0);
  EXPECT_EQ(SumItemEffect(&none, 2), 0);
  // Index 0 means no item to the other functions, yet this one treats it like any entry: 7 + 1.
  EXPECT_EQ(GetItemBaseAbility(&none, 2), 8);
}

TEST_F(ItemRulesTest, CodeRulesOfGetItemAbility) {
  Kind(100).Class = 30;
  TableEffect(100, 0, 67, 5);
  TableEffect(100, 1, 45, 4);
  TableEffect(100, 2, 26, 1);
  Kind(100).RequiredLevel = 33;
  Kind(100).PositionMask = 32;
  const ItemData plain = Item(100, {{26, 1}}), changed = Item(100, {{0, 0}, {69, 2}});
  EXPECT_EQ(GetItemAbility(&plain, 67), 0);  // weapon classes only
  Kind(100).Class = 45;
  EXPECT_EQ(GetItemAbility(&plain, 67), 5);
  // The table and the item's own pair each hold a 1, so 10 + 10.
  EXPECT_EQ(GetItemAbility(&plain, 26), 20);  // a value of 1 counts 10
  EXPECT_EQ(GetItemAbility(&plain, 1), 33);
  EXPECT_EQ(GetItemAbility(&plain, 17), 32);
  EXPECT_EQ(GetItemAbility(&changed, 45), 6);  // read as 69: table 45 counts, own 69 adds
  EXPECT_EQ(GetItemBaseAbility(&changed, 45), 2);  // table 45/69 never count here
  // No table entry was set for this index, so the bit comes from a rule on the index itself.
  const ItemData saddle = Item(4200);
  EXPECT_EQ(GetItemAbility(&saddle, 17), 0x10000);
}

TEST_F(ItemRulesTest, MountsAndFixedStatItems) {
  TableEffect(2370, 0, 2, 11);
  ItemData mount = Item(2370, {{1, 0}, {10, 77}, {5, 6}});  // state 1, level 10, bytes 77, 5, 6
  EXPECT_EQ(GetItemAbility(&mount, 2), (10 + 20) * 500 / 100);
  EXPECT_EQ(GetItemAbility(&mount, 60), (10 + 15) * 85 / 100);
  EXPECT_EQ(GetItemAbility(&mount, 40), 80);
  EXPECT_EQ(GetItemAbility(&mount, 80), 1);
  EXPECT_EQ(GetItemAbility(&mount, 81), 10);
  EXPECT_EQ(GetItemAbility(&mount, 79), 77);
  EXPECT_EQ(GetItemAbility(&mount, 82), 5);
  EXPECT_EQ(GetItemAbility(&mount, 83), 6);
  // Level and the other bytes stay in place, which shows that the state alone switches the mount
  // formulas off.
  mount.Effects[0] = {0, 0};  // state 0: the table value
  EXPECT_EQ(GetItemAbility(&mount, 2), 11);
  // Neither item has a table entry, so 350 and 65 come from the index.
  const ItemData fixed = Item(3981), late = Item(3996);
  EXPECT_EQ(GetItemAbility(&fixed, 2), 350);
  EXPECT_EQ(GetItemAbility(&late, 60), 65);
  EXPECT_EQ(GetItemListAbility(&late, 60), 0);  // 3995.. go the general way there
}

TEST_F(ItemRulesTest, EquipmentSum) {
  CharacterRecord r;
  TableEffect(100, 0, 3, -20);
  TableEffect(101, 0, 3, 5);
  r.Equipment[2] = Item(100);
  r.Equipment[3] = Item(101);
  EXPECT_EQ(GetEquipAbility(&r, 3), 0);  // a negative sum is 0
  // Replaces the -20 in the same slot, so the sum is now 20 + 5.
  TableEffect(100, 0, 3, 20);
  EXPECT_EQ(GetEquipAbility(&r, 3), 25);
  EXPECT_EQ(GetEquipAbility(&r, 27), 0);
  // No worn item carries code 27; the 2 comes from the character's class and learned skill bit.
  r.Class = 3;
  r.LearnedSkills = 1u << 19;
  EXPECT_EQ(GetEquipAbility(&r, 27), 2);
}

// Setting an amount turns the 59 pair into a 61 pair instead of taking the free third slot. With
// three unrelated pairs nothing is written, and an item without an amount, or with a stored 0,
// counts as 1.
TEST_F(ItemRulesTest, Amounts) {
  ItemData potion = Item(412, {{59, 1}, {2, 5}, {0, 0}});
  EXPECT_EQ(GetItemAmount(&potion), 1);
  SetItemAmount(&potion, 30);
  EXPECT_EQ(potion.Effects[0].Code, 61);
  EXPECT_EQ(GetItemAmount(&potion), 30);
  ItemData full = Item(100, {{2, 1}, {3, 1}, {4, 1}});
  SetItemAmount(&full, 9);
  EXPECT_EQ(full.Effects[0].Code, 2);
  EXPECT_EQ(full.Effects[2].Code, 4);
  EXPECT_EQ(GetItemAmount(&full), 1);
  ItemData zero = Item(100, {{61, 0}});
  EXPECT_EQ(GetItemAmount(&zero), 1);
}

}  // namespace
