// The item tooltip is rebuilt on every pointer move over a grid. A full tooltip (title, a
// dozen ability rows, the shop's price row) built for each of 100 refined weapons in a
// shop grid, against setting the same 15 texts and colours on the same controls directly:
// the ratio is what the tooltip's rules cost over the text rendering they end in.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/core/TimerManager.h"
#include "game/core/data/GameTables.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/ItemTooltip.h"
#include "game/ui/grids/SGridControl.h"

namespace {

// Fills 100 rows of the item table, puts one item of each into a 10 x 10 shop grid and builds
// every tooltip once, keeping the resulting texts and colours. One benchmark then repeats the full
// build for every cell, and the other writes the kept texts back to the same controls. The fixture
// points the global timer and render device at its own members, so two of them must not live at
// once.
constexpr int kItems = 100, kFirstItem = 1000;

struct Shown {
  std::string text;
  uint32_t colour;
};

class TooltipShop {
public:
  TooltipShop() {
    g_TimerManager = &timer;
    timer.SetServerTime(100000);
    g_RenderDevice = &device;
    device.CreateTextRenderer();
    for (int n : {73, 74, 79, 80, 81, 82, 83, 84, 85, 99, 100, 101, 102, 103, 121, 122, 146})
      std::snprintf(g_StrDef[n], kStrDefEntrySize, "Rotulo %d", n);
    // The doubled %% leaves a single one in the table: entry 57 becomes "Preco: %d", itself a
    // format with a slot for a number.
    std::snprintf(g_StrDef[57], kStrDefEntrySize, "Preco: %%d");
    scene = new KNFieldScene;
    objects->Root->AddChild(scene);
    objects->SetCurrentScene(scene);
    scene->LoadLayout("UI\\none.txt");
    scene->BuildTooltipSurface();
    grid = new SGridControl(-1, 10, 10, 0, 0, 420, 420, 0);
    grid->gridKind = kGridShop;
    scene->ControlContainer->AddControl(grid);
    for (int i = 0; i < kItems; ++i) {
      ItemListEntry& row = g_ItemList[static_cast<size_t>(kFirstItem + i)];
      std::snprintf(row.Name, sizeof row.Name, "Espada longa %d", i);
      row.PositionMask = 64, row.RequiredLevel = static_cast<int16_t>(10 + i), row.Price = 1000 + 37 * i;
      const int16_t codes[] = {18, 2, 3, 4, 5, 7, 8, 9, 10, 26, 60};
      // Code 18 gets the value 1; the other ten get 5 to 24, as for i = 17, e = 9: 5 + 26 % 20 =
      // 11.
      for (int e = 0; e < 11; ++e) row.Effects[e] = {codes[e], static_cast<int16_t>(e == 0 ? 1 : 5 + (i + e) % 20)};
      auto* data = new ItemData;
      data->ItemIndex = static_cast<int16_t>(kFirstItem + i);
      data->Effects[0] = {43, static_cast<uint8_t>(21 + i % 8)};
      data->Effects[1] = {2, static_cast<uint8_t>(i % 9)};
      data->Effects[2] = {3, static_cast<uint8_t>(i % 7)};
      // Item 37 lands in column 7, row 3. Build uses the same split, so the two must change
      // together.
      grid->PlaceItem(new SGridControlItem(0, 0, data), i % 10, i / 10);
    }
    // Runs once the whole grid is filled. Each Build writes to the same scene controls, so the
    // texts are copied out before the next one.
    for (int i = 0; i < kItems; ++i) {
      Build(i);
      auto& texts = shown[static_cast<size_t>(i)];
      texts[0] = {scene->TooltipTitle->GetText(), scene->TooltipTitle->TextColor()};
      for (int r = 0; r < KNFieldScene::kTooltipRows; ++r)
        texts[static_cast<size_t>(r + 1)] = {scene->TooltipRows[r]->GetText(), scene->TooltipRows[r]->TextColor()};
    }
  }
  ~TooltipShop() {
    // The objects go first, while both globals still point at live members; left to the member
    // destructors, they would go after the globals are null.
    objects.reset();
    g_RenderDevice = nullptr;
    g_TimerManager = nullptr;
  }

  int Build(int i) { return grid->BuildItemTooltip(i % 10, i / 10, true); }
  // Relies on the constructor's recording pass: entry 0 is the title, entry r + 1 is row r.
  void SetDirectly(int i) {
    const auto& texts = shown[static_cast<size_t>(i)];
    SetTooltipRow(scene->TooltipTitle, texts[0].text, texts[0].colour);
    for (int r = 0; r < KNFieldScene::kTooltipRows; ++r)
      SetTooltipRow(scene->TooltipRows[r], texts[static_cast<size_t>(r + 1)].text, texts[static_cast<size_t>(r + 1)].colour);
  }

  TimerManager timer;
  RenderDevice device{800, 600, 32, 0};
  std::unique_ptr<ObjectManager> objects = std::make_unique<ObjectManager>();
  KNFieldScene* scene = nullptr;
  SGridControl* grid = nullptr;
  // An int cannot convert to an array element, so the braces choose the count constructor and make
  // 100 blank entries.
  std::vector<std::array<Shown, KNFieldScene::kTooltipRows + 1>> shown{kItems};
};

void BuildItemTooltip(benchmark::State& state) {
  TooltipShop shop;
  for (auto _ : state)
    for (int i = 0; i < kItems; ++i) benchmark::DoNotOptimize(shop.Build(i));
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BuildItemTooltip)->Unit(benchmark::kMicrosecond);

void SetSameRowsDirectly(benchmark::State& state) {
  TooltipShop shop;
  for (auto _ : state)
    for (int i = 0; i < kItems; ++i) shop.SetDirectly(i);
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(SetSameRowsDirectly)->Unit(benchmark::kMicrosecond);

}  // namespace
