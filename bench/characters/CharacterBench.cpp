// The skin build of 200 characters with varied looks (classes, helms, costumes, capes,
// mounts, class effects and shield pulses): InitObject on each, against building the same
// body, cape and mount models directly. Reports both times per pass and their ratio
// (init_object / models): what the look rules and the effect links add over the models;
// and the same for classes that make no effects, which leaves the look rules alone. The
// walking crowd's frame is in WalkingCharacterBench.cpp.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

#include "CharacterLooks.h"
#include "SkinnedBenchFolder.h"
#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/render/MeshManager.h"
#include "game/render/skin/KNSkinMesh.h"

namespace {

constexpr int kBones = 40;

using benchsupport::Look;

// A model made anew in place of the previous one and built.
void Rebuild(std::unique_ptr<KNSkinMesh>& model, const uint16_t* look, const uint8_t* grades, int32_t skin,
             const uint8_t* refines, int32_t flagA) {
  model.reset();
  model = std::make_unique<KNSkinMesh>(look, grades, skin, 0, refines, 1, 0, flagA, 0);
  model->Build();
}

class CharacterScene {
public:
  template <size_t N>
  explicit CharacterScene(const Look (&looks)[N]) : folder_("ryn-character-bench", {0, 1, 2, 29, 85}, kBones) {
    g_MeshManager = &manager_;
    g_TimerManager = &timer_;
    timer_.SetServerTime(100000);
    if (manager_.InitBoneAnimation() != 1) throw std::runtime_error("skin table not loaded");
    objects_ = std::make_unique<ObjectManager>();
    scene_ = new KNFieldScene;
    objects_->Root->AddChild(scene_);
    objects_->SetCurrentScene(scene_);
    humans_ = benchsupport::AddCrowd(*scene_, looks);
  }
  ~CharacterScene() {
    objects_.reset();
    g_MeshManager = nullptr;
    g_TimerManager = nullptr;
  }

  void InitObjects() {
    for (KNHuman* h : humans_) h->InitObject();
  }
  // The models the skin build makes, each replacing its previous one and built as the
  // skin build does (so both sides free and allocate in the same pattern).
  void BuildModels() {
    for (size_t i = 0; i < humans_.size(); ++i) {
      const KNHuman& h = *humans_[i];
      uint16_t look[16];
      for (int p = 0; p < kLookParts; ++p) look[2 * p] = h.LookParts[p].Mesh, look[2 * p + 1] = h.LookParts[p].Texture;
      Rebuild(models_[i][0], look, h.LookGrades, h.skinType, h.LookRefines, 0);
      if (h.CapeMesh != nullptr) Rebuild(models_[i][1], look, h.LookGrades, 85, nullptr, 0);
      if (h.MountMesh != nullptr) Rebuild(models_[i][2], look, h.LookGrades, h.MountType, nullptr, 1);
    }
  }
  // The effects the last builds released leave with the purge, outside the timing.
  void Purge() { objects_->PurgeRemovedNodes(); }

private:
  benchsupport::SkinnedBenchFolder folder_;  // first made, last gone: current while the scene lives
  TimerManager timer_;
  MeshManager manager_;
  std::unique_ptr<ObjectManager> objects_;
  KNFieldScene* scene_ = nullptr;
  std::vector<KNHuman*> humans_;
  std::vector<std::array<std::unique_ptr<KNSkinMesh>, 3>> models_ =
      std::vector<std::array<std::unique_ptr<KNSkinMesh>, 3>>(benchsupport::kCrowd);
};

template <size_t N>
void Measure(benchmark::State& state, const Look (&looks)[N]) {
  CharacterScene scene(looks);
  scene.InitObjects();  // the first build settles the looks the direct builds copy
  scene.Purge();
  double rules = 0, models = 0;
  bool rulesFirst = true;  // whichever runs first pays for the cold caches: take turns
  for (auto _ : state) {
    if (rulesFirst) rules += benchsupport::Seconds([&] { scene.InitObjects(); });
    models += benchsupport::Seconds([&] { scene.BuildModels(); });
    if (!rulesFirst) rules += benchsupport::Seconds([&] { scene.InitObjects(); });
    rulesFirst = !rulesFirst;
    state.PauseTiming();
    scene.Purge();
    state.ResumeTiming();
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["init_object_ms"] = rules / n * 1000;
  state.counters["models_ms"] = models / n * 1000;
  state.counters["ratio"] = rules / models;
}

// Look rules, class effects and shield pulses.
void BM_InitObjectOfVariedLooks(benchmark::State& state) { Measure(state, benchsupport::kLooks); }
BENCHMARK(BM_InitObjectOfVariedLooks)->Unit(benchmark::kMillisecond);

// The look rules alone.
void BM_InitObjectWithoutEffects(benchmark::State& state) { Measure(state, benchsupport::kPlainLooks); }
BENCHMARK(BM_InitObjectWithoutEffects)->Unit(benchmark::kMillisecond);

}  // namespace
