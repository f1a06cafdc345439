// Reading a signed manifest of a large game folder into the run's target index: the work a
// run does once per manifest before it can look at a single file.
#include <benchmark/benchmark.h>

#include <string>

#include "patchcore/update/engine.h"

namespace {

using namespace patchcore;

// A manifest payload as the publisher writes it: paths in byte order, lowercase digests.
std::string manifest_payload(int files) {
  std::string out = R"({"cliver":1,"version":"1.0.0","files":{)";
  for (int i = 0; i < files; ++i) {
    if (i > 0) out += ',';
    const std::string n = std::to_string(1000000 + i);
    out += "\"data/d" + n.substr(1, 2) + "/file" + n + ".dat\":{\"sha256\":\"" + std::string(64, 'a' + i % 6) +
           "\",\"size\":" + std::to_string(1024 + i % 15000) + "}";
  }
  return out + "}}";
}

void BM_ManifestIntoIndex(benchmark::State& state) {
  const std::string payload = manifest_payload(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto manifest = Manifest::from_json(payload);
    if (!manifest.ok()) state.SkipWithError("manifest refused");
    auto index = update::build_target_index(std::move(manifest.value().files));
    if (!index.ok()) state.SkipWithError("index refused");
    benchmark::DoNotOptimize(index);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ManifestIntoIndex)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
