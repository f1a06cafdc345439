// The POSIX sockets against a real server on loopback: what reaches the message queue.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "GamePeer.h"
#include "platform/MessageLoop.h"
#include "platform/MessageQueue.h"
#include "platform/net/Sockets.h"

namespace {

using namespace std::chrono_literals;
using namespace platform;

constexpr uint32_t kMessage = WM_USER + 100;

// The next socket message within `limit`, or none.
std::optional<Msg> NextNotice(std::chrono::milliseconds limit) {
  // Messages with another number are taken off the queue and dropped without a pause; the loop
  // sleeps only when the queue is empty, so a notice is seen about a millisecond after it arrives.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    Msg msg;
    if (PeekMessage(msg, true)) {
      if (msg.message == kMessage) return msg;
      continue;
    }
    std::this_thread::sleep_for(1ms);
  }
  return std::nullopt;
}

class SocketNotificationTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Sockets().Startup());
    socket = Sockets().OpenTcp();
    ASSERT_NE(socket, kNoSocket);
    ASSERT_TRUE(Sockets().Bind(socket, 0));
    ASSERT_TRUE(Sockets().Connect(socket, 0x7F000001, peer.Port()));
    // Notices are asked for only once the connection stands, so the tests see just reads and
    // closes, never a connect event.
    ASSERT_TRUE(Sockets().SelectNotify(socket, nullptr, kMessage, FD_READ | FD_CLOSE));
    const uint8_t hello[4] = {0x52, 0x59, 0x4E, 0x2E};
    ASSERT_EQ(Sockets().Send(socket, hello, 4), 4);
    ASSERT_TRUE(peer.Accept(10s));
  }
  void TearDown() override { Sockets().Close(socket); }

  gameserver::GamePeer peer;
  SocketHandle socket = kNoSocket;
};

TEST_F(SocketNotificationTest, OneReadableNoticeUntilTheWindowThreadReceives) {
  const uint8_t bytes[5] = {1, 2, 3, 4, 5};
  ASSERT_TRUE(peer.SendBytes(bytes));
  auto notice = NextNotice(10s);
  ASSERT_TRUE(notice);
  // Comparing the whole lParam also proves that its upper half, where an error code would sit, is
  // zero.
  EXPECT_EQ(notice->lParam, static_cast<LPARAM>(FD_READ));
  EXPECT_EQ(notice->wParam, socket);

  // No Receive has run since the first notice, so these five bytes must stay unannounced; it is
  // the receive that arms the next notice.
  ASSERT_TRUE(peer.SendBytes(bytes));
  EXPECT_FALSE(NextNotice(200ms)) << "no second notice before a receive";

  uint8_t buffer[64];
  int total = 0;
  // Ten is the two sends of five bytes. TCP may deliver them together or in pieces, so the loop
  // adds up what it gets and waits for a notice only after a receive has come back with
  // WouldBlock.
  while (total < 10) {
    const int got = Sockets().Receive(socket, buffer, sizeof buffer);
    if (got > 0) {
      total += got;
      continue;
    }
    ASSERT_EQ(got, -1);
    ASSERT_EQ(Sockets().LastError(), SocketError::WouldBlock);
    ASSERT_TRUE(NextNotice(10s)) << "the rest is announced after the receive";
  }
  EXPECT_EQ(Sockets().Receive(socket, buffer, sizeof buffer), -1);
  EXPECT_EQ(Sockets().LastError(), SocketError::WouldBlock) << "nothing to read is no close";
}

TEST_F(SocketNotificationTest, TheCloseComesAfterTheLastData) {
  const uint8_t bytes[3] = {7, 8, 9};
  ASSERT_TRUE(peer.SendBytes(bytes));
  peer.Close();
  auto first = NextNotice(10s);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->lParam, static_cast<LPARAM>(FD_READ));
  uint8_t buffer[16];
  // The close is looked for only after this receive has taken the three bytes; a receive after
  // that returns 0, the orderly end, as opposed to -1 with WouldBlock.
  EXPECT_EQ(Sockets().Receive(socket, buffer, sizeof buffer), 3);
  auto close = NextNotice(10s);
  ASSERT_TRUE(close);
  // Only the low 16 bits hold the event; the mask leaves out any error code above them.
  EXPECT_EQ(close->lParam & 0xFFFF, static_cast<LPARAM>(FD_CLOSE));
  EXPECT_EQ(Sockets().Receive(socket, buffer, sizeof buffer), 0);
}

TEST_F(SocketNotificationTest, AClosedSocketIsNotWatchedAnyMore) {
  Sockets().Close(socket);
  const uint8_t bytes[3] = {7, 8, 9};
  peer.SendBytes(bytes);
  peer.Close();
  EXPECT_FALSE(NextNotice(200ms));
  EXPECT_EQ(Sockets().Send(socket, bytes, 3), -1);
  EXPECT_EQ(Sockets().LastError(), SocketError::NotConnected);
  // TearDown closes whatever handle is stored here, so clearing it keeps the closed one from being
  // closed a second time.
  socket = kNoSocket;
}

}  // namespace
