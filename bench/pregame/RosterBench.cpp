// The character scene's roster load: four pages whose 16 characters all changed (each one
// built anew) against constructing and initialising the same 16 characters directly, and
// four pages that did not change (every character kept), which must cost a small fraction.
// Reports the times per load and their ratios to the direct build.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SceneFileWriters.h"
#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/scene/ObjectManager.h"
#include "game/pregame/KNSelectCharScene.h"
#include "game/render/MeshManager.h"
#include "SkinnedBenchFolder.h"

namespace {

constexpr int kBones = 40;

// 16 characters; `level` tells two rosters apart, so a load of the other one changes all.
RosterPages Roster(int16_t level) {
  RosterPages pages{};
  for (size_t slot = 0; slot < kRosterSlots; ++slot) {
    uint8_t* page = pages[slot / 4].data();
    const size_t c = slot % 4;
    const std::string name = "Heroi" + std::to_string(slot);
    std::memcpy(page + 16 + 16 * c, name.data(), name.size());
    WriteU16(page + 80 + 48 * c, static_cast<uint16_t>(level));
    WriteU16(page + 272 + 144 * c, 11);  // face
    WriteU16(page + 272 + 144 * c + 16, 101);  // armour
  }
  return pages;
}

class RosterScene {
public:
  RosterScene() : folder_("ryn-roster-bench", {0}, kBones) {
    scenefiles::SaveCharacterSet(folder_.Path().string());
    g_MeshManager = &manager_;
    g_TimerManager = &timer_;
    timer_.SetServerTime(100000);
    if (manager_.InitBoneAnimation() != 1) throw std::runtime_error("skin table not loaded");
    objects_ = std::make_unique<ObjectManager>();
    objects_->ChangeScene(kSceneSelectChar);
    scene_ = dynamic_cast<KNSelectCharScene*>(g_CurrentScene);
    if (scene_ == nullptr) throw std::runtime_error("no character scene");
  }
  ~RosterScene() {
    objects_.reset();
    g_MeshManager = nullptr;
    g_TimerManager = nullptr;
  }

  KNSelectCharScene& Scene() { return *scene_; }
  // The 16 characters made as the roster makes them, then removed as it removes them.
  void BuildDirectly() {
    KNHuman* made[kRosterSlots];
    for (int i = 0; i < kRosterSlots; ++i) {
      auto* h = new KNHuman(scene_);
      const std::string name = "Heroi" + std::to_string(i);
      std::memcpy(h->Name, name.data(), name.size());
      h->SetFaceItem(11);
      h->InitObject();
      scene_->CharacterGroup->AddChild(h);
      made[i] = h;
    }
    for (KNHuman* h : made) h->BeginRemoval(), objects_->RemoveNode(h);
  }
  void Purge() { objects_->PurgeRemovedNodes(); }

private:
  benchsupport::SkinnedBenchFolder folder_;  // first made, last gone: current while the scene lives
  TimerManager timer_;
  MeshManager manager_;
  std::unique_ptr<ObjectManager> objects_;
  KNSelectCharScene* scene_ = nullptr;
};

// changed: each load swaps to the other roster (16 built); otherwise the same roster again.
void Measure(benchmark::State& state, bool changed) {
  RosterScene scene;
  const RosterPages rosters[2] = {Roster(10), Roster(20)};
  scene.Scene().LoadRoster(rosters[0]);
  scene.Purge();
  double load = 0, direct = 0;
  int which = 0;
  for (auto _ : state) {
    if (changed) which ^= 1;
    load += benchsupport::Seconds([&] { scene.Scene().LoadRoster(rosters[which]); });
    direct += benchsupport::Seconds([&] { scene.BuildDirectly(); });
    state.PauseTiming();
    scene.Purge();
    state.ResumeTiming();
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["load_roster_ms"] = load / n * 1000;
  state.counters["direct_16_ms"] = direct / n * 1000;
  state.counters["ratio"] = load / direct;
}

void BM_LoadRosterOfFourChangedPages(benchmark::State& state) { Measure(state, true); }
BENCHMARK(BM_LoadRosterOfFourChangedPages)->Unit(benchmark::kMillisecond);

void BM_LoadRosterOfFourUnchangedPages(benchmark::State& state) { Measure(state, false); }
BENCHMARK(BM_LoadRosterOfFourUnchangedPages)->Unit(benchmark::kMillisecond);

}  // namespace
