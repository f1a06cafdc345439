// The auction's two list costs. The catalogue scan (run on every filter change in
// catalogue mode) over 6499 named items with a three-letter key, against computing the
// name keys of the same 6499 names alone; and RefreshList of a full page (the eight shown
// rows of twenty) in a built window, against writing the same row texts into buffers
// directly.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/windows/trading/AuctionCatalogue.h"
#include "game/windows/trading/AuctionWindow.h"
#include "game/windows/trading/TradingHelpers.h"

namespace {

void NameAllItems() {
  static const bool named = [] {
    static const char* const kWords[] = {"Espada", "Poção", "Escudo", "Anel", "Elmo", "Arco", "Cajado", "Botas"};
    for (int i = 1; i < kItemCount; ++i) {
      ItemListEntry& e = g_ItemList[static_cast<size_t>(i)];
      std::snprintf(e.Name, sizeof e.Name, "%s_de_%s_%d", kWords[i % 8], kWords[(i / 8) % 8], i);
      e.PositionMask = i % 4 == 0 ? 0 : 1u << (i % 12);
      e.Effects[0] = {38, static_cast<int16_t>(i % 5)};
    }
    return true;
  }();
  (void)named;
}

void BuildCatalogue(benchmark::State& state) {
  NameAllItems();
  const CatalogueFilter filter{0, -1, NormalizeSearchKey("esp")};
  for (auto _ : state) benchmark::DoNotOptimize(BuildCatalogueList(filter));
}
BENCHMARK(BuildCatalogue);

void NameKeysAlone(benchmark::State& state) {
  NameAllItems();
  for (auto _ : state)
    for (int i = 1; i < kItemCount; ++i) benchmark::DoNotOptimize(NormalizeSearchKey(g_ItemList[static_cast<size_t>(i)].Name));
}
BENCHMARK(NameKeysAlone);

// A field-less scene with the auction window built and showing a full page.
class ShownPage {
public:
  ShownPage() {
    NameAllItems();
    scene = new KNScene;
    objects->SetCurrentScene(scene);
    scene->InitializeScene();
    objects->Root->AddChild(scene);
    window.Create(scene->ControlContainer);
    window.panel->SetVisible(1);
    std::vector<uint8_t> page(kAuctionOrdersSize, 0);
    WriteU32(page.data() + 20, 25);
    WriteU32(page.data() + 24, 20);
    for (int i = 0; i < 20; ++i) {
      uint8_t* r = page.data() + 28 + 44 * i;
      WriteU32(r, static_cast<uint32_t>(i));
      WriteU16(r + 4, static_cast<uint16_t>(100 + i));
      r[6] = 41, r[7] = 5;
      WriteU32(r + 12, 3);
      WriteU32(r + 16, 1234567);
      WriteU32(r + 20, 125);
      std::memcpy(r + 28, "Bia", 3);
    }
    window.OnOrdersPage(page.data());
  }
  std::unique_ptr<ObjectManager> objects = std::make_unique<ObjectManager>();
  KNScene* scene = nullptr;
  AuctionWindow window;
};

void RefreshFullPage(benchmark::State& state) {
  ShownPage shown;
  for (auto _ : state) shown.window.RefreshList();
}
BENCHMARK(RefreshFullPage);

void SameTextsDirectly(benchmark::State& state) {
  ShownPage shown;
  char name[128], attributes[160], quantity[16], price[32], total[32], left[24], info[96];
  for (auto _ : state)
    for (int r = 0; r < AuctionWindow::kVisibleRows; ++r) {
      const ListingRow& row = shown.window.listings[static_cast<size_t>(r)];
      DescribeItem(row.item, name, attributes);
      std::snprintf(quantity, sizeof quantity, "%d", row.quantity);
      FormatGold(price, row.unitPrice);
      FormatGold(total, static_cast<int64_t>(row.quantity) * row.unitPrice);
      FormatTimeLeft(row.minutesLeft, left, sizeof left);
      std::snprintf(info, sizeof info, "%s  ·  %s", row.name, left);
      benchmark::DoNotOptimize(info);
    }
}
BENCHMARK(SameTextsDirectly);

}  // namespace
