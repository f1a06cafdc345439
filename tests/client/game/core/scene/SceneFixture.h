#pragma once
// A scene tree with a current scene, in a fresh game folder, on a scripted clock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "game/core/TimerManager.h"
#include "game/core/net/testing/RecordingConnection.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/world/terrain/KNGround.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/ScriptedClock.h"

// A node that writes its visits into a shared trace and answers as it is told.
class TraceNode : public TreeNode {
public:
  TraceNode(std::string name, std::vector<std::string>* trace, int32_t id = 0)
      : name_(std::move(name)), trace_(trace) {
    Id = id;
  }
  ~TraceNode() override {
    if (deleted != nullptr) *deleted = true;
  }
  int OnPacketEvent(int, const uint8_t*) override { return Visit("packet", packetAnswer); }
  int OnKeyDownEvent(int) override { return Visit("key", 0); }
  int FrameMove(uint32_t) override { return Visit("step", stepAnswer); }
  int Render() override { return Visit("render", 1); }

  int packetAnswer = 0;
  int stepAnswer = 1;
  bool* deleted = nullptr;
  std::function<void()> onVisit;

private:
  int Visit(const char* what, int answer) {
    trace_->push_back(name_ + ":" + what);
    if (onVisit) onVisit();
    return answer;
  }
  std::string name_;
  std::vector<std::string>* trace_;
};

class SceneFixture : public ::testing::Test {
protected:
  SceneFixture() {
    g_TimerManager = &timer;
    g_PacketSocket = &socket;
    g_CDataPending = 0;  // the fields built here stand in a folder without "cdata.bin"
  }
  ~SceneFixture() override {
    objects.reset();
    g_PacketSocket = nullptr;
    g_TimerManager = nullptr;
  }

  // Installs a scene of the given class as the current one, the way ChangeScene does.
  template <class Scene = KNScene>
  Scene* Install() {
    auto* scene = new Scene;
    objects->SetCurrentScene(scene);
    scene->InitializeScene();
    objects->Root->AddChild(scene);
    return scene;
  }

  testsupport::TempFolder folder;
  platform::testing::ScriptedClock clock;
  platform::testing::MessageBoxRecorder boxes;
  TimerManager timer;
  RecordingConnection socket;
  std::unique_ptr<ObjectManager> objects = std::make_unique<ObjectManager>();
  std::vector<std::string> trace;
};
