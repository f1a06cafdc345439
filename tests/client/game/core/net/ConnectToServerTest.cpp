/*
 * Runs ConnectToServer against fake sockets and a message box recorder, so no network or window is
 * needed. The function works on the connection that g_PacketSocket points to, which the fixture
 * sets to its own before each test. The tests then compare three things: the returned handle, the
 * fields of that connection, and what the fakes recorded of binds, the connect, the bytes sent and
 * the boxes shown.
 */
#include <gtest/gtest.h>

#include "game/core/net/PacketSocket.h"
#include "platform/testing/FakeSockets.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace {

class ConnectToServerTest : public ::testing::Test {
protected:
  void SetUp() override { g_PacketSocket = &connection; }
  // The connection is a member of the fixture, so the global must let go of it before the fixture
  // is destroyed.
  void TearDown() override { g_PacketSocket = nullptr; }

  platform::testing::FakeSockets sockets;
  platform::testing::MessageBoxRecorder boxes;
  PacketSocket connection;
};

TEST_F(ConnectToServerTest, ConnectsSendsTheHelloAndAsksForNotifications) {
  const platform::SocketHandle socket = ConnectToServer("127.0.0.1");
  ASSERT_NE(socket, platform::kNoSocket);
  EXPECT_EQ(connection.Socket, socket);
  EXPECT_EQ(connection.HelloDone, 1);
  // The address is compared in host order: 127 is the top byte, 0x7F.
  EXPECT_EQ(sockets.connectAddress, 0x7F000001u);
  EXPECT_EQ(sockets.connectPort, g_GameServerPort);
  EXPECT_EQ(sockets.notifyMessage, 1124u);
  EXPECT_EQ(sockets.notifyEvents, platform::FD_READ | platform::FD_CLOSE);
  EXPECT_EQ(sockets.sent, (std::vector<uint8_t>{0x52, 0x59, 0x4E, 0x2E}));
  // The first bind asks for port 0, which leaves the choice of a free port to the system.
  EXPECT_EQ(sockets.bindPorts, (std::vector<uint16_t>{0}));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ConnectToServerTest, AReconnectClosesTheOldSocketAndEmptiesTheQueues) {
  const platform::SocketHandle first = ConnectToServer("10.1.2.3");
  // Stands for half-handled data of the old connection, which must not run into the new one.
  connection.SendLength = connection.ReceiveLength = connection.ReadPosition = 7;
  const platform::SocketHandle second = ConnectToServer("10.1.2.3");
  EXPECT_NE(second, first);
  EXPECT_EQ(sockets.closed, (std::vector<platform::SocketHandle>{first}));
  EXPECT_EQ(connection.SendLength + connection.ReceiveLength + connection.ReadPosition, 0);
}

TEST_F(ConnectToServerTest, BindRetriesMoveOnToPortsNotTriedBefore) {
  // Three failed binds use up the attempts. After port 0 come numbered ports in steps of ten, and
  // the counter behind them lives on between calls, so the test takes its start from the first
  // retry. If that is 5010, this call tries 0, 5010 and 5020, and the next one 0, 5030 and 5040.
  sockets.bindFailures = 3;
  EXPECT_EQ(ConnectToServer("127.0.0.1"), platform::kNoSocket);
  ASSERT_EQ(sockets.bindPorts.size(), 3u);
  const int first = sockets.bindPorts[1];
  EXPECT_EQ(sockets.bindPorts[0], 0);
  EXPECT_EQ((first - 5000) % 10, 0);
  EXPECT_GE(first, 5010);
  EXPECT_EQ(sockets.bindPorts[2], first + 10);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Binding fail");
  EXPECT_EQ(boxes.shown[0].caption, "ERROR");
  EXPECT_TRUE(sockets.open.empty()) << "the socket is closed";
  EXPECT_EQ(connection.Socket, platform::kNoSocket);

  sockets.bindFailures = 2;
  sockets.bindPorts.clear();
  EXPECT_NE(ConnectToServer("127.0.0.1"), platform::kNoSocket) << "the third bind succeeds";
  EXPECT_EQ(sockets.bindPorts, (std::vector<uint16_t>{0, static_cast<uint16_t>(first + 20),
                                                      static_cast<uint16_t>(first + 30)}));
}

TEST_F(ConnectToServerTest, FailuresReturnNoSocket) {
  struct Case {
    const char* what;
    const char* address;
    bool failOpen, failConnect;
    const char* box;  // null: no message box
  };
  // Only a socket that cannot be created shows a box here; the other failures are silent. Host
  // names are not looked up, so "localhost" fails, as does a part above 255.
  const Case cases[] = {
      {"socket cannot be created", "127.0.0.1", true, false, "Initialize socket fai"},
      {"connection refused", "127.0.0.1", false, true, nullptr},
      {"not a dotted address", "localhost", false, false, nullptr},
      {"address out of range", "1.2.3.256", false, false, nullptr},
  };
  for (const Case& c : cases) {
    boxes.shown.clear();
    sockets.failOpen = c.failOpen;
    sockets.failConnect = c.failConnect;
    EXPECT_EQ(ConnectToServer(c.address), platform::kNoSocket) << c.what;
    EXPECT_EQ(connection.Socket, platform::kNoSocket) << c.what;
    EXPECT_EQ(connection.HelloDone, 0) << c.what;
    // A socket opened before the failure has to be closed again, or each failed try would leave
    // one behind.
    EXPECT_TRUE(sockets.open.empty()) << c.what;
    ASSERT_EQ(boxes.shown.size(), c.box ? 1u : 0u) << c.what;
    if (c.box) {
      EXPECT_EQ(boxes.shown[0].text, c.box) << c.what;
    }
  }
}

}  // namespace
