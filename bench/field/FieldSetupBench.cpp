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
#include "TimedInTurn.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/FieldFiles.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "game/world/KNGround.h"
#include "game/world/KNObjectContainer.h"

namespace {

class FieldFolder {
public:
  FieldFolder() {
    folder_ = std::filesystem::temp_directory_path() / "ryn-field-setup-bench";
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
    scenefiles::SaveFieldSceneLayout(folder_.string());
    scenefiles::SaveEmptyField(folder_.string(), 16, 16);
    // The mixing recipes set-up reads; the built field needs no critical data (as in
    // the tests). Without them every set-up would open an error box.
    const std::vector<uint8_t> mixes = scenefiles::DemoMixList();
    std::ofstream(folder_ / "Mixlist.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(mixes.data()), static_cast<std::streamsize>(mixes.size()));
    g_CDataPending = 0;
    g_TimerManager = &timer_;
    objects_ = std::make_unique<ObjectManager>();
    objects_->OwnCharacter.TileX = objects_->OwnCharacter.TileY = 2100;
    objects_->OwnObjectId = 77;
  }
  ~FieldFolder() {
    objects_.reset();
    g_TimerManager = nullptr;
  }
  ObjectManager& Objects() { return *objects_; }

private:
  std::filesystem::path folder_;
  TimerManager timer_;
  std::unique_ptr<ObjectManager> objects_;
};

void BM_FieldSetupAgainstLayoutAndField(benchmark::State& state) {
  FieldFolder folder;
  ObjectManager& objects = folder.Objects();
  TimeInTurn(
      state, 1, 1e6, "setup_ms",
      [&] {
        auto* scene = new KNFieldScene;
        objects.SetCurrentScene(scene);
        scene->InitializeScene();
        g_CurrentScene = nullptr;
        objects.PreviousScene = nullptr;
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
