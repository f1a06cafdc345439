#pragma once
// The field scene the character-record targets offer their packets to: made current under
// an object manager, holding the own character 7, player 500 and monster 1500 in a row
// (100 HP and MP each); the frame step every character takes after a packet; and the
// clock, timer and connection one input runs under.
#include <cstdint>

#include "game/characters/KNHuman.h"
#include "game/core/TimerManager.h"
#include "game/core/net/testing/RecordingConnection.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "platform/testing/ScriptedClock.h"

namespace fuzz {

// Installs a scripted clock, a timer at server time 100000 and the process's one recording
// connection (its buffers are large), emptied, for one input; uninstalls them after it.
struct FieldFuzzSession {
  platform::testing::ScriptedClock clock;
  TimerManager timer;
  RecordingConnection& connection = Connection();

  FieldFuzzSession() {
    g_TimerManager = &timer;
    timer.SetServerTime(100000);
    Empty();
    g_PacketSocket = &connection;
  }
  ~FieldFuzzSession() {
    Empty();
    g_PacketSocket = nullptr;
    g_TimerManager = nullptr;
  }
  FieldFuzzSession(const FieldFuzzSession&) = delete;
  FieldFuzzSession& operator=(const FieldFuzzSession&) = delete;

 private:
  static RecordingConnection& Connection() {
    static RecordingConnection& connection = *new RecordingConnection;
    return connection;
  }
  void Empty() {
    connection.Queued.clear();
    connection.sockets.sent.clear();
  }
};

inline KNHuman* AddFieldHuman(KNFieldScene& scene, int32_t id, float x) {
  auto* human = new KNHuman(&scene);
  human->Id = id;
  scene.CharacterGroup->AddChild(human);
  human->SetPositionAlias(x, 0, 100.5f);
  human->Status.MaxHp = human->Status.MaxMp = human->Status.Hp = 100;
  return human;
}

inline KNFieldScene* MakeFieldWithCharacters(ObjectManager& objects) {
  auto* scene = new KNFieldScene;
  objects.SetCurrentScene(scene);
  objects.Root->AddChild(scene);
  scene->Player = AddFieldHuman(*scene, 7, 100.5f);
  objects.OwnObjectId = 7;
  AddFieldHuman(*scene, 500, 102.5f);
  AddFieldHuman(*scene, 1500, 104.5f);
  return scene;
}

// Every character not removed takes a frame step; the removed ones are freed.
inline void StepCharacters(ObjectManager& objects, KNFieldScene& scene) {
  for (TreeNode* node = scene.CharacterGroup->FirstChild; node != nullptr; node = node->NextSibling)
    if (node->Removed == 0) node->FrameMove(0);
  objects.PurgeRemovedNodes();
}

}  // namespace fuzz
