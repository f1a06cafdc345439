#pragma once
// The client's connection to the game-server peer over loopback TCP through the real send
// path, for tests of what a subsystem sends: the timer and connection globals, the connect
// and accept, and a flush that waits until everything sent before it has arrived.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "GamePeer.h"
#include "game/core/TimerManager.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/PacketSocket.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/ProtocolConstants.h"
#include "game/core/scene/ObjectManager.h"
#include "platform/MessageLoop.h"
#include "game/core/net/SendPacket.h"
#include "game/core/net/ProtocolConstants.h"
#include "game/core/scene/ObjectManager.h"
#include "platform/MessageLoop.h"

class PeerLoopback {
public:
  PeerLoopback() {
    g_TimerManager = &timer;
    g_PacketSocket = &connection;
    g_GameServerPort = peer.Port();
  }
  ~PeerLoopback() {
    connection.Close();
    g_PacketSocket = nullptr;
    g_TimerManager = nullptr;
  }
  PeerLoopback(const PeerLoopback&) = delete;
  PeerLoopback& operator=(const PeerLoopback&) = delete;

  // Connects the client and lets the peer accept it (a test failure otherwise).
  void Connect() {
    using namespace std::chrono_literals;
    ASSERT_TRUE(connection.Startup());
    ASSERT_NE(ConnectToServer("127.0.0.1"), platform::kNoSocket);
    ASSERT_TRUE(peer.Accept(10s));
  }
  // Sends a quit packet from `id` and waits for it.
  void Flush(uint16_t id) {
    using namespace std::chrono_literals;
    uint8_t quit[16] = {};
    PacketHeader{0, 0, 0, PacketType::Quit, id, 0}.Write(quit);
    ASSERT_TRUE(SendPacket(quit, sizeof quit));
    ASSERT_TRUE(peer.WaitFor(PacketType::Quit, 10s));
  }

  // Offers every received packet to the scene tree, as the window procedure does, until
  // `count` packets arrived or the time runs out.
  bool Deliver(ObjectManager& objects, size_t count) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    size_t delivered = 0;
    while (delivered < count) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      platform::Msg msg;
      if (!platform::PeekMessage(msg, true)) {
        std::this_thread::sleep_for(1ms);
        continue;
      }
      if (msg.message != kSocketMessage || msg.lParam != platform::FD_READ) continue;
      if (connection.Receive() != ReceiveResult::Received) continue;
      int error = 0, info = 0;
      while (uint8_t* p = connection.ReadPacket(&error, &info)) {
        objects.OnPacketEvent(PacketTypeField(p), p);
        ++delivered;
      }
      if (error != 0) return false;
    }
    return true;
  }

  TimerManager timer;
  gameserver::GamePeer peer;
  PacketSocket connection;
};
