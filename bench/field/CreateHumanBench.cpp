// Characters announced into view: 100 new monsters through the field's announcement
// handler against building, setting up and linking the same 100 characters directly (both
// timed in turn, each followed by freeing the 100); and the refresh path, the same 100
// announced again while they are in view.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "FieldBenchScene.h"
#include "TimedInTurn.h"
#include "game/core/data/PacketCreateHuman.h"

namespace {

constexpr int kMonsters = 100;

class Field {
public:
  Field() {
    for (int i = 0; i < kMonsters; ++i) {
      PacketCreateHuman r;
      r.Header.Size = kCreateHumanSize;
      r.Header.Type = kCreateHumanType;
      r.TileX = static_cast<int16_t>(100 + i % 10), r.TileY = static_cast<int16_t>(100 + i / 10);
      r.ObjectId = static_cast<uint16_t>(1000 + i);
      std::memcpy(r.Name, "Lobo", 4);
      r.Status.Hp = r.Status.MaxHp = 500;
      r.Status.KindByte = static_cast<uint8_t>(i * 16);
      r.Arrival = 2;
      records_.emplace_back(kCreateHumanSize);
      EncodeCreateHuman(r, records_.back().data());
    }
  }
  void Announce() {
    for (const auto& record : records_) scene_->OnCreateHuman(record.data());
  }
  void BuildDirectly() {
    for (int i = 0; i < kMonsters; ++i) {
      auto* human = new KNHuman(scene_);
      human->Id = 1000 + i;
      human->InitObject();
      human->SetPositionAlias(100.5f + static_cast<float>(i % 10), 0, 100.5f + static_cast<float>(i / 10));
      scene_->CharacterGroup->AddChild(human);
    }
  }
  // Frees the characters and the effects their arrivals made.
  void Clear() {
    for (TreeNode* group : {scene_->CharacterGroup, scene_->EffectGroup})
      while (group->FirstChild != nullptr) delete group->FirstChild;
  }

private:
  benchsupport::FieldBenchScene bench_;
  KNFieldScene* scene_ = bench_.scene;
  std::vector<std::vector<uint8_t>> records_;
};

void BM_AnnounceAgainstBuildingDirectly(benchmark::State& state) {
  Field field;
  TimeInTurn(
      state, kMonsters, 1e3, "announce_us",
      [&] {
        field.Announce();
        field.Clear();
      },
      "direct_us",
      [&] {
        field.BuildDirectly();
        field.Clear();
      });
}
BENCHMARK(BM_AnnounceAgainstBuildingDirectly)->Unit(benchmark::kMillisecond);

void BM_RefreshInView(benchmark::State& state) {
  Field field;
  field.Announce();
  for (auto _ : state) field.Announce();
  state.SetItemsProcessed(state.iterations() * kMonsters);
  field.Clear();
}
BENCHMARK(BM_RefreshInView)->Unit(benchmark::kMillisecond);

}  // namespace
