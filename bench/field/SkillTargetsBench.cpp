// The skill target searches over 1000 characters in view: the line search (sorted, at most
// 13) and the cone's collection, each against one plain pass computing the cell distance of
// the same characters. The characters stand at random cells of a 60 x 60 square around the
// player, so a handful lie on the line or in the cone and every search sees the whole list.
#include <benchmark/benchmark.h>

#include <random>

#include "FieldBenchScene.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/MoveWindow.h"
#include "game/field/combat/SkillCast.h"

namespace {

constexpr int kCharacters = 1000;
constexpr float kCentre = 2100.5f;

class TargetScene {
public:
  TargetScene() {
    g_MoveOriginX = g_MoveOriginZ = 2000;
    player = field.AddHuman(77);
    player->x = player->z = kCentre;
    field.scene->Player = player;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> cell(-30, 29);
    for (int i = 0; i < kCharacters; ++i) {
      KNHuman* h = field.AddHuman(1000 + i);
      h->x = kCentre + static_cast<float>(cell(random)), h->z = kCentre + static_cast<float>(cell(random));
    }
    row.TargetKind = 5, row.MaxTargets = 13, row.Aggressive = 1;
  }
  benchsupport::FieldBenchScene field;
  KNHuman* player = nullptr;
  SkillDataEntry row;
};

TargetScene& Scene() {
  static TargetScene scene;
  return scene;
}

void BM_FindLineTargets(benchmark::State& state) {
  TargetScene& s = Scene();
  for (auto _ : state)
    benchmark::DoNotOptimize(s.field.scene->FindLineTargets(kCentre, kCentre, kCentre + 1, kCentre + 0.3f, 8, true));
}

void BM_ConeTargets(benchmark::State& state) {
  TargetScene& s = Scene();
  const float point[3] = {kCentre + 1, 0, kCentre + 0.3f};
  for (auto _ : state) {
    SkillCast cast;
    cast.row = &s.row, cast.harmful = true, cast.maxTargets = 13;
    cast.fromX = cast.fromZ = static_cast<int>(kCentre);
    s.field.scene->CollectCone(cast, point);
    benchmark::DoNotOptimize(cast.count);
  }
}

// The plain pass: the cell distance of every character from the player.
void BM_PlainDistancePass(benchmark::State& state) {
  TargetScene& s = Scene();
  for (auto _ : state) {
    int64_t sum = 0;
    for (TreeNode* n = s.field.scene->CharacterGroup->FirstChild; n != nullptr; n = n->NextSibling)
      if (const auto* h = dynamic_cast<const KNHuman*>(n))
        sum += CellDistance(2100, 2100, static_cast<int>(h->x), static_cast<int>(h->z));
    benchmark::DoNotOptimize(sum);
  }
}

BENCHMARK(BM_FindLineTargets);
BENCHMARK(BM_ConeTargets);
BENCHMARK(BM_PlainDistancePass);

}  // namespace
