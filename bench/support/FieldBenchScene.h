#pragma once
// A field scene made current under its own object manager, on a server clock set to
// 100000 ms, for the character benches; characters added to its character group.
#include <memory>

#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"

namespace benchsupport {

class FieldBenchScene {
public:
  FieldBenchScene() {
    g_TimerManager = &timer;
    timer.SetServerTime(100000);
    objects = std::make_unique<ObjectManager>();
    scene = new KNFieldScene;
    objects->Root->AddChild(scene);
    objects->SetCurrentScene(scene);
  }
  ~FieldBenchScene() {
    objects.reset();
    g_TimerManager = nullptr;
  }
  FieldBenchScene(const FieldBenchScene&) = delete;
  FieldBenchScene& operator=(const FieldBenchScene&) = delete;

  // A character of the scene with that id (the scene owns it).
  KNHuman* AddHuman(int32_t id) {
    auto* human = new KNHuman(scene);
    human->Id = id;
    scene->CharacterGroup->AddChild(human);
    return human;
  }

  TimerManager timer;
  std::unique_ptr<ObjectManager> objects;
  KNFieldScene* scene = nullptr;
};

}  // namespace benchsupport
