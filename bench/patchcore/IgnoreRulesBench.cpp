// Ignore-rule matching against a path that almost matches: the time should grow with the
// number of stars in proportion, never exponentially (the matcher keeps no backtracking).
#include <benchmark/benchmark.h>

#include <string>

#include "patchcore/ignore/ignore_rules.h"

namespace {

using namespace patchcore::ignore;

void BM_StarsAgainstANearMiss(benchmark::State& state) {
  const std::u32string pattern = std::u32string(static_cast<std::size_t>(state.range(0)), U'*') + U"c";
  const std::u32string path = to_u32("aaaaaaaaaa/aaaaaaaaaaaab");
  for (auto _ : state) benchmark::DoNotOptimize(glob_match(pattern, path));
}
BENCHMARK(BM_StarsAgainstANearMiss)->RangeMultiplier(2)->Range(4, 64);

void BM_DefaultRulesOnADeepPath(benchmark::State& state) {
  const IgnoreRules rules = default_rules();
  for (auto _ : state) benchmark::DoNotOptimize(rules.is_ignored("Data/Textures/Field/Field0101/ground.dds", false));
}
BENCHMARK(BM_DefaultRulesOnADeepPath);

}  // namespace
