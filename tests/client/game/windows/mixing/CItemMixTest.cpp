// The item-mixing window in the field scene over recipes of "Mixlist.bin": which recipes a
// list shows, what a selection collects from the inventory, what the mix button sends or
// refuses with which notice, and the checks of the mixing NPCs.
#include <cstring>
#include <string>

#include "../FieldWindowFixture.h"
#include "TableWriters.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/SkillRules.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SMessagePanel.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/GridRules.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"

namespace {

// The request type of most recipes here. One recipe below uses 961 instead, to show that the sent
// type comes from the recipe.
constexpr uint16_t kMixType = 960;

// Fills only the first effect pair. The tests use code 61 for a stack's piece count and code 43
// for the refine, so Item(412, 61, 5) is a stack of five.
ItemData Item(int16_t index, uint8_t code = 0, uint8_t value = 0) {
  ItemData item;
  item.ItemIndex = index;
  item.Effects[0] = {code, value};
  return item;
}

// Drives the window that belongs to the scene. A test writes recipes, places items, calls Select
// and then reads the slots, labels, request bytes or the notice of Press.
class ItemMix : public FieldWindowFixture {
protected:
  ItemMix() {
    // Each string entry holds its own number, so a notice reading "notice 412" proves that entry
    // 412 was shown.
    for (int i = 0; i < kStrDefCount; ++i) std::snprintf(g_StrDef[i], kStrDefEntrySize, "notice %d", i);
    std::strcpy(g_ItemList[412].Name, "Pocao");
    std::strcpy(g_ItemList[1].Name, "Espada");
  }
  // Both tables are globals that outlive the fixture, so names left in them would reach later
  // tests.
  ~ItemMix() override {
    g_ItemList.fill({});
    std::memset(g_StrDef, 0, sizeof g_StrDef);
  }
  CItemMix& mix() { return scene->itemMix; }
  // Recipes go in as table bytes, so a test also covers how the list reads its records.
  void Recipes(const std::vector<tables::MixRecipeSpec>& recipes, const std::vector<tables::MixCategorySpec>& categories = {}) {
    mix().list.Assign(tables::WriteMixList(recipes, categories));
  }
  // Places an item in inventory page `page` at (column, row).
  SGridControlItem* Give(int page, int column, int row, const ItemData& item) {
    // The cell gets its own heap copy, because the argument is often a temporary.
    auto* cell = new SGridControlItem(0, 0, new ItemData(item));
    // A result of 1 means the item was placed; a position that is already occupied is reported
    // here and not later as a puzzling match.
    EXPECT_EQ(scene->inventoryGrids[page]->PlaceItem(cell, column, row), 1);
    return cell;
  }
  // Selects by the recipe's result item, not its index: for a recipe {1, ..., 7} the argument is 7
  // and `selected` becomes 1. Items have to be in the inventory before this call, since the
  // matching runs as its last step.
  void Select(int32_t k1, int32_t k2, int32_t k3, int16_t result) {
    mix().ShowRecipes(k1, k2, k3);
    mix().SelectRecipe(result);
    mix().MatchInventory(scene->inventoryGrids);
  }
  std::string Label(uint32_t id) {
    auto* text = dynamic_cast<SText*>(scene->ControlContainer->FindControl(id));
    return text != nullptr && text->GetText() != nullptr ? text->GetText() : "<none>";
  }
  // A missing control gives 0, which equals none of the expected colours.
  uint32_t LabelColour(uint32_t id) {
    auto* text = dynamic_cast<SText*>(scene->ControlContainer->FindControl(id));
    return text != nullptr ? text->TextColor() : 0;
  }
  // The notice the mix button showed ("" when none) and the requests it sent.
  std::string Press(int32_t gold) {
    // Hidden first, so that a notice left from an earlier press is not taken for this one's. Only
    // the notice is returned; callers read the requests through Sent.
    scene->NoticePanel->SetVisible(0);
    mix().SendMix(scene->NoticePanel, scene->inventoryGrids, gold);
    return scene->NoticePanel->visible != 0 ? scene->NoticePanel->label->GetText() : "";
  }
  // Gives 0 for an unbound cell as well as for an empty one, so tests use result items other than
  // 0 for recipes that should show.
  int16_t ResultIn(int cell) {
    SGridControl* grid = mix().recipeCells[cell];
    return grid != nullptr && !grid->items.empty() ? grid->items[0]->GetItemData()->ItemIndex : 0;
  }
};

// A list is picked by all three keys and shown in the order of recipe indexes. Recipe 0 has the
// keys of list 67 too, yet its result 100 must not appear.
TEST_F(ItemMix, AListShowsItsRecipesFromCellZeroAndNeverRecipeZero) {
  ASSERT_NE(mix().recipeCells[0], nullptr) << "the layout binds the cells";
  // Each row is index, three keys, result item, effect pairs, request type, ingredients and price.
  // Recipe 3 is written last on purpose: its place in the window must follow its index.
  std::vector<tables::MixRecipeSpec> recipes = {{0, {67, 13, 13}, 100, {}, kMixType, {}, 0},
                                                {1, {67, 13, 13}, 101, {{43, 3}}, kMixType, {}, 0},
                                                {2, {55, 19, 13}, 102, {}, kMixType, {}, 0},
                                                {5, {67, 13, 13}, 105, {}, kMixType, {}, 0},
                                                {40, {0, 0, 0}, 140, {}, kMixType, {}, 0},
                                                {41, {0, 0, 0}, 141, {}, kMixType, {}, 0},
                                                {3, {0, 0, 0}, 103, {}, kMixType, {}, 0}};
  // Empty records belong to the crafting skill's list (keys 0): these belong elsewhere.
  for (int i = 4; i < kMixRecipeCount; ++i)
    if (i != 5 && i != 40 && i != 41) recipes.push_back({i, {99, 0, 0}, 0, {}, 0, {}, 0});
  Recipes(recipes);
  // Recipes 1 and 5 fit. Recipe 2 differs in its first key already, so the two results stand in
  // cells 0 and 1 with no gap.
  mix().ShowRecipes(67, 13, 13);
  EXPECT_EQ(ResultIn(0), 101);
  EXPECT_EQ(ResultIn(1), 105);
  EXPECT_EQ(ResultIn(2), 0);
  EXPECT_EQ(mix().recipeCells[0]->gridKind, kGridMixRecipe);
  EXPECT_EQ(mix().recipeCells[0]->items[0]->GetItemData()->Effects[0].Code, 43) << "the shown effect pairs";
  // A cell without a recipe has the plain kind, so the kind tells filled and empty cells apart.
  EXPECT_EQ(mix().recipeCells[2]->gridKind, kGridPlain);
  // The crafting skill's list: from recipe 39 on only with skill 87.
  mix().ShowRecipes(0, 0, 0);
  // Recipes 40 and 41 have the right keys but stay hidden without the skill, which leaves recipe 3
  // alone.
  EXPECT_EQ(ResultIn(0), 103);
  EXPECT_EQ(ResultIn(1), 0);
  // The skill's bit is its number modulo 24: 87 = 3 x 24 + 15, so bit 15 is set. The assertion
  // after it confirms that IsSkillLearned reads the same bit.
  objects->OwnCharacter.LearnedSkills |= 1u << (87 % 24);
  ASSERT_TRUE(IsSkillLearned(87));
  mix().ShowRecipes(0, 0, 0);
  EXPECT_EQ(ResultIn(1), 140);
  EXPECT_EQ(ResultIn(2), 141);
  // Clearing empties the cells and leaves -1, the value for no selection.
  mix().ClearRecipeGrid();
  EXPECT_EQ(ResultIn(0), 0);
  EXPECT_EQ(mix().selected, -1);
}

// In an ingredient pair the first number tells how to read the second: 0 names an item, 1 a
// category. Slot 0 wants one item 412, slot 1 three pieces of category 1, and slot 3 an item that
// is not in the inventory.
TEST_F(ItemMix, SelectionCollectsWhatTheSlotsTakeInPageRowColumnOrder) {
  tables::MixCategorySpec potions;
  potions.index = 1, potions.nameEntry = 310, potions.amount = 3, potions.templateIndex = 412;
  Recipes({{1, {0, 0, 0}, 7, {}, kMixType, {{0, 412}, {1, 1}, {0, 7000}, {0, 1}}, 500}}, {potions});
  Give(0, 4, 2, Item(412, 61, 5));  // a stack of five: never taken
  Give(0, 0, 1, Item(412, 61, 1));  // the exact slot's single piece
  Give(0, 2, 1, Item(412));         // three plain potions for the category ...
  Give(1, 0, 0, Item(412));
  Give(2, 3, 0, Item(412));
  SGridControlItem* fourth = Give(3, 0, 0, Item(412));  // ... and one too many
  // Slot 0 takes the piece at position 5 first; the category slot then gets the plain potions at
  // 7, 15 and 33. The potion on page 3 is left, as the amount of 3 is reached.
  Select(0, 0, 0, 7);
  ASSERT_EQ(mix().selected, 1);
  EXPECT_EQ(mix().slots[0].placed, 1);
  EXPECT_EQ(mix().slots[1].placed, 3);
  EXPECT_EQ(mix().slots[2].value, 7000) << "beyond the item table but inside the recipe's range";
  EXPECT_EQ(mix().slots[3].value, 1);
  // White marks an item that was not taken. The taken colour is how the player sees what is on
  // offer.
  EXPECT_EQ(fourth->sprite.color, 0xFFFFFFFFu);
  EXPECT_EQ(scene->inventoryGrids[0]->GetItemByOrigin(4, 2)->sprite.color, 0xFFFFFFFFu);
  EXPECT_EQ(scene->inventoryGrids[0]->GetItemByOrigin(0, 1)->sprite.color, kMixTakenColour);
  // Entries fill from each slot's own index on: positions 15 x page + 5 x row + column.
  const int8_t positions[4] = {5, 7, 15, 33};
  // Slot 0 fills entry 0 and slot 1 fills entries 1 to 3. The last potion is on page 2, row 0,
  // column 3: 15 x 2 + 0 + 3 = 33.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(static_cast<int8_t>(mix().request[76 + k]), positions[k]) << k;
  EXPECT_EQ(Label(CItemMix::kFirstAmountLabel + 1), " 3 / 3");
  EXPECT_EQ(LabelColour(CItemMix::kFirstAmountLabel + 1), 0xFFFFFFFFu);
  // A category slot is named by its string entry, an item slot by the item table.
  EXPECT_EQ(Label(CItemMix::kFirstNameLabel + 1), "notice 310");
  EXPECT_EQ(Label(CItemMix::kFirstNameLabel + 0), "Pocao");
  EXPECT_EQ(Label(CItemMix::kFirstNameLabel + 2), "") << "no name outside the item table";
  // An unfilled slot shows its count in red, a filled one in white.
  EXPECT_EQ(Label(CItemMix::kFirstAmountLabel + 3), " 0 / 1");
  EXPECT_EQ(LabelColour(CItemMix::kFirstAmountLabel + 3), 0xFFAA0000u);
  EXPECT_EQ(Label(CItemMix::kPriceLabel), "500");
  // Closing the window gives every offered item back.
  scene->ShowItemMixWindow(false);
  EXPECT_EQ(scene->inventoryGrids[0]->GetItemByOrigin(0, 1)->sprite.color, 0xFFFFFFFFu);
  EXPECT_EQ(ResultIn(0), 0);
}

// Reading stops at 13000, so the valid 412 behind it is not loaded either. The 7000 of the test
// above is still accepted.
TEST_F(ItemMix, AnOutOfRangeIngredientEndsTheRecipesList) {
  Recipes({{1, {0, 0, 0}, 7, {}, kMixType, {{0, 1}, {0, 13000}, {0, 412}}, 0}});
  Select(0, 0, 0, 7);
  EXPECT_EQ(mix().slots[0].value, 1);
  EXPECT_EQ(mix().slots[1].value, 0);
  EXPECT_EQ(mix().slots[2].value, 0);
}

// A refusal shows one notice and sends nothing. With nothing placed the one-ingredient recipe
// gives 413, while the two-ingredient recipe with only its sword gives 412. The price is
// inclusive: 9999 gold is refused for 10000, and 10000 is enough.
TEST_F(ItemMix, TheMixButtonSendsOrNamesWhatIsMissing) {
  const std::vector<tables::MixRecipeSpec> recipes = {
      {1, {0, 0, 0}, 7, {}, kMixType, {{0, 1}}, 10000},
      {2, {0, 0, 0}, 8, {}, kMixType, {{0, 1}, {0, 412}}, 0},
      {3, {54, 8, 13}, 9, {}, 961, {{0, 1}, {0, 412}}, 0},
  };
  Recipes(recipes);
  const struct {
    const char* name;
    int32_t keys[3];
    int16_t result;
    bool withSword, withPotion;
    int32_t gold;
    const char* notice;
    uint16_t sent;  // the request's type, 0 none
  } cases[] = {
      {"nothing selected", {0, 0, 0}, 0, true, true, 0, "notice 412", 0},
      {"the one ingredient missing", {0, 0, 0}, 7, false, false, 99999, "notice 413", 0},
      {"price 10000 with 9999 gold", {0, 0, 0}, 7, true, false, 9999, "notice 414", 0},
      {"enough gold", {0, 0, 0}, 7, true, false, 10000, "", kMixType},
      {"an entry missing", {0, 0, 0}, 8, true, false, 0, "notice 412", 0},
      {"list 54 sends with entries missing", {54, 8, 13}, 9, true, false, 0, "", 961},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The pages still hold the items of the previous case, which would block the same positions or
    // be matched again.
    for (SGridControl* page : scene->inventoryGrids) page->Clear();
    if (c.withSword) Give(0, 0, 0, Item(1));
    if (c.withPotion) Give(0, 1, 0, Item(412));
    Select(c.keys[0], c.keys[1], c.keys[2], c.result);
    // Emptied after the selection, so that only what the press sends is counted.
    socket.Queued.clear();
    EXPECT_EQ(Press(c.gold), c.notice);
    const auto sent = c.sent != 0 ? Sent(c.sent) : std::vector<std::vector<uint8_t>>{};
    EXPECT_EQ(sent.size(), c.sent != 0 ? 1u : 0u);
    // A refused press must not queue a packet of another type either.
    EXPECT_TRUE(socket.Queued.empty() || c.sent != 0);
    if (sent.empty()) continue;
    const std::vector<uint8_t>& request = sent[0];
    // Asserted, because the reads below go up to byte 77.
    ASSERT_EQ(request.size(), 84u);
    EXPECT_EQ(ReadU16(request.data() + 6), kOwnId);
    EXPECT_EQ(ReadU16(request.data() + 12), 1) << "the sword's copy";
    // The sword lies on page 0 at (0, 0), hence position 0. The next entry holds -1, the mark for
    // no item, both for the one-ingredient recipe and for list 54 with its potion missing.
    EXPECT_EQ(static_cast<int8_t>(request[76]), 0);
    EXPECT_EQ(static_cast<int8_t>(request[77]), -1);
    EXPECT_TRUE(mix().selected >= 0) << "the window stays as it was";
  }
}

// Every case places all ingredients of its recipe and the price is 0, so a refusal with notice 274
// comes from the check of the pieces and not from a missing item or gold.
TEST_F(ItemMix, TheUpgradeNpcChecksItsPiecesAndItsPartner) {
  // List 67 on field (25, 13): an upgrade piece at refine 9, its partner at refine 15 and
  // the stone its range wants.
  Recipes({{1, {67, 25, 13}, 50, {}, kMixType, {{0, 1903}, {0, 2612}, {0, 772}}, 0},
           {2, {67, 25, 13}, 51, {}, kMixType, {{0, 1903}, {0, 2612}, {0, 542}}, 0},
           {3, {67, 25, 13}, 52, {}, kMixType, {{0, 413}, {0, 2612}}, 0},
           {4, {67, 25, 13}, 53, {}, kMixType, {{0, 1234}, {0, 1222}, {0, 542}}, 0}});
  const struct {
    const char* name;
    int16_t result;
    ItemData pieces[3];
    const char* notice;
  } cases[] = {
      {"1903, 2612 and 772", 50, {Item(1903, 43, 9), Item(2612, 43, 250), Item(772)}, ""},
      {"the wrong stone", 51, {Item(1903, 43, 9), Item(2612, 43, 250), Item(542)}, "notice 274"},
      {"refine 8", 50, {Item(1903, 43, 8), Item(2612, 43, 250), Item(772)}, "notice 274"},
      {"a partner below 15", 50, {Item(1903, 43, 9), Item(2612, 43, 9), Item(772)}, "notice 274"},
      {"413 passes at once", 52, {Item(413), Item(2612), Item(0)}, ""},
      {"a run's partner at its own place", 53, {Item(1234, 43, 9), Item(1222, 43, 250), Item(542)}, "notice 274"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (SGridControl* page : scene->inventoryGrids) page->Clear();
    // Pieces go into the first row in slot order. Index 0 stands for no piece, as in the case of
    // 413, whose recipe has only two ingredients.
    for (int k = 0; k < 3; ++k)
      if (c.pieces[k].ItemIndex != 0) Give(0, k, 0, c.pieces[k]);
    Select(67, 25, 13, c.result);
    socket.Queued.clear();
    EXPECT_EQ(Press(0), c.notice);
    // Exactly one request when no notice is expected, otherwise none.
    EXPECT_EQ(Sent(kMixType).size(), *c.notice == '\0' ? 1u : 0u);
  }
}

// The keys after 54 matter: list (54, 8, 13) above sends with an entry missing, while (54, 19, 13)
// refuses the same offer.
TEST_F(ItemMix, ARuleThatReadsAnEmptyEntryFailsWithItsNotice) {
  // List 54's piece check reads entry 1; the offer leaves it empty.
  Recipes({{1, {54, 19, 13}, 9, {}, kMixType, {{0, 1}, {0, 412}}, 0},
           {2, {55, 0, 0}, 10, {}, kMixType, {{0, 1}}, 0}});
  Give(0, 0, 0, Item(1));
  Select(54, 19, 13, 9);
  EXPECT_EQ(Press(0), "notice 274");
  Select(55, 0, 0, 10);
  // Called directly, so that the result itself is checked. The last line then covers both recipes:
  // neither sent a request.
  EXPECT_FALSE(mix().ValidateMix(scene->NoticePanel, scene->inventoryGrids));
  EXPECT_TRUE(Sent(kMixType).empty());
}

// These categories accept item ranges: 1 to 6 for the swords, which takes item 3, and 413 alone
// for the stacks. Cell 1 is still empty after Select, so the sword gets there by hand.
TEST_F(ItemMix, HandPickedItemsFillTheFirstSlotTakingThem) {
  tables::MixCategorySpec swords;
  swords.index = 2, swords.nameEntry = 311, swords.amount = 1;
  swords.ranges[0][0] = 1, swords.ranges[0][1] = 6;
  tables::MixCategorySpec stacks;
  stacks.index = 27, stacks.amount = 1;
  stacks.ranges[0][0] = 413, stacks.ranges[0][1] = 413;
  Recipes({{1, {0, 0, 0}, 7, {}, kMixType, {{1, 27}, {1, 2}}, 0}}, {swords, stacks});
  SGridControlItem* wrongStack = Give(1, 2, 1, Item(413, 61, 3));
  SGridControlItem* sword = Give(1, 1, 2, Item(3));
  Select(0, 0, 0, 7);
  // Item 413 is in the range of slot 0, but its stack of three is refused and no later slot is
  // tried.
  mix().PlaceIngredient(wrongStack, scene->inventoryGrids, 1);
  EXPECT_TRUE(mix().ingredientCells[0]->items.empty()) << "only the ten-piece stack counts";
  EXPECT_TRUE(mix().ingredientCells[1]->items.empty()) << "and it ends the click";
  mix().PlaceIngredient(sword, scene->inventoryGrids, 1);
  ASSERT_EQ(mix().ingredientCells[1]->items.size(), 1u);
  EXPECT_EQ(sword->sprite.color, kMixTakenColour);
  // Page 1, row 2, column 1 gives 15 + 10 + 1 = 26. It is stored at entry 1 because slot 1 took
  // the sword.
  EXPECT_EQ(static_cast<int8_t>(mix().request[76 + 1]), 15 + 10 + 1);
  EXPECT_EQ(mix().slots[1].placed, 1);
  mix().PlaceIngredient(sword, scene->inventoryGrids, 1);
  EXPECT_EQ(mix().ingredientCells[1]->items.size(), 1u) << "an offered item is not taken twice";
}

// Recipe data and slot values do not depend on the controls. With every lookup failing, the
// selection still ends at recipe 1 and slot 0 still holds its ingredient, so each step has to
// tolerate null cells and labels.
TEST_F(ItemMix, ALayoutWithoutItsControlsBindsNothingAndStillWorks) {
  SControlContainer empty(scene);
  CItemMix bare;
  bare.Init(&empty, kOwnId);  // no label 81948, no cells
  bare.list.Assign(tables::WriteMixList({{1, {0, 0, 0}, 7, {}, kMixType, {{0, 1}}, 0}}, {}));
  bare.ShowRecipes(0, 0, 0);
  bare.SelectRecipe(7);
  bare.MatchInventory(scene->inventoryGrids);
  EXPECT_EQ(bare.panel, nullptr);
  EXPECT_EQ(bare.selected, 1);
  EXPECT_EQ(bare.slots[0].value, 1);
}

}  // namespace
