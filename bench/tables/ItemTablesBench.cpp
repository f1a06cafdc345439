// Loading a full-size item table (6500 entries), its names and its help text, as the
// client does at start-up. Reports the time per load and the peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "TableWriters.h"
#include "TempFolder.h"
#include "game/core/data/GameDataFiles.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/StartupData.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace {

// A game folder with every item defined, named and described by 9 help lines.
class FullGameFolder {
public:
  FullGameFolder() {
    std::vector<tables::ItemSpec> items;
    std::vector<std::pair<int32_t, std::string>> names;
    std::vector<tables::HelpSpec> help;
    for (int i = 1; i < kItemCount; ++i) {
      tables::ItemSpec item;
      item.index = i;
      item.name = "Item " + std::to_string(i);
      item.mesh = static_cast<int16_t>(i % 300);
      item.level = static_cast<int16_t>(i % 150);
      item.positionMask = 1u << (i % 18);
      for (int e = 0; e < 12; ++e) item.effects.emplace_back(static_cast<int16_t>(e + 2), static_cast<int16_t>(i % 50));
      items.push_back(item);
      names.emplace_back(i, "Nome traduzido do item " + std::to_string(i));
      tables::HelpSpec h{i, {}};
      for (int l = 0; l < 9; ++l) h.lines.emplace_back(0x10203 * l, "Linha de ajuda numero " + std::to_string(l) + " do item " + std::to_string(i));
      help.push_back(h);
    }
    tables::SaveFile("ItemList.bin", tables::WriteItemList(items));
    tables::SaveFile("Itemname.bin", tables::WriteItemNames(names));
    tables::SaveFile("itemhelp.dat", tables::WriteItemHelp(help));
  }

private:
  testsupport::TempFolder folder_;  // the current folder while the benchmark runs
};

long PeakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_LoadItemTableNamesAndHelp(benchmark::State& state) {
  FullGameFolder folder;
  platform::testing::MessageBoxRecorder boxes;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LoadItemList());
    LoadItemNames();
    benchmark::DoNotOptimize(LoadItemHelp(nullptr));
  }
  state.counters["peak_rss_kb"] = static_cast<double>(PeakResidentKilobytes());
  state.counters["items"] = kItemCount;
}
BENCHMARK(BM_LoadItemTableNamesAndHelp)->Unit(benchmark::kMillisecond);

void BM_LoadItemTableOnly(benchmark::State& state) {
  FullGameFolder folder;
  for (auto _ : state) benchmark::DoNotOptimize(LoadItemList());
  state.counters["peak_rss_kb"] = static_cast<double>(PeakResidentKilobytes());
}
BENCHMARK(BM_LoadItemTableOnly)->Unit(benchmark::kMillisecond);

}  // namespace
