// A server transfer (0x52A) offered to a field scene whose own character is 7, with
// channels 1 and 2 of server group 0 at loopback addresses: the input is the packet, its
// type forced and its size field set to the input's length (at least a header). A good
// channel connects over fake sockets and sends the login; any other takes the failed
// path (server selection is already the scene asked for, so nothing is built).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "GameFolder.h"
#include "game/core/TimerManager.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/ProtocolConstants.h"
#include "game/core/net/testing/RecordingConnection.h"
#include "game/core/scene/ObjectManager.h"
#include "game/field/KNFieldScene.h"
#include "platform/testing/ScriptedClock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::EnterGameFolder();
  constexpr uint16_t kServerTransferType = 0x52A;
  platform::testing::ScriptedClock clock;
  TimerManager timer;
  g_TimerManager = &timer;
  auto connection = std::make_unique<RecordingConnection>();
  g_PacketSocket = connection.get();
  std::strcpy(g_ServerList[0][1], "127.0.0.1");
  std::strcpy(g_ServerList[0][2], "127.0.0.2");
  std::vector<uint8_t> packet(data, data + std::min<std::size_t>(size, 65535));
  packet.resize(std::max<std::size_t>(packet.size(), kPacketHeaderSize), 0);
  WriteU16(packet.data(), static_cast<uint16_t>(packet.size()));
  WriteU16(packet.data() + 4, kServerTransferType);
  {
    auto objects = std::make_unique<ObjectManager>();
    auto* scene = new KNFieldScene;
    objects->SetCurrentScene(scene);
    objects->Root->AddChild(scene);
    objects->OwnObjectId = 7;
    objects->ServerGroup = 0;
    objects->SceneNumber = kSceneSelectServer;
    objects->OnPacketEvent(kServerTransferType, packet.data());
  }
  g_PacketSocket = nullptr;
  g_TimerManager = nullptr;
  return 0;
}
