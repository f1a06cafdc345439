#pragma once
// The client's scene machinery for targets whose readers belong to it (layouts, camera
// paths, the resource table, animation sounds, text lists): a scripted clock, the timer,
// a connection over fake sockets and the object manager, made once per process inside
// the scratch game folder.
#include "GameFolder.h"
#include "game/core/TimerManager.h"
#include "game/core/net/testing/RecordingConnection.h"
#include "game/core/scene/ObjectManager.h"
#include "platform/testing/ScriptedClock.h"

namespace fuzz {

struct ClientWorld {
  ClientWorld() {
    EnterGameFolder();
    g_TimerManager = &timer;
    g_PacketSocket = &connection;
  }

  platform::testing::ScriptedClock clock;
  TimerManager timer;
  RecordingConnection connection;
  ObjectManager objects;
};

// Deliberately never destroyed: the globals above point into it until the process ends.
inline ClientWorld& World() {
  static ClientWorld* world = new ClientWorld;
  return *world;
}

}  // namespace fuzz
