// The render-time auras of 50 drawn characters of the classes that scatter billboards on
// every frame (22 smoke, 56 the large body, 66 wisps, 67 darkness), a frame each, against
// making the same number of billboards of the same kinds directly. Reports both times per
// frame and their ratio (auras / direct): what choosing the rule and placing the pieces
// adds over making them. Each pass's billboards are purged outside the timings.
#include <benchmark/benchmark.h>

#include <vector>

#include "FieldBenchScene.h"
#include "SkinnedBenchFolder.h"
#include "game/characters/KNHuman.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/billboards/KNEffectBillBoard.h"

namespace {

constexpr int kCharacters = 50;
constexpr int32_t kClasses[4] = {22, 56, 66, 67};

class AuraScene {
public:
  AuraScene() {
    for (int i = 0; i < kCharacters; ++i) {
      KNHuman* h = field_.AddHuman(1000 + i);
      h->ClassCode = kClasses[i % 4];
      h->x = static_cast<float>(i), h->z = 10;
      for (int p = 0; p < kBodyPoints; ++p) h->BodyPoints[p] = {h->x, static_cast<float>(p) * 0.2f, 10};
      humans_.push_back(h);
    }
  }
  // One drawn frame's auras; the number of billboards they made.
  size_t Auras() {
    for (KNHuman* h : humans_) h->SpawnAuras();
    return Billboards();
  }
  void Direct(size_t count) {
    for (size_t i = 0; i < count; ++i) {
      auto* board = CreateEffect<KNEffectBillBoard>(0, 1500, 0.1f, 0.5f, 0.1f, 0.0001f, 1, 80);
      board->additiveBlend = 1;
      board->SetColor(0xFFAAAAFF);
      board->x = static_cast<float>(i % kCharacters), board->height = 1, board->z = 10;
      board->motionMode = 1, board->motionHeight = -0.5f;
      board->motionBase[0] = board->x, board->motionBase[1] = board->height, board->motionBase[2] = board->z;
    }
  }
  size_t Billboards() const {
    size_t n = 0;
    for (TreeNode* node = field_.scene->EffectGroup->FirstChild; node != nullptr; node = node->NextSibling) ++n;
    return n;
  }
  void Purge() {
    for (TreeNode* node = field_.scene->EffectGroup->FirstChild; node != nullptr; node = node->NextSibling)
      MarkRemoved(node);
    field_.objects->PurgeRemovedNodes();
  }

private:
  benchsupport::FieldBenchScene field_;
  std::vector<KNHuman*> humans_;
};

void BM_AurasOf50Characters(benchmark::State& state) {
  AuraScene scene;
  double auras = 0, direct = 0;
  size_t made = 0;
  for (auto _ : state) {
    auras += benchsupport::Seconds([&] { made = scene.Auras(); });
    state.PauseTiming();
    scene.Purge();
    state.ResumeTiming();
    direct += benchsupport::Seconds([&] { scene.Direct(made); });
    state.PauseTiming();
    scene.Purge();
    state.ResumeTiming();
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["billboards"] = static_cast<double>(made);
  state.counters["auras_us"] = auras / n * 1e6;
  state.counters["direct_us"] = direct / n * 1e6;
  state.counters["ratio"] = auras / direct;
}
BENCHMARK(BM_AurasOf50Characters)->Unit(benchmark::kMicrosecond);

}  // namespace
