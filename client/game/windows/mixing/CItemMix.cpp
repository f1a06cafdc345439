// The item-mixing window's lists: binding, the recipe list, selecting a recipe and the
// ingredient labels.
#include "game/windows/mixing/CItemMix.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/SkillRules.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/ui/layout/UILayout.h"

namespace {

// Byte offsets in the request: the items fill bytes 12 to 75, and one position byte per ingredient
// follows.
constexpr int kItemsAt = 12, kPositionsAt = 76;
constexpr int kHighMixSkill = 87, kFirstHighRecipe = 39;
constexpr int32_t kValueLimit = 13000;  // ingredient values 1..12999
constexpr uint32_t kRed = 0xFFAA0000, kWhite = 0xFFFFFFFF;
constexpr int32_t kGridMixIngredient = 25;

// An item's name from the item table; none outside the table.
std::string ItemName(int32_t index) {
  const ItemListEntry* row = FindItemRow(index);
  // The length is bounded by the field, as a name may fill it without a terminator.
  return row != nullptr ? std::string(row->Name, strnlen(row->Name, sizeof row->Name)) : std::string();
}

std::string StrDefText(uint32_t entry) {
  // The comparison is unsigned and comes before the cast, so a huge entry becomes -1 and not some
  // other index.
  const char* text = StrDef(entry < static_cast<uint32_t>(kStrDefCount) ? static_cast<int>(entry) : -1);
  return std::string(text, strnlen(text, kStrDefEntrySize));
}

// Deletes a cell's items; a carried one leaves the cursor first.
void EmptyCell(SGridControl* cell) {
  if (cell == nullptr) return;
  if (g_SCursor != nullptr)
    for (SGridControlItem* item : cell->items)
      if (g_SCursor->carried == item) g_SCursor->carried = nullptr;
  cell->Clear();
}

void ShowItemIn(SGridControl* cell, const ItemData& data, int32_t kind) {
  if (cell == nullptr) return;
  // The item gets its own copy of the data, so callers can pass a local. The null test comes
  // first, so nothing is allocated for a missing cell.
  cell->PlaceItem(new SGridControlItem(0, 0, new ItemData(data)), 0, 0);
  cell->gridKind = kind;
}

void ShowMixWindow(bool show) {
  // Does nothing when the current scene is not a field scene.
  if (auto* field = dynamic_cast<KNFieldScene*>(g_CurrentScene)) field->ShowItemMixWindow(show);
}

}  // namespace

// Finds cells by consecutive control ids: cell i has the id first + i. A missing control leaves
// null, which the users of the cells test for. Each cell found also goes back to the plain kind,
// undoing the kind ShowItemIn gave it.
void BindWindowCells(SControlContainer* root, SGridControl** cells, int count, uint32_t first) {
  for (int i = 0; i < count; ++i) {
    cells[i] = root != nullptr ? dynamic_cast<SGridControl*>(root->FindControl(first + static_cast<uint32_t>(i))) : nullptr;
    if (cells[i] != nullptr) cells[i]->gridKind = kGridPlain;
  }
}

void DarkenWindowLabel(SControlContainer* root) {
  if (root == nullptr) return;
  if (auto* dark = dynamic_cast<SText*>(root->FindControl(CItemMix::kDarkLabel))) dark->SetTextColor(0xFF000000);
}

void CItemMix::Init(SControlContainer* root, int32_t id) {
  container = root;
  ownId = id;
  if (container == nullptr) return;
  panel = container->FindControl(kPanel);
  if (panel != nullptr) {
    SetPanelPosScaled(panel, 295, 35);
    panel->SetVisible(0);
  }
  RebindCells();
  DarkenWindowLabel(container);
  // Clears the whole request, header included. ResetRequest must come after it, since it fills the
  // positions with 0xFF.
  std::memset(request, 0, sizeof request);
  ResetRequest();
}

void CItemMix::LoadMixList() { LoadMixListFile(list); }

void CItemMix::RebindCells() {
  BindWindowCells(container, recipeCells, kMixRecipeCells, kFirstRecipeCell);
  BindWindowCells(container, ingredientCells, kMixIngredientCount, kFirstIngredientCell);
}

// The items and positions of the request; its header is written when it is sent.
void CItemMix::ResetRequest() {
  // Clears 76 - 12 = 64 bytes and leaves the 12 header bytes alone.
  std::memset(request + kItemsAt, 0, kPositionsAt - kItemsAt);
  std::memset(request + kPositionsAt, 0xFF, kMixIngredientCount);
}

void CItemMix::ShowRecipes(int32_t key1, int32_t key2, int32_t key3) {
  // The keys are kept because SelectRecipe accepts only recipes of the list on show.
  keys[0] = key1, keys[1] = key2, keys[2] = key3;
  ClearRecipeGrid();
  int kept = 0;
  // Recipes from 39 on need skill 87 when the first key is 0; with another first key they are
  // listed without it.
  const bool highRecipes = key1 != 0 || IsSkillLearned(kHighMixSkill);
  // Recipe 0 is never listed: a list slot of 0 is an empty one.
  for (int i = 1; i < kMixRecipeCount && kept < kMixRecipeCells; ++i) {
    const MixRecipe recipe = list.Recipe(i);
    if (recipe.keys[0] != key1 || recipe.keys[1] != key2 || recipe.keys[2] != key3) continue;
    // A skipped recipe takes no cell, so the list has no gaps.
    if (i >= kFirstHighRecipe && !highRecipes) continue;
    ItemData shown;
    shown.ItemIndex = recipe.result;
    std::memcpy(shown.Effects, recipe.resultEffects, sizeof shown.Effects);
    ShowItemIn(recipeCells[kept], shown, kGridMixRecipe);
    // Runs parallel to the cells: cell k shows the result of recipe listed[k].
    listed[kept++] = i;
  }
  ResetRequest();
}

