#pragma once
// The application object with its systems built by hand (no window, no device), in a
// fresh game folder on a scripted clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "game/core/Log.h"
#include "game/core/TimerManager.h"
#include "game/core/app/NewApp.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/net/testing/RecordingConnection.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "platform/MessageQueue.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/ScriptedClock.h"

// Modifier keys held as the test says.
class ScriptedKeys : public EventTranslator {
public:
  ScriptedKeys() : EventTranslator(nullptr) {}
  bool KeyHeld(int key) const override { return held.count(key) != 0; }
  std::set<int> held;
};

// A scene that writes what reaches it into a trace.
class TraceScene : public KNScene {
public:
  explicit TraceScene(std::vector<std::string>* trace, int32_t kind = 0) : trace_(trace) {
    Kind = kind;
  }
  int OnKeyDownEvent(int key) override { return Note("down ", key); }
  int OnKeyUpEvent(int key) override { return Note("up ", key); }
  int OnCharEvent(int c, intptr_t) override { return Note("char ", c); }
  int OnMouseEvent(uint32_t message, uintptr_t, int x, int y) override {
    return Note("mouse " + std::to_string(message) + " " + std::to_string(x) + ",", y);
  }
  int OnCommand(int command) override { return Note("command ", command); }
  int OnPacketEvent(int type, const uint8_t*) override { return Note("packet ", type); }

private:
  int Note(const std::string& what, int value) {
    trace_->push_back(what + std::to_string(value));
    return 1;
  }
  std::vector<std::string>* trace_;
};

class AppFixture : public ::testing::Test {
protected:
  AppFixture() {
    // Messages an earlier test posted and never took (a close, a quit) are not this test's.
    while (platform::ThreadQueue().Take()) {
    }
    app = new NewApp;  // makes the program's folder current and opens the log there
    std::filesystem::current_path(folder.Path());
    LogClose();
    LogOpen();
    keys = new ScriptedKeys;
    app->Input = keys;
    g_EventTranslator = keys;
    app->Clock = new TimerManager;
    g_TimerManager = app->Clock;
    new ObjectManager;  // registers itself with the application
    connection = new RecordingConnection;
    app->Connection = connection;
    g_PacketSocket = connection;
  }
  ~AppFixture() override {
    app->Cleanup();
    delete app;
  }

  TraceScene* InstallScene(int32_t kind = 0) {
    auto* scene = new TraceScene(&trace, kind);
    app->Objects->SetCurrentScene(scene);
    app->Objects->Root->AddChild(scene);
    return scene;
  }
  platform::LRESULT Send(uint32_t message, platform::WPARAM wParam = 0,
                         platform::LPARAM lParam = 0) {
    return app->MsgProc(nullptr, message, wParam, lParam);
  }

  testsupport::TempFolder folder;
  platform::testing::ScriptedClock clock;
  platform::testing::MessageBoxRecorder boxes;
  NewApp* app;
  ScriptedKeys* keys;
  RecordingConnection* connection;
  std::vector<std::string> trace;
};
