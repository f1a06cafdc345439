// The item-mixing window's automatic collection: MatchInventory over four full inventory
// pages (60 items) for an eight-slot recipe (exact items and template categories), against
// one plain pass over the 60 cells comparing item indices with the eight wanted ones. The
// ratio is what the window's rules (templates, stacks, the request entries, the labels)
// cost over the bare look-up.
#include <benchmark/benchmark.h>

#include <memory>

#include "TableWriters.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/windows/mixing/CItemMix.h"

namespace {

constexpr int16_t kWanted[8] = {412, 413, 1, 7, 1903, 2612, 772, 542};

class FullInventory {
public:
  FullInventory() {
    scene = new KNScene;
    objects->SetCurrentScene(scene);
    objects->Root->AddChild(scene);
    for (int p = 0; p < 4; ++p) {
      pages[p] = new SGridControl(-1, 3, 5, 0, 0, 160, 96, 0);
      for (int cell = 0; cell < 15; ++cell) {
        auto* item = new ItemData;
        item->ItemIndex = static_cast<int16_t>(cell % 3 == 0 ? kWanted[(p + cell) % 8] : 2000 + 15 * p + cell);
        item->Effects[0] = {43, static_cast<uint8_t>(cell % 10)};
        pages[p]->PlaceItem(new SGridControlItem(0, 0, item), cell % 5, cell / 5);
      }
    }
    std::vector<tables::MixCategorySpec> categories;
    for (int c = 1; c <= 4; ++c) {
      tables::MixCategorySpec category;
      category.index = c, category.amount = 2, category.templateIndex = kWanted[c + 3];
      category.templateRules = {{43, 1}};
      categories.push_back(category);
    }
    mix.list.Assign(tables::WriteMixList(
        {{1, {0, 0, 0}, 7, {}, 960, {{0, 412}, {0, 413}, {0, 1}, {0, 7}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}, 0}},
        categories));
    mix.ShowRecipes(0, 0, 0);
    mix.SelectRecipe(7);
  }
  ~FullInventory() {
    for (SGridControl* page : pages) delete page;
  }

  std::unique_ptr<ObjectManager> objects = std::make_unique<ObjectManager>();
  KNScene* scene = nullptr;
  SGridControl* pages[4] = {};
  CItemMix mix;
};

void MatchInventory(benchmark::State& state) {
  FullInventory inventory;
  for (auto _ : state) {
    inventory.mix.MatchInventory(inventory.pages);
    benchmark::DoNotOptimize(inventory.mix.request);
  }
  int placed = 0;
  for (const CItemMix::Slot& slot : inventory.mix.slots) placed += slot.placed;
  state.counters["placed"] = placed;
}

void PlainScan(benchmark::State& state) {
  FullInventory inventory;
  for (auto _ : state) {
    int found = 0;
    for (SGridControl* page : inventory.pages)
      for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 5; ++column) {
          const int16_t index = page->GetItemByOrigin(column, row)->GetItemData()->ItemIndex;
          for (int16_t wanted : kWanted) found += index == wanted ? 1 : 0;
        }
    benchmark::DoNotOptimize(found);
  }
}

}  // namespace

BENCHMARK(MatchInventory);
BENCHMARK(PlainScan);
