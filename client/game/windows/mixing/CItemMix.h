#pragma once
// The item-mixing window: a mixing NPC (or the crafting skill) offers a list of recipes;
// the player picks a result, the window shows its ingredients and collects matching items
// from the inventory, the player adds the items chosen by hand, and the mix button sends
// one request naming the offered inventory items. The client checks the offer against the
// recipe and the fixed rules of each mixing NPC before it sends.
#include <cstdint>

#include "game/core/data/ItemData.h"
#include "game/windows/mixing/MixList.h"

class SControlContainer;
class SControl;
class SGridControl;
class SGridControlItem;
class SMessagePanel;

inline constexpr int kMixRecipeCells = 24;
inline constexpr int kMixRequestSize = 84;  // header, eight items at 12, eight positions at 76
inline constexpr uint32_t kMixTakenColour = 0xFFFF0000;  // inventory items offered to the mix

// Binds the layout's cells first .. first + count - 1 as plain grids (null where missing).
void BindWindowCells(SControlContainer* container, SGridControl** cells, int count, uint32_t first);
// Turns the layout's label 81948 black; a layout without it loses nothing else.
void DarkenWindowLabel(SControlContainer* container);
// Shows string-table entry `entry` in the notice bar for 2000 ms with its sound.
void ShowMixNotice(SMessagePanel* notices, int32_t entry);

class CItemMix {
public:
  static constexpr uint32_t kPanel = 81921, kMixButton = 81923, kFirstRecipeCell = 81924;
  static constexpr uint32_t kFirstIngredientCell = 81981, kPriceLabel = 81949;
  static constexpr uint32_t kFirstAmountLabel = 81951, kFirstNameLabel = 81959, kDarkLabel = 81948;

  struct Slot {
    int32_t value = 0;   // item index (exact) or category index
    int32_t placed = 0;  // pieces offered
    int32_t exact = 0;   // 1: an exact item, 0: a category
  };

  virtual ~CItemMix() = default;

  // Binds the window's controls of the field layout, places and hides the panel.
  void Init(SControlContainer* container, int32_t ownId);
  // Reads ".\Mixlist.bin" (a message box when it is missing).
  void LoadMixList();
  // Lists the recipes of a list (at most 24) as result items in the recipe cells.
  void ShowRecipes(int32_t key1, int32_t key2, int32_t key3);
  // Empties the recipe cells and everything below them.
  void ClearRecipeGrid();
  // Selects the listed recipe of that result and shows its ingredients.
  void SelectRecipe(int32_t resultIndex);
  // Empties the ingredient cells, slots and labels.
  void ClearIngredients();
  // Collects matching items of the four inventory pages automatically.
  void MatchInventory(SGridControl* const* pages);
  // Adds a hand-picked inventory item of page `page` (0..3) to the first slot taking it.
  void PlaceIngredient(SGridControlItem* clicked, SGridControl* const* pages, int32_t page);
  // Rewrites the amount, name and price labels.
  void RefreshIngredientTexts();
  // The mix button: checks the offer and sends the request, else shows a notice.
  void SendMix(SMessagePanel* notices, SGridControl* const* pages, int32_t gold);
  // The checks of the mixing NPCs; false after showing the failed rule's notice.
  bool ValidateMix(SMessagePanel* notices, SGridControl* const* pages);
  // Whether an item meets a template's rules (count above 3: the same index and all three).
  static bool MatchTemplate(const ItemTemplate& itemTemplate, const ItemData& item, int count);
  // Whether an item meets a category's lists and ranges.
  bool CheckCategoryRules(int32_t category, const ItemData& item) const;

  SControlContainer* container = nullptr;
  SControl* panel = nullptr;
  SGridControl* recipeCells[kMixRecipeCells] = {};
  SGridControl* ingredientCells[kMixIngredientCount] = {};
  int32_t keys[3] = {};
  int32_t listed[kMixRecipeCells] = {};  // recipe indices; 0 = empty
  int16_t selected = -1;                 // the selected recipe, -1 none
  Slot slots[kMixIngredientCount];
  SGridControl* const* pages = nullptr;
  int32_t ownId = 0;
  uint8_t request[kMixRequestSize] = {};
  MixList list;

private:
  void RebindCells();
  void ResetRequest();
  void SelectRecipeAt(int recipe);
  bool Accepts(int slot, const ItemData& item, bool& endClick) const;
  int32_t Required(const Slot& slot) const;
  // The inventory item at request entry k's position, or null.
  const ItemData* OfferedItem(int k, SGridControl* const* inventory) const;
  int ValidateNotice(SGridControl* const* inventory) const;
};
