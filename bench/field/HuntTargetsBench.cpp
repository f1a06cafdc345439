// The hunt's target searches: FindNearestAttackTarget over 1000 monsters in view, and one
// mode-1 hunt step with no target among 500 monsters none of which it can strike from where
// it stands (so its search sees the whole list), each against one plain pass computing the
// cell distance of the same characters. The monsters stand at random cells of a 60 x 60
// square around the player.
#include <benchmark/benchmark.h>

#include <random>

#include "FieldBenchScene.h"
#include "game/core/data/MoveWindow.h"

namespace {

constexpr float kCentre = 2100.5f;

class HuntScene {
public:
  explicit HuntScene(int monsters) {
    g_MoveOriginX = g_MoveOriginZ = 2000;
    player = field.AddHuman(77);
    player->x = player->z = kCentre;
    player->CellX = player->CellZ = static_cast<int>(kCentre);
    player->Motion = 0;
    field.scene->Player = player;
    g_ObjectManager->OwnObjectId = 77;
    g_ObjectManager->OwnCharacter.Status.Hp = 100;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> cell(-30, 29);
    for (int i = 0; i < monsters; ++i) {
      KNHuman* h = field.AddHuman(1000 + i);
      h->x = kCentre + static_cast<float>(cell(random)), h->z = kCentre + static_cast<float>(cell(random));
      // Two cells or more from the player: the basic attack (reach 0) strikes none.
      if (std::abs(h->x - kCentre) < 2 && std::abs(h->z - kCentre) < 2) h->x += 3;
    }
  }
  // The plain pass: the cell distance of every character from the player.
  int64_t DistanceSum() const {
    int64_t sum = 0;
    for (TreeNode* n = field.scene->CharacterGroup->FirstChild; n != nullptr; n = n->NextSibling)
      if (const auto* h = dynamic_cast<const KNHuman*>(n))
        sum += CellDistance(2100, 2100, static_cast<int>(h->x), static_cast<int>(h->z));
    return sum;
  }
  benchsupport::FieldBenchScene field;
  KNHuman* player = nullptr;
};

void BM_FindNearestAttackTarget(benchmark::State& state) {
  HuntScene s(1000);
  for (auto _ : state) benchmark::DoNotOptimize(s.field.scene->FindNearestAttackTarget());
}

void BM_PlainDistancePass1000(benchmark::State& state) {
  HuntScene s(1000);
  for (auto _ : state) benchmark::DoNotOptimize(s.DistanceSum());
}

void BM_HuntStepWithoutTarget500(benchmark::State& state) {
  HuntScene s(500);
  g_AutoHuntMode = 1;
  s.field.scene->huntAnchorMode = 2;  // one search pass, where the player stands
  uint32_t now = 100001;              // not divisible by 3: no supply check
  for (auto _ : state) {
    s.field.scene->StepAutoHunt(now);
    benchmark::DoNotOptimize(s.field.scene->HuntTargetId);
  }
  g_AutoHuntMode = 0;
}

void BM_PlainDistancePass500(benchmark::State& state) {
  HuntScene s(500);
  for (auto _ : state) benchmark::DoNotOptimize(s.DistanceSum());
}

BENCHMARK(BM_FindNearestAttackTarget);
BENCHMARK(BM_PlainDistancePass1000);
BENCHMARK(BM_HuntStepWithoutTarget500);
BENCHMARK(BM_PlainDistancePass500);

}  // namespace
