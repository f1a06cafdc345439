// Packets offered to the scenes: the first byte picks the current scene (the base scene,
// server selection, character selection or the field; bit 7: the connection closes after
// the packets), the rest is a run of plain packets, each as long as its own size field
// says (at least a header, at most what is left). They are enciphered, received and cut
// by the connection, and handed to the scene tree as the window procedure hands them. In
// the field the player waits for the inspect answer about player 500.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "GameFolder.h"
#include "PlainPackets.h"
#include "SceneFileWriters.h"
#include "game/core/TimerManager.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/ProtocolConstants.h"
#include "game/core/net/testing/RecordingConnection.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "platform/MessageLoop.h"
#include "platform/testing/ScriptedClock.h"

namespace {

constexpr int32_t kInspectedPlayer = 500;

void MakeCurrent(ObjectManager& objects, uint8_t choice) {
  static constexpr int32_t kScenes[] = {kSceneSelectServer, kSceneSelectChar, kSceneField};
  if (choice % 4 == 3) {
    auto* scene = new KNScene;
    objects.SetCurrentScene(scene);
    scene->InitializeScene();
    objects.Root->AddChild(scene);
    return;
  }
  objects.ChangeScene(kScenes[choice % 4]);
  // The field's player has asked about player 500 (the inspect key's request), so its
  // answer reaches the inspect window.
  if (auto* field = dynamic_cast<KNFieldScene*>(g_CurrentScene)) field->pendingInspectId = kInspectedPlayer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::ClearGameFolder();
  // Character selection stands in its set (terrain, objects and layout).
  if (data[0] % 4 == 1) scenefiles::SaveCharacterSet(fuzz::ScratchFolder::root().string());
  // The field stands in its layout on field 0/0, where an empty record puts its character.
  if (data[0] % 4 == 2) {
    scenefiles::SaveFieldSceneLayout(fuzz::ScratchFolder::root().string());
    scenefiles::SaveEmptyField(fuzz::ScratchFolder::root().string(), 0, 0);
  }
  platform::testing::ScriptedClock clock;
  TimerManager timer;
  g_TimerManager = &timer;
  // One connection for the process (its buffers are large): each input is a new connection.
  static RecordingConnection& connection = *new RecordingConnection;
  connection.Close();
  connection.Queued.clear();
  connection.sockets.incoming.clear();
  connection.sockets.sent.clear();
  connection.sockets.closed.clear();
  connection.sockets.receiveSizes.clear();
  connection.Socket = connection.sockets.OpenTcp();
  connection.HelloDone = 1;
  g_PacketSocket = &connection;
  {
    auto objects = std::make_unique<ObjectManager>();
    MakeCurrent(*objects, data[0]);
    // The connection writes the sizes.
    for (auto& packet : fuzz::PlainPackets(data + 1, size - 1)) connection.Deliver(std::move(packet));
    while (connection.Receive() == ReceiveResult::Received) {
      int error = 0, info = 0;
      while (uint8_t* packet = connection.ReadPacket(&error, &info)) {
        objects->OnPacketEvent(ReadU16(packet + 4), packet);
        clock.Advance(16);
      }
    }
    if (data[0] & 0x80) {
      connection.Close();
      objects->OnPacketEvent(0, nullptr);
    }
  }
  g_PacketSocket = nullptr;
  g_TimerManager = nullptr;
  // Whatever the scenes posted (a failed scene asks to close) would pile up run after run.
  platform::Msg posted;
  while (platform::PeekMessage(posted, true)) {
  }
  return 0;
}
