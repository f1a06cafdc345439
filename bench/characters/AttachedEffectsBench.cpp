// The attached-effect pass of 100 characters in steady state (halo, fire and frost auras,
// the three head marks, head mesh, orbiting meshes and effects all on; nothing to make, on
// a server clock that stands still) against the direct form: placing the same kept effects at
// their points from a plain list. Reports both times per frame, their ratio (pass /
// direct) and the allocations of a pass, which must be 0.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCount.h"
#include "FieldBenchScene.h"
#include "SkinnedBenchFolder.h"
#include "game/characters/KNHuman.h"
#include "game/effects/KNEffect.h"
#include "platform/testing/ScriptedClock.h"

namespace {

constexpr int kCharacters = 100;

class AttachedScene {
public:
  AttachedScene() {
    for (int i = 0; i < kCharacters; ++i) {
      KNHuman* h = field_.AddHuman(1000 + i);
      h->x = static_cast<float>(i), h->z = 10;
      h->AffectFlag17 = h->AffectFlag57 = h->AffectFlag58 = h->AffectFlag24 = h->AffectFlag19 = 1;
      h->AffectFlag30 = h->AffectFlag37 = 1;
      humans_.push_back(h);
    }
    Pass();  // makes every persistent effect once; the timed ones fire only this first time
    Pass();
    for (TreeNode* n = field_.scene->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling)
      if (auto* e = dynamic_cast<KNEffect*>(n)) kept_.push_back(e);
  }
  void Pass() {
    const uint32_t now = field_.timer.GetServerTime();
    for (KNHuman* h : humans_) h->UpdateAttachedEffects(now);
  }
  void Direct() {
    for (KNEffect* e : kept_) {
      const KNHuman* h = humans_[static_cast<size_t>(e->x) % humans_.size()];
      e->x = h->x, e->height = h->height + 0.5f, e->z = h->z;
    }
  }
  size_t Kept() const { return kept_.size(); }

private:
  platform::testing::ScriptedClock clock_;  // stands still: nothing falls due
  benchsupport::FieldBenchScene field_;
  std::vector<KNHuman*> humans_;
  std::vector<KNEffect*> kept_;
};

void BM_AttachedEffectsOf100Characters(benchmark::State& state) {
  AttachedScene scene;
  double pass = 0, direct = 0;
  long allocations = 0;
  for (auto _ : state) {
    const long before = benchsupport::AllocationCount();
    pass += benchsupport::Seconds([&] { scene.Pass(); });
    allocations += benchsupport::AllocationCount() - before;
    direct += benchsupport::Seconds([&] { scene.Direct(); });
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["effects"] = static_cast<double>(scene.Kept());
  state.counters["pass_us"] = pass / n * 1e6;
  state.counters["direct_us"] = direct / n * 1e6;
  state.counters["ratio"] = pass / direct;
  state.counters["allocs_per_pass"] = static_cast<double>(allocations) / n;
}
BENCHMARK(BM_AttachedEffectsOf100Characters)->Unit(benchmark::kMicrosecond);

}  // namespace