void CItemMix::ClearRecipeGrid() {
  selected = -1;
  std::fill(std::begin(listed), std::end(listed), 0);
  for (SGridControl* cell : recipeCells) EmptyCell(cell);
  RebindCells();
  // The ingredients belong to the selected recipe, so they go with the list.
  ClearIngredients();
}

void CItemMix::ClearIngredients() {
  for (SGridControl* cell : ingredientCells) EmptyCell(cell);
  // Done after emptying, so the cells lose the ingredient kind along with their items.
  RebindCells();
  std::fill(std::begin(slots), std::end(slots), Slot{});
  ResetRequest();
  if (container == nullptr) return;
  for (uint32_t i = 0; i < kMixIngredientCount; ++i)
    for (uint32_t id : {kFirstAmountLabel + i, kFirstNameLabel + i})
      if (auto* label = dynamic_cast<SText*>(container->FindControl(id))) label->SetText("");
  if (auto* price = dynamic_cast<SText*>(container->FindControl(kPriceLabel))) price->SetText("");
}

void CItemMix::SelectRecipe(int32_t resultIndex) {
  // Comes before the range check, so a result that is refused or not found leaves the ingredients
  // empty.
  ClearIngredients();
  if (resultIndex > kValueLimit) return;
  // A list that names one result twice takes each of its recipes in turn; the last stays.
  for (int i = 0; i < kMixRecipeCount; ++i) {
    const MixRecipe recipe = list.Recipe(i);
    if (recipe.result != resultIndex || recipe.keys[0] != keys[0] || recipe.keys[1] != keys[1] ||
        recipe.keys[2] != keys[2])
      continue;
    // Clears what an earlier match filled in; otherwise its slots would remain where the next
    // recipe has fewer ingredients.
    ClearIngredients();
    SelectRecipeAt(i);
  }
}

void CItemMix::SelectRecipeAt(int recipeIndex) {
  selected = static_cast<int16_t>(recipeIndex);
  const MixRecipe recipe = list.Recipe(recipeIndex);
  for (int j = 0; j < kMixIngredientCount; ++j) {
    const MixIngredient& ingredient = recipe.ingredients[j];
    // The first value outside the range ends the recipe: with 500, 0, 600 only the first slot is
    // filled.
    if (ingredient.value < 1 || ingredient.value >= kValueLimit) return;
    slots[j].value = ingredient.value;
    if (ingredient.kind == kIngredientExact) {
      slots[j].exact = 1;
      ItemData wanted;
      wanted.ItemIndex = static_cast<int16_t>(ingredient.value);
      ShowItemIn(ingredientCells[j], wanted, kGridMixIngredient);
    } else if (ingredient.kind == kIngredientListLink) {
      // Another list takes the window's place.
      ShowMixWindow(false);
      // The ingredient's value becomes the first key of the new list. ShowRecipes also resets the
      // selection and the slots filled so far.
      ShowRecipes(ingredient.value, 0, 0);
      ShowMixWindow(true);
    } else {
      slots[j].exact = 0;
      // The slot keeps its value but shows no item, and Required gives 0 for it.
      if (ingredient.value >= kMixCategoryCount) continue;
      const ItemTemplate wanted = list.Category(ingredient.value).itemTemplate;
      if (wanted.index <= 0) continue;  // filled by hand
      ItemData shown;
      shown.ItemIndex = wanted.index;
      shown.Effects[0] = wanted.rules[0];
      ShowItemIn(ingredientCells[j], shown, kGridMixIngredient);
    }
  }
}

// An exact item is needed once and a category as often as its amount says. A value outside the
// category table gives 0, which means no amount is shown.
int32_t CItemMix::Required(const Slot& slot) const {
  if (slot.exact != 0) return 1;
  return slot.value < kMixCategoryCount ? static_cast<int32_t>(list.Category(slot.value).amount) : 0;
}

void CItemMix::RefreshIngredientTexts() {
  if (container == nullptr) return;
  const auto label = [&](uint32_t id) { return dynamic_cast<SText*>(container->FindControl(id)); };
  // Blanks every label and turns it red first, so slots without a value show nothing and only
  // complete ones are turned white below.
  for (uint32_t i = 0; i < kMixIngredientCount; ++i)
    for (uint32_t id : {kFirstAmountLabel + i, kFirstNameLabel + i})
      if (SText* text = label(id)) text->SetText(""), text->SetTextColor(kRed);
  if (SText* price = label(kPriceLabel); price != nullptr && selected >= 0) {
    price->digitGrouping = 1;
    price->SetText(std::to_string(list.Recipe(selected).price));
  }
  for (uint32_t j = 0; j < kMixIngredientCount; ++j) {
    const Slot& slot = slots[j];
    if (slot.value <= 0) continue;
    SText* name = label(kFirstNameLabel + j);
    SText* amount = label(kFirstAmountLabel + j);
    if (name != nullptr) {
      const bool category = slot.exact == 0 && slot.value < kMixCategoryCount;
      name->SetText(slot.exact != 0 ? ItemName(slot.value)
                    : category      ? StrDefText(list.Category(slot.value).nameEntry)
                                    : std::string());
    }
    const int32_t required = Required(slot);
    if (amount != nullptr && required != 0) {
      char text[32];
      std::snprintf(text, sizeof text, " %d / %d", slot.placed, required);
      amount->SetText(text);
    }
    // With 5 required, 3 placed reads " 3 / 5" in red and 5 placed turns white. The test is for
    // equality, so more than required stays red, and so does a slot where both are 0.
    if (slot.placed == required && slot.placed != 0)
      for (SText* text : {name, amount})
        if (text != nullptr) text->SetTextColor(kWhite);
  }
}
