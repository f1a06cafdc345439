// The frame walk over a field of 4096 objects with the camera's nine active areas: the
// container nests each 32 x 32 block under its first object, so one answer skips a whole
// block. Against it, the same objects each asked on their own. Reports both times per
// frame and their ratio (one by one / walk), with the camera over the middle of the field
// (9 of its 16 blocks active) and over its corner (4 active, the rest of the nine areas
// lying in the neighbouring fields).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "FieldObjectWriter.h"
#include "game/core/scene/SceneWalk.h"
#include "game/world/KNCamera.h"
#include "game/world/KNObject.h"
#include "game/world/objects/KNObjectContainer.h"

namespace {

constexpr int kSide = 64;          // objects a row and a column: 64 x 64 = 4096
constexpr float kSpacing = 2.0f;   // world units between neighbours: one 128-unit field
constexpr int32_t kPlainType = 100;  // a plain scenery object
constexpr int kBlockUnits = 32;

class ObjectField {
public:
  // The camera over block (cameraBlock, cameraBlock) of the field.
  explicit ObjectField(int cameraBlock) {
    std::vector<terrain::FieldObjectSpec> records;
    for (int row = 0; row < kSide; ++row)
      for (int column = 0; column < kSide; ++column) {
        terrain::FieldObjectSpec o;
        o.type = kPlainType;
        o.x = kSpacing * static_cast<float>(column) + 0.5f;
        o.z = kSpacing * static_cast<float>(row) + 0.5f;
        o.param2 = -1;
        records.push_back(o);
      }
    container_.LoadRecords(terrain::WriteFieldObjects(records));
    int i = 0;
    for (int bz = cameraBlock - 1; bz <= cameraBlock + 1; ++bz)
      for (int bx = cameraBlock - 1; bx <= cameraBlock + 1; ++bx)
        g_ShownAreaIds[i++] = AreaKeyOf(bx * kBlockUnits, bz * kBlockUnits);
  }
  ~ObjectField() {
    for (int32_t& key : g_ShownAreaIds) key = -1;
  }

  // The scene's frame walk: a node answering 0 has its children skipped.
  int Walk() {
    int active = 0;
    WalkTree(&container_, [&](TreeNode* node) {
      if (node->FrameMove(0) == 0) return WalkStep::Skip;
      if (node != &container_ && node != container_.effectHolder) ++active;
      return WalkStep::Enter;
    });
    return active;
  }
  // Every object asked on its own, as a flat list would be.
  int OneByOne() {
    int active = 0;
    for (KNObject* object : container_.objects)
      if (object != nullptr) active += object->FrameMove(0);
    return active;
  }

private:
  KNObjectContainer container_;
};

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void BM_ObjectWalkAgainstOneByOne(benchmark::State& state) {
  ObjectField field(static_cast<int>(state.range(0)));
  if (field.Walk() != field.OneByOne()) {
    state.SkipWithError("the walk and the flat list disagree on the active objects");
    return;
  }
  double walk = 0, flat = 0;
  int active = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    active += field.Walk();
    const auto middle = std::chrono::steady_clock::now();
    active += field.OneByOne();
    const auto end = std::chrono::steady_clock::now();
    walk += Milliseconds(middle - start);
    flat += Milliseconds(end - middle);
  }
  benchmark::DoNotOptimize(active);
  const auto n = static_cast<double>(state.iterations());
  state.counters["walk_us"] = 1000 * walk / n;
  state.counters["one_by_one_us"] = 1000 * flat / n;
  state.counters["ratio"] = flat / walk;
}
BENCHMARK(BM_ObjectWalkAgainstOneByOne)
    ->ArgName("camera_block")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace
