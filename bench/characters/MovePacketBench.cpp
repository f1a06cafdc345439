// 10,000 move records for 200 characters in view: offered to the scene tree as the window
// procedure offers them (the object manager's depth-first walk, the scene's own handler,
// each character's guard and switch) against the walk handler called on the right
// character directly. Reports both times per pass and their ratio (tree / direct): what
// finding the addressee costs over applying the record.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "SkinnedBenchFolder.h"
#include "game/characters/KNHuman.h"
#include "game/characters/movement/PacketMove.h"
#include "game/core/TimerManager.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/net/PacketType.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"

namespace {

constexpr int kCharacters = 200;
constexpr int kRecords = 10000;

class MoveScene {
public:
  MoveScene() {
    g_TimerManager = &timer_;
    timer_.SetServerTime(100000);
    g_MoveOriginX = g_MoveOriginZ = 0;
    objects_ = std::make_unique<ObjectManager>();
    scene_ = new KNFieldScene;
    objects_->Root->AddChild(scene_);
    objects_->SetCurrentScene(scene_);
    for (int i = 0; i < kCharacters; ++i) {
      auto* h = new KNHuman(scene_);
      h->Id = 1000 + i;
      h->SetPositionAlias(20.5f + static_cast<float>(i % 20) * 10, 0, 20.5f + static_cast<float>(i / 20) * 10);
      scene_->CharacterGroup->AddChild(h);
      humans_.push_back(h);
    }
    // Each record walks its character four cells east or north of the cell it stands on.
    for (int n = 0; n < kRecords; ++n) {
      const KNHuman& h = *humans_[static_cast<size_t>(n * 7 % kCharacters)];
      PacketMove r;
      r.Type = PacketType::Move, r.ID = static_cast<uint16_t>(h.Id), r.Speed = 2;
      r.StartX = static_cast<int16_t>(h.x), r.StartZ = static_cast<int16_t>(h.z);
      const bool east = n % 2 == 0;
      std::snprintf(r.Digits, sizeof r.Digits, "%s", east ? "6666" : "8888");
      r.DestX = static_cast<uint16_t>(r.StartX + (east ? 4 : 0)), r.DestZ = static_cast<uint16_t>(r.StartZ + (east ? 0 : 4));
      records_.emplace_back(kPacketMoveSize);
      r.Write(records_.back().data());
    }
  }
  ~MoveScene() {
    objects_.reset();
    g_TimerManager = nullptr;
  }

  void ThroughTheTree() {
    for (auto& r : records_) objects_->OnPacketEvent(PacketType::Move, r.data());
  }
  void Direct() {
    for (size_t n = 0; n < records_.size(); ++n) humans_[n * 7 % kCharacters]->OnMovePacket(records_[n].data());
  }

private:
  TimerManager timer_;
  std::unique_ptr<ObjectManager> objects_;
  KNFieldScene* scene_ = nullptr;
  std::vector<KNHuman*> humans_;
  std::vector<std::vector<uint8_t>> records_;
};

void BM_MoveRecordsThroughTheTree(benchmark::State& state) {
  MoveScene scene;
  double tree = 0, direct = 0;
  bool treeFirst = true;  // whichever runs first pays for the cold caches: take turns
  for (auto _ : state) {
    if (treeFirst) tree += benchsupport::Seconds([&] { scene.ThroughTheTree(); });
    direct += benchsupport::Seconds([&] { scene.Direct(); });
    if (!treeFirst) tree += benchsupport::Seconds([&] { scene.ThroughTheTree(); });
    treeFirst = !treeFirst;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["tree_ms"] = tree / n * 1000;
  state.counters["direct_ms"] = direct / n * 1000;
  state.counters["ratio"] = tree / direct;
}
BENCHMARK(BM_MoveRecordsThroughTheTree)->Unit(benchmark::kMillisecond);

}  // namespace
