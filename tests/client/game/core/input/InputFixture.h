#pragma once
// A current scene with its UI root, the scene tree's camera, a render device without a
// window, the game clock, and an input translator over a scripted mouse.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "game/core/TimerManager.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SCursor.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNCamera.h"
#include "platform/testing/ScriptedClock.h"
#include "platform/testing/ScriptedMouse.h"

// A scene that writes the mouse messages reaching it, with the press flags of the moment.
class MouseTraceScene : public KNScene {
public:
  MouseTraceScene(std::vector<std::string>* trace, int32_t kind) : trace_(trace) { Kind = kind; }
  int OnMouseEvent(uint32_t message, uintptr_t, int x, int y) override {
    trace_->push_back(std::to_string(message) + " " + std::to_string(x) + "," + std::to_string(y) +
                      " L" + std::to_string(g_LeftPressStarted) + " R" +
                      std::to_string(g_RightPressStarted));
    return 1;
  }
  int OnMouseWheel(int, int, int delta) override {
    wheels.push_back(delta);
    return takesWheel;
  }

  int takesWheel = 0;
  std::vector<int> wheels;

private:
  std::vector<std::string>* trace_;
};

class InputFixture : public ::testing::Test {
protected:
  explicit InputFixture(int32_t kind = kKindField) {
    g_TimerManager = &timer;
    g_InvertCamera = 0;
    g_CameraLock = 0;
    scene = new MouseTraceScene(&trace, kind);
    objects->SetCurrentScene(scene);
    objects->Root->AddChild(scene);
    camera = objects->GetCamera();
    camera->yaw = camera->pitch = 0;  // level and facing east: the turns below start from here
    EXPECT_EQ(translator.CreateMouse(), 1);
    g_SCursor->SetPos(100, 200);
  }
  ~InputFixture() override {
    objects.reset();
    g_WheelRemainder = 0;
    g_TimerManager = nullptr;
  }

  // One poll of the given state: motion, wheel and the buttons held (bit 0 left, 1 right,
  // 2 middle).
  void Poll(int dx, int dy, int wheel, unsigned buttons) {
    mouse.Queue(dx, dy, wheel, buttons);
    translator.PollMouse();
  }

  testsupport::TempFolder folder;
  platform::testing::ScriptedClock clock;
  platform::testing::ScriptedMouse mouse;
  TimerManager timer;
  RenderDevice device{800, 600, 32, 0};
  std::unique_ptr<ObjectManager> objects = std::make_unique<ObjectManager>();
  EventTranslator translator{nullptr};
  std::vector<std::string> trace;
  MouseTraceScene* scene = nullptr;
  KNCamera* camera = nullptr;
};
