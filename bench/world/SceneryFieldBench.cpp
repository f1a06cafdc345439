// A field of 4096 records that is mostly animated scenery (1500 foliage tufts at grass
// level 3, 300 trees, 20 houses, 10 seas of 20 x 10 cells, the rest plain objects) walked
// for one frame step and one draw, against the same walk over 4096 plain objects. The
// camera stands over the middle of the field. Reports both times per frame and their ratio
// (scenery / plain). No device is bound: the numbers are the scenery's own culling,
// lighting and wave work, not the GPU's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "FieldObjectWriter.h"
#include "game/core/scene/SceneWalk.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNCamera.h"
#include "game/world/KNObject.h"
#include "game/world/objects/KNObjectContainer.h"

namespace {

constexpr int kSide = 64;
constexpr float kSpacing = 2.0f;
constexpr int kBlockUnits = 32;

int32_t SceneryType(int i) {
  if (i < 1500) return 311 + i % 6;
  if (i < 1800) return 331 + i % 12;
  if (i < 1820) return 274;
  if (i < 1830) return 2;
  return 100;
}

class Field {
public:
  explicit Field(bool scenery) {
    std::vector<terrain::FieldObjectSpec> records;
    for (int i = 0; i < kSide * kSide; ++i) {
      // Spread the kinds over the field: record i goes to a scrambled cell.
      const int cell = (i * 2017) % (kSide * kSide);
      terrain::FieldObjectSpec o;
      o.type = scenery ? SceneryType(i) : 100;
      o.x = kSpacing * static_cast<float>(cell % kSide) + 0.5f;
      o.z = kSpacing * static_cast<float>(cell / kSide) + 0.5f;
      o.param1 = o.type == 2 ? 20 : -1;
      o.param2 = o.type == 2 ? 40 : -1;
      records.push_back(o);
    }
    container_.LoadRecords(terrain::WriteFieldObjects(records));
    int i = 0;
    for (int bz = 0; bz <= 2; ++bz)
      for (int bx = 0; bx <= 2; ++bx) g_ShownAreaIds[i++] = AreaKeyOf(bx * kBlockUnits, bz * kBlockUnits);
  }
  ~Field() {
    for (int32_t& key : g_ShownAreaIds) key = -1;
  }
  int Frame() {
    int visited = 0;
    WalkTree(&container_, [&](TreeNode* node) { return node->FrameMove(0) == 0 ? WalkStep::Skip : WalkStep::Enter; });
    WalkTree(&container_, [&](TreeNode* node) {
      ++visited;
      return node->Render() == 0 ? WalkStep::Skip : WalkStep::Enter;
    });
    return visited;
  }

private:
  KNObjectContainer container_;
};

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void BM_SceneryFieldAgainstPlainObjects(benchmark::State& state) {
  g_GrassLevel = 3;
  Field scenery(true), plain(false);
  double sceneryMs = 0, plainMs = 0;
  int visited = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    visited += scenery.Frame();
    const auto middle = std::chrono::steady_clock::now();
    visited += plain.Frame();
    const auto end = std::chrono::steady_clock::now();
    sceneryMs += Milliseconds(middle - start);
    plainMs += Milliseconds(end - middle);
  }
  benchmark::DoNotOptimize(visited);
  const auto n = static_cast<double>(state.iterations());
  state.counters["scenery_us"] = 1000 * sceneryMs / n;
  state.counters["plain_us"] = 1000 * plainMs / n;
  state.counters["ratio"] = sceneryMs / plainMs;
}
BENCHMARK(BM_SceneryFieldAgainstPlainObjects)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
