// The field's frame step against the base scene's frame step on the same scene, timed in
// turn each iteration: the own character standing in the town of field 16/16 with 32 buffs
// and 20 skills on its bars (the steps of later work are stand-ins that do nothing).
// Reports both in microseconds per frame and the field step's share of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "SceneFileWriters.h"
#include "TimedInTurn.h"
#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/world/terrain/KNGround.h"

namespace {

constexpr double kFrameUs = 16700.0;

void BM_FieldFrameStepAgainstBaseStep(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "ryn-field-frame-bench";
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  scenefiles::SaveFieldSceneLayout(folder.string());
  scenefiles::SaveEmptyField(folder.string(), 16, 16);
  TimerManager timer;
  g_TimerManager = &timer;
  g_CDataPending = 0;  // the made folder has no "cdata.bin"; the field must not halt
  auto objects = std::make_unique<ObjectManager>();
  objects->OwnCharacter.TileX = objects->OwnCharacter.TileY = 2100;
  objects->OwnCharacter.Status.Hp = objects->OwnCharacter.Status.MaxHp = 100;
  objects->OwnObjectId = 77;
  for (int slot = 0; slot < 20; ++slot) objects->SkillBar[slot] = static_cast<uint8_t>(slot + 1);
  objects->ChangeScene(kSceneField);
  auto* scene = dynamic_cast<KNFieldScene*>(g_CurrentScene);
  if (scene == nullptr || scene->Player == nullptr || scene->FieldHalted != 0) {
    state.SkipWithError("no running field scene");
    return;
  }
  for (int j = 0; j < kBuffIconTexts; ++j) {
    scene->Player->AffectDetails[j][0] = static_cast<uint8_t>(j + 1);
    WriteU32(scene->Player->AffectDetails[j] + 4, 3600);
  }
  scene->FrameMove(0);  // the first frame reads the tuning file and applies the look
  TimeInTurn(
      state, 1, 1e3, "field_step_us", [&] { scene->FrameMove(0); }, "base_step_us",
      [&] { scene->KNScene::FrameMove(0); });
  state.counters["share_of_frame"] = state.counters["field_step_us"] / kFrameUs;
  objects.reset();
  g_TimerManager = nullptr;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FieldFrameStepAgainstBaseStep)->Unit(benchmark::kMicrosecond);

}  // namespace
