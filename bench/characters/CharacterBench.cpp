// The skin build of 200 characters with varied looks (classes, helms, costumes, capes,
// mounts, class effects and shield pulses): InitObject on each, against building the same
// body, cape and mount models directly. Reports both times per pass and their ratio
// (init_object / models): what the look rules and the effect links add over the models;
// and the same for classes that make no effects, which leaves the look rules alone. Then
// 200 characters walking their routes: a frame step and a draw of each (labels, auras and
// effect passes being stand-ins; the draw without a device poses the models) against the
// frame step and pose of their body models alone (frame / models).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "SceneFileWriters.h"
#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/render/MeshManager.h"
#include "game/render/skin/KNSkinMesh.h"
#include "SkinnedBenchFolder.h"

namespace {

constexpr int kCharacters = 200;
constexpr int kBones = 40;

// A model made anew in place of the previous one and built.
void Rebuild(std::unique_ptr<KNSkinMesh>& model, const uint16_t* look, const uint8_t* grades, int32_t skin,
             const uint8_t* refines, int32_t flagA) {
  model.reset();
  model = std::make_unique<KNSkinMesh>(look, grades, skin, 0, refines, 1, 0, flagA, 0);
  model->Build();
}

// One look of the mix: class, skin, helm, costume, side, mount.
struct Look {
  int32_t classCode, skin;
  int16_t helm, costume;
  int8_t side;
  int32_t mountType;
};

constexpr Look kLooks[] = {
    {1, 0, 0, 0, 1, 0},      {2, 1, 0, 0, 0, 0},    {4, 0, 3504, 0, 2, 0}, {8, 1, 0, 0, 0, 29},
    {1, 0, 0, 4160, 0, 0},   {36, 0, 0, 0, 0, 0},   {21, 2, 0, 0, 0, 0},   {39, 0, 0, 0, 0, 29},
    {38, 1, 0, 0, 3, 0},     {100, 29, 0, 0, 0, 0},
};
// The same skins, helms, costumes, capes and mounts with classes that make no body effects
// and no shield pulses: the look rules alone.
constexpr Look kPlainLooks[] = {
    {9, 0, 0, 0, 1, 0},      {12, 1, 0, 0, 0, 0},   {9, 0, 3504, 0, 2, 0}, {12, 1, 0, 0, 0, 29},
    {9, 0, 0, 4160, 0, 0},   {12, 0, 0, 0, 0, 0},   {9, 2, 0, 0, 0, 0},    {12, 0, 0, 0, 0, 29},
    {9, 1, 0, 0, 3, 0},      {100, 29, 0, 0, 0, 0},
};

class CharacterScene {
public:
  template <size_t N>
  explicit CharacterScene(const Look (&looks)[N]) : folder_("ryn-character-bench", {0, 1, 2, 29, 85}, kBones) {
    g_MeshManager = &manager_;
    g_TimerManager = &timer_;
    timer_.SetServerTime(100000);
    timer_.SmoothedTime = 100000;
    if (manager_.InitBoneAnimation() != 1) throw std::runtime_error("skin table not loaded");
    objects_ = std::make_unique<ObjectManager>();
    scene_ = new KNFieldScene;
    objects_->Root->AddChild(scene_);
    objects_->SetCurrentScene(scene_);
    for (int i = 0; i < kCharacters; ++i) {
      const Look& l = looks[static_cast<size_t>(i) % N];
      auto* h = new KNHuman(scene_);
      h->Id = 1 + i;
      h->ClassCode = l.classCode, h->skinType = l.skin, h->HelmItem = l.helm, h->CostumeItem = l.costume;
      h->Side = l.side, h->CapeCode = 3;
      h->Mounted = l.mountType != 0, h->MountType = l.mountType;
      h->Status.Hp = 10;
      for (int p = 0; p < kLookParts; ++p) h->LookParts[p] = {static_cast<uint16_t>(i % 5), 1};
      scene_->CharacterGroup->AddChild(h);
      humans_.push_back(h);
    }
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
  // Every character on a route 40 cells long, started now.
  void StartWalks() {
    for (KNHuman* h : humans_) {
      const float startX = 100.5f + static_cast<float>(h->Id % 20), startZ = 100.5f + static_cast<float>(h->Id / 20);
      h->SetPositionAlias(startX, 0, startZ);
      int count = 0;
      h->BuildRoute("8888888888888888888888888888888888888888", h->RoutePoints, &count, startX, startZ, startX,
                    startZ + 40);
      h->RouteCount = count;
      h->MoveSpeed = 2;
      h->RouteStartTime = timer_.GetServerTime();
      h->visible = 1;
    }
  }
  // One frame of every character: its frame step and its draw.
  void StepCharacters() {
    timer_.SmoothedTime += 17;
    for (KNHuman* h : humans_) {
      h->visible = 1;  // in view: the draw's view test has no camera here and would say not
      h->FrameMove(0);
      h->Render();
      PoseBody(*h->skinMesh);
    }
  }
  // The same frame of the body models alone.
  void StepModels() {
    for (KNHuman* h : humans_) {
      h->skinMesh->FrameMove();
      PoseBody(*h->skinMesh);
    }
  }
  static void PoseBody(KNSkinMesh& model) {
    model.PlaceRoot(0, 1, 0);
    model.UpdatePose();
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
      std::vector<std::array<std::unique_ptr<KNSkinMesh>, 3>>(kCharacters);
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
void BM_InitObjectOfVariedLooks(benchmark::State& state) { Measure(state, kLooks); }
BENCHMARK(BM_InitObjectOfVariedLooks)->Unit(benchmark::kMillisecond);

// The look rules alone.
void BM_InitObjectWithoutEffects(benchmark::State& state) { Measure(state, kPlainLooks); }
BENCHMARK(BM_InitObjectWithoutEffects)->Unit(benchmark::kMillisecond);

// 200 characters walking: frame step and draw against their body models' step and pose.
void BM_WalkingCharacterFrame(benchmark::State& state) {
  CharacterScene scene(kPlainLooks);
  scene.InitObjects();
  scene.StartWalks();
  double frame = 0, models = 0;
  for (auto _ : state) {
    frame += benchsupport::Seconds([&] { scene.StepCharacters(); });
    models += benchsupport::Seconds([&] { scene.StepModels(); });
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["frame_ms"] = frame / n * 1000;
  state.counters["models_ms"] = models / n * 1000;
  state.counters["ratio"] = frame / models;
}
BENCHMARK(BM_WalkingCharacterFrame)->Unit(benchmark::kMillisecond);

}  // namespace
