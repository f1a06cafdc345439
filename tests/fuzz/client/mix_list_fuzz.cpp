// "Mixlist.bin", the item-mixing recipes (any size; a short file leaves the rest of the
// tables as they were), then every list the file names is shown and each of its results
// selected against four inventory pages, the offer collected, a piece picked by hand and
// the mix button pressed: arbitrary recipes and categories over the item rules.
#include <cstddef>
#include <cstdint>

#include "ClientWorld.h"
#include "game/core/data/GameTables.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/windows/mixing/CItemMix.h"

namespace {

// Four inventory pages holding a few pieces the rules look at.
struct Pages {
  Pages() {
    const int16_t pieces[] = {1, 412, 413, 1234, 1903, 2612, 772, 542};
    for (int p = 0; p < 4; ++p) {
      grids[p] = new SGridControl(-1, 3, 5, 0, 0, 160, 96, 0);
      for (int i = 0; i < 8; ++i) {
        auto* data = new ItemData;
        data->ItemIndex = pieces[i];
        data->Effects[0] = {static_cast<uint8_t>(i % 2 == 0 ? 61 : 43), static_cast<uint8_t>(p * 3 + i)};
        grids[p]->PlaceItem(new SGridControlItem(0, 0, data), i % 5, i / 5);
      }
    }
  }
  ~Pages() {
    for (SGridControl* grid : grids) delete grid;
  }
  SGridControl* grids[4] = {};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::World();
  fuzz::WriteGameFile("Mixlist.bin", data, size);
  CItemMix mix;
  mix.LoadMixList();
  Pages pages;
  for (int i = 0; i < kMixRecipeCount; ++i) {
    const MixRecipe recipe = mix.list.Recipe(i);
    mix.ShowRecipes(recipe.keys[0], recipe.keys[1], recipe.keys[2]);
    mix.SelectRecipe(recipe.result);
    mix.MatchInventory(pages.grids);
    mix.PlaceIngredient(pages.grids[i % 4]->items[static_cast<size_t>(i % 8)], pages.grids, i % 4);
    mix.SendMix(nullptr, pages.grids, 1000000);
  }
  return 0;
}
