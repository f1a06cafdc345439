#pragma once
// The recording device of DrawFixture with a current scene and its control container, for
// the tests of what the scene's UI pass draws.
#include <memory>

#include "DrawFixture.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/ui/SControlContainer.h"

namespace render_testing {

class SceneDrawFixture : public DrawFixture {
protected:
  void SetUp() override {
    DrawFixture::SetUp();
    g_TimerManager = &timer;
    objects = std::make_unique<ObjectManager>();
    scene = new KNScene;
    objects->SetCurrentScene(scene);
    objects->Root->AddChild(scene);
    container = scene->GetControlContainer();
    device->SetViewport(0, 0, 800, 600);
  }
  void TearDown() override {
    objects.reset();
    g_TimerManager = nullptr;
    DrawFixture::TearDown();
  }

  TimerManager timer;
  std::unique_ptr<ObjectManager> objects;
  KNScene* scene = nullptr;
  SControlContainer* container = nullptr;
};

}  // namespace render_testing
