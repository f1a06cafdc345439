#pragma once
// A game folder in the temporary directory with the field layout, field 16/16 and the
// mixing recipes, made the working folder, with a clock and an object manager whose own
// character stands at tile (2100, 2100) as object 77.
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "SceneFileWriters.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/FieldFiles.h"
#include "game/core/scene/ObjectManager.h"
#include "game/world/terrain/KNGround.h"

class FieldFolder {
public:
  explicit FieldFolder(const char* name) {
    folder_ = std::filesystem::temp_directory_path() / name;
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
