// The labels over 200 characters in a field scene, placed as each frame's draw places them
// (the screen point of the head, the hide rules, the bars' layout, the name, guild and
// balloon), against projecting the same 200 head points alone through the same view and
// projection: both times per frame and their ratio (labels / projection). The placement
// allocates nothing: the allocations made while placing are counted and reported per frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "AllocationCount.h"
#include "SkinnedBenchFolder.h"
#include "game/characters/drawing/HumanSizeTable.h"
#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/data/ScreenProjection.h"
#include "game/ui/controls/SText.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/render/RenderDevice.h"
#include "game/world/KNCamera.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

constexpr int kCharacters = 200;
constexpr uint32_t kWidth = 1024, kHeight = 768;

class LabelScene {
public:
  LabelScene() : device_(kWidth, kHeight, 32, 0) {
    g_TimerManager = &timer_;
    timer_.SetServerTime(100000);
    device_.backBufferDesc.Width = kWidth, device_.backBufferDesc.Height = kHeight;
    const D3DXVECTOR3 eye(2000, 12, 1990), at(2000, 1, 2010), up(0, 1, 0);
    D3DXMatrixLookAtLH(reinterpret_cast<D3DXMATRIX*>(&device_.view), &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(reinterpret_cast<D3DXMATRIX*>(&device_.projection), 0.8f, 4.0f / 3.0f, 1, 500);
    objects_.Root->AddChild(scene_);
    objects_.SetCurrentScene(scene_);
    if (objects_.Camera != nullptr) objects_.Camera->distance = 10;
    own_ = Add(7, 2000, 1995);
    scene_->Player = own_;
    for (int i = 1; i < kCharacters; ++i) Add(1000 + i, 1990 + static_cast<float>(i % 20), 2000 + static_cast<float>(i / 20) * 2);
  }
  ~LabelScene() { g_TimerManager = nullptr; }

  void Place() {
    for (KNHuman* h : humans_) h->PlaceLabels();
  }
  // Characters whose name tags the last placement showed.
  int Shown() const {
    int shown = 0;
    for (const KNHuman* h : humans_) shown += h->NameTag->visible;
    return shown;
  }
  float Project() {
    float sum = 0;
    const auto* view = reinterpret_cast<const float(*)[4]>(device_.view.Data());
    const auto* projection = reinterpret_cast<const float(*)[4]>(device_.projection.Data());
    for (const KNHuman* h : humans_) {
      const float point[3] = {h->x, h->height + h->scale * SkinSizeOf(h->skinType).Height + 0.2f, h->z};
      const ProjectedPoint p = ProjectPoint(view, projection, point);
      sum += p.x + p.y;
    }
    return sum;
  }

private:
  KNHuman* Add(int32_t id, float px, float pz) {
    auto* h = new KNHuman(scene_);
    h->Id = id;
    std::snprintf(h->Name, sizeof h->Name, "Nome%d", id % 1000);
    std::snprintf(h->GuildName, sizeof h->GuildName, "Guilda");
    h->Status.KindByte = 1;  // an NPC kind: its labels show
    h->Status.Hp = h->Status.MaxHp = 100;
    h->x = px, h->z = pz, h->visible = 1;
    scene_->CharacterGroup->AddChild(h);
    h->UpdateNameTag();
    humans_.push_back(h);
    return h;
  }

  TimerManager timer_;
  RenderDevice device_;
  ObjectManager objects_;
  KNFieldScene* scene_ = new KNFieldScene;
  KNHuman* own_ = nullptr;
  std::vector<KNHuman*> humans_;
};

void BM_PlaceLabelsOf200Characters(benchmark::State& state) {
  LabelScene scene;
  scene.Place();  // the first pass settles the labels' texts and fonts
  double labels = 0, projection = 0;
  long allocations = 0;
  float sink = 0;
  for (auto _ : state) {
    const long before = benchsupport::AllocationCount();
    labels += benchsupport::Seconds([&] { scene.Place(); });
    allocations += benchsupport::AllocationCount() - before;
    projection += benchsupport::Seconds([&] { sink += scene.Project(); });
  }
  benchmark::DoNotOptimize(sink);
  const auto n = static_cast<double>(state.iterations());
  state.counters["labels_us"] = labels / n * 1e6;
  state.counters["projection_us"] = projection / n * 1e6;
  state.counters["ratio"] = labels / projection;
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / n;
  state.counters["labels_shown"] = scene.Shown();
}
BENCHMARK(BM_PlaceLabelsOf200Characters)->Unit(benchmark::kMicrosecond);

}  // namespace
