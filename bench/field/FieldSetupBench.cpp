// The field scene's whole set-up against its two largest parts done alone: reading the
// same layout into a plain scene and loading the same field (terrain and objects). Both
// are timed in turn in every iteration; reports both times per set-up and their ratio
// (set-up / layout and field).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "SceneFileWriters.h"
#include "FieldFolder.h"
#include "TimedInTurn.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/FieldFiles.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/world/terrain/KNGround.h"
#include "game/world/objects/KNObjectContainer.h"

namespace {

void BM_FieldSetupAgainstLayoutAndField(benchmark::State& state) {
  FieldFolder folder("ryn-field-setup-bench");
  ObjectManager& objects = folder.Objects();
  TimeInTurn(
      state, 1, 1e6, "setup_ms",
      [&] {
        auto* scene = new KNFieldScene;
        objects.SetCurrentScene(scene);
        scene->InitializeScene();
        g_CurrentScene = nullptr;
        delete scene;
      },
      "layout_and_field_ms",
      [&] {
        KNScene scene;
        scene.LoadLayout("UI\\FieldScene2.txt");
        auto* ground = new KNGround;
        ground->LoadField(FieldFileName("env", 16, 16, ".trn").c_str());
        auto* fieldObjects = new KNObjectContainer(ground);
        fieldObjects->LoadObjects(FieldFileName("env", 16, 16, ".dat").c_str());
        delete fieldObjects;
        delete ground;
      });
}
BENCHMARK(BM_FieldSetupAgainstLayoutAndField)->Unit(benchmark::kMillisecond);

}  // namespace
