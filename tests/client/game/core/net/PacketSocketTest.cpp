/*
 * Runs a PacketSocket on in-memory sockets and checks how it cuts received bytes into packets and
 * how it queues packets for sending. Inbound, a test delivers bytes, Receive moves them into the
 * buffer and ReadPacket is called until it returns null. Outbound, QueuePacket completes the
 * header, enciphers a copy and tries to send it at once, and the bytes the socket took collect in
 * sockets.sent. The tests also read and set the buffer counters directly, since those show when
 * bytes are kept, moved or dropped.
 */
#include "game/core/net/PacketSocket.h"

#include <gtest/gtest.h>

#include "Framing.h"
#include "PacketBuilder.h"
#include "game/core/TimerManager.h"
#include "game/core/net/ProtocolConstants.h"
#include "platform/Random.h"
#include "platform/testing/FakeSockets.h"

namespace {

using nettest::Concat;
using nettest::Plain;
using nettest::Wire;
using platform::SocketError;

class PacketSocketTest : public ::testing::Test {
protected:
  void SetUp() override {
    socket.Socket = sockets.OpenTcp();
    // Marks the hello as already passed, so the first bytes delivered are read as a packet; tests
    // of the hello set it back to 0.
    socket.HelloDone = 1;
  }

  // Both numbers come from the last ReadPacket and stay 0 when cutting ended just for lack of a
  // whole packet.
  struct Cut {
    std::vector<std::vector<uint8_t>> packets;
    int error = 0, info = 0;
  };
  // Receives once and cuts packets until none is left or an error stops the cutting.
  Cut ReceiveAndCut() {
    EXPECT_EQ(socket.Receive(), ReceiveResult::Received);
    Cut cut;
    while (uint8_t* p = socket.ReadPacket(&cut.error, &cut.info))
      cut.packets.emplace_back(p, p + PacketSizeField(p));
    return cut;
  }
  // What a packet carries besides its key index and check byte.
  static std::vector<uint8_t> Sent(const std::vector<uint8_t>& packet) {
    std::vector<uint8_t> p = packet;
    // Byte 2 is the key index, 7 from Wire but 0 from Plain, and byte 3 the check byte, so both
    // would differ between equal packets.
    p[2] = p[3] = 0;
    return p;
  }

  platform::testing::FakeSockets sockets;
  PacketSocket socket;
};

TEST_F(PacketSocketTest, CutsPacketsWhateverTheReceivesLookLike) {
  const auto a = Wire(0x101, 140), b = Wire(0x7DB, 16), c = Wire(0xBFF, 12);
  sockets.Deliver(Concat({a, b}));
  Cut both = ReceiveAndCut();
  ASSERT_EQ(both.packets.size(), 2u);
  EXPECT_EQ(Sent(both.packets[0]), Sent(Plain(0x101, 140)));
  EXPECT_EQ(Sent(both.packets[1]), Sent(Plain(0x7DB, 16)));
  EXPECT_EQ(socket.ReceiveLength, 0);

  // A packet split over two receives comes out after the second.
  sockets.Deliver(std::vector<uint8_t>(c.begin(), c.begin() + 5));
  // Five bytes are less than the 12-byte header, so nothing is cut and the bytes wait for the next
  // receive.
  EXPECT_TRUE(ReceiveAndCut().packets.empty());
  sockets.Deliver(std::vector<uint8_t>(c.begin() + 5, c.end()));
  Cut rest = ReceiveAndCut();
  ASSERT_EQ(rest.packets.size(), 1u);
  EXPECT_EQ(Sent(rest.packets[0]), Sent(Plain(0xBFF, 12)));
}

TEST_F(PacketSocketTest, RefusesBadPackets) {
  // A wrong check byte drops that packet only.
  auto broken = Wire(0x105, 20);
  // The size field stays intact, so the socket still knows to skip exactly 20 bytes, the number
  // reported in info.
  broken[3] ^= 0x40;
  sockets.Deliver(Concat({broken, Wire(0x106, 148)}));
  Cut checked = ReceiveAndCut();
  EXPECT_EQ(checked.error, 1);
  EXPECT_EQ(checked.info, 20);
  EXPECT_TRUE(checked.packets.empty());
  int error = 0, info = 0;
  ASSERT_NE(socket.ReadPacket(&error, &info), nullptr) << "the next packet is still there";

  // A size below the header loses the framing: everything received is dropped.
  auto tooShort = Wire(0x101, 140);
  // Size 11 is one below the header length. With no believable size the start of the next packet
  // is unknown, so even the good one behind it goes.
  tooShort[0] = 11;
  tooShort[1] = 0;
  sockets.Deliver(Concat({tooShort, Wire(0x7DB, 16)}));
  Cut framing = ReceiveAndCut();
  EXPECT_EQ(framing.error, 2);
  EXPECT_EQ(framing.info, 11);
  EXPECT_TRUE(framing.packets.empty());
  EXPECT_EQ(socket.ReceiveLength, 0);
  EXPECT_EQ(socket.ReadPosition, 0);
}

TEST_F(PacketSocketTest, WaitsForTheHelloWhenItHasNotPassed) {
  socket.HelloDone = 0;
  const uint8_t hello[4] = {0x52, 0x59, 0x4E, 0x2E};
  // Three of the four hello bytes are neither accepted nor refused; the socket waits without an
  // error.
  sockets.Deliver({hello, hello + 3});
  Cut partial = ReceiveAndCut();
  EXPECT_EQ(partial.error, 0);
  EXPECT_EQ(socket.HelloDone, 0);

  // The last hello byte and a packet share one receive, so the same round of reading must finish
  // the hello and go on cutting.
  sockets.Deliver(Concat({{hello[3]}, Wire(0x101, 140)}));
  Cut after = ReceiveAndCut();
  EXPECT_EQ(after.packets.size(), 1u);
  EXPECT_EQ(socket.HelloDone, 1);

  socket.HelloDone = 0;
  sockets.Deliver({0x01, 0x02, 0x03, 0x04, 0x05});
  Cut wrong = ReceiveAndCut();
  EXPECT_EQ(wrong.error, 2);
  // A wrong hello is reported as its first four bytes read little-endian: 01 02 03 04 gives
  // 0x04030201.
  EXPECT_EQ(static_cast<uint32_t>(wrong.info), 0x04030201u);
  EXPECT_EQ(socket.ReceiveLength, 5) << "the buffer is left unchanged";
  EXPECT_EQ(socket.ReadPosition, 0);
}

// The unread tail moves to the front before each receive, so a packet that starts near
// the end of the buffer arrives whole.
TEST_F(PacketSocketTest, APacketNearTheEndOfTheBufferKeepsAllItsBytes) {
  std::vector<uint8_t> stream;
  for (int i = 0; i < 131; ++i) stream = Concat({stream, Wire(0x36C, 1000, static_cast<uint16_t>(i))});
  const auto last = Wire(0x106, 200, 77);
  // The stream takes 131 * 1000 bytes and the start of the last packet 60, which leaves 12 of
  // 131072 free, too few for the 140 still to come.
  sockets.Deliver(Concat({stream, {last.begin(), last.begin() + 60}}));
  Cut first = ReceiveAndCut();
  EXPECT_EQ(first.packets.size(), 131u);
  EXPECT_EQ(socket.ReceiveLength, 131060);

  sockets.Deliver({last.begin() + 60, last.end()});
  Cut rest = ReceiveAndCut();
  // Asking for all but 60 bytes proves that the tail was moved before the receive and not after
  // it.
  EXPECT_EQ(sockets.receiveSizes.back(), kSocketBufferSize - 60);
  ASSERT_EQ(rest.packets.size(), 1u);
  EXPECT_EQ(rest.error, 0);
  EXPECT_EQ(Sent(rest.packets[0]), Sent(Plain(0x106, 200, 77)));
}

TEST_F(PacketSocketTest, ReceiveTellsNothingToReadFromAClosedConnection) {
  struct Case {
    const char* what;
    platform::testing::FakeSockets::Incoming incoming;
    ReceiveResult expected;
  };
  const Case cases[] = {
      {"would block", {{}, -1, SocketError::WouldBlock}, ReceiveResult::NothingToRead},
      {"orderly close", {{}, 0, SocketError::None}, ReceiveResult::Closed},
      {"reset", {{}, -1, SocketError::ConnectionClosed}, ReceiveResult::Closed},
  };
  for (const Case& c : cases) {
    sockets.incoming.push_back(c.incoming);
    EXPECT_EQ(socket.Receive(), c.expected) << c.what;
    // Closing is left to the caller, which learns of the end from the result alone.
    EXPECT_NE(socket.Socket, platform::kNoSocket) << "Receive itself closes nothing";
  }
  socket.Close();
  EXPECT_EQ(socket.Receive(), ReceiveResult::Closed) << "no socket";
}

TEST_F(PacketSocketTest, ABufferFullOfUncuttableBytesCountsAsClosed) {
  socket.HelloDone = 0;
  sockets.Deliver(std::vector<uint8_t>(kSocketBufferSize, 0xAB));
  Cut cut = ReceiveAndCut();
  EXPECT_EQ(cut.error, 2);
  // The wrong hello left the buffer untouched and full, so there is no room for three more bytes
  // and the connection is given up.
  sockets.Deliver({1, 2, 3});
  EXPECT_EQ(socket.Receive(), ReceiveResult::Closed);
}

TEST_F(PacketSocketTest, QueueFillsTheCallersHeaderAndSendsTheEncipheredCopy) {
  g_ClientTick = 123456;
  std::vector<uint8_t> p = Plain(0x3AE, 16, 42);
  p[0] = p[1] = 0;  // the queue fills Size itself
  // Only the low byte of the key argument is used: 0x1234 becomes key index 0x34.
  ASSERT_EQ(socket.QueuePacket(p.data(), 16, 0x1234), 1);
  const PacketHeader h = PacketHeader::Read(p.data());
  EXPECT_EQ(h.Size, 16);
  EXPECT_EQ(h.KeyIndex, 0x34);
  EXPECT_EQ(h.ClientTick, 123456u);
  EXPECT_EQ(g_LastSendTick, 123456u);
  ASSERT_EQ(sockets.sent.size(), 16u);
  // The check byte made while enciphering the copy is written back into the caller's header too.
  EXPECT_EQ(h.Checksum, sockets.sent[3]);

  gameserver::Frame frame;
  ASSERT_EQ(gameserver::Decode(sockets.sent, frame), gameserver::DecodeResult::Ok);
  EXPECT_EQ(frame.type, 0x3AE);
  EXPECT_EQ(frame.id, 42);
  EXPECT_EQ(frame.tick, 123456u);
  EXPECT_EQ(socket.SendLength, 0);

  platform::srand(5);
  // Draws the number in advance and then seeds again, so that QueuePacket gets the same one.
  const int expectedKey = platform::rand() % 256;
  platform::srand(5);
  socket.QueuePacket(p.data(), 16, 0);
  EXPECT_EQ(p[2], expectedKey) << "key 0 takes a random key index";
}

TEST_F(PacketSocketTest, QueueRefusesWhatItCannotSend) {
  std::vector<uint8_t> p = Plain(1, 100);
  struct Case {
    const char* what;
    uint8_t* packet;
    int size;
  };
  // The vector holds 100 bytes, so the size of 65536 has to be refused before the packet is
  // copied.
  for (const Case& c : {Case{"no packet", nullptr, 100}, Case{"below the header", p.data(), 11},
                        Case{"above 65535", p.data(), 65536}}) {
    // Cleared for each case, or the code left by the previous one would satisfy the check.
    socket.LastError = 0;
    EXPECT_EQ(socket.QueuePacket(c.packet, c.size, 1), 0) << c.what;
    EXPECT_EQ(socket.LastError, kQueueRefused) << c.what;
  }
  socket.Close();
  EXPECT_EQ(socket.QueuePacket(p.data(), 100, 1), 0);
  EXPECT_EQ(socket.LastError, kQueueNoSocket);
  EXPECT_TRUE(sockets.sent.empty());
}

// The queue holds at most one byte less than its buffer. After 130000 + 535 = 130535 bytes, 537
// more would make 131072 and are refused, while 536 make 131071 and fit; the refusal must leave
// the queue as it was.
TEST_F(PacketSocketTest, TheSendQueueNeverFillsCompletely) {
  sockets.sendLimit = 0;  // the socket takes nothing: everything stays queued
  std::vector<uint8_t> big = Plain(1, 65000), rest = Plain(2, 537), fits = Plain(3, 536);
  ASSERT_EQ(socket.QueuePacket(big.data(), 65000, 1), 1);
  ASSERT_EQ(socket.QueuePacket(big.data(), 65000, 1), 1);
  EXPECT_EQ(socket.SendLength, 130000);
  big = Plain(1, 535);
  ASSERT_EQ(socket.QueuePacket(big.data(), 535, 1), 1);
  EXPECT_EQ(socket.QueuePacket(rest.data(), 537, 1), 0) << "131072 would fill the buffer";
  EXPECT_EQ(socket.LastError, kQueueRefused);
  EXPECT_EQ(socket.QueuePacket(fits.data(), 536, 1), 1) << "131071 fits";
  EXPECT_EQ(socket.SendLength, 131071);
}

TEST_F(PacketSocketTest, FlushKeepsWhatTheSocketDidNotTake) {
  sockets.sendLimit = 5;
  std::vector<uint8_t> p = Plain(0x36C, 56, 3);
  socket.QueuePacket(p.data(), 56, 9);
  EXPECT_EQ(socket.SentPosition, 5);
  EXPECT_TRUE(socket.Flush()) << "queued bytes remain, with room to spare";
  EXPECT_EQ(socket.SentPosition, 5);
  // Flush first moves the 56 - 5 = 51 unsent bytes to the front and then sends five of them, so
  // SentPosition is 5 again and 46 remain.
  EXPECT_EQ(socket.SendLength, 51) << "the unsent bytes moved to the front";
  sockets.sendLimit = -1;
  EXPECT_TRUE(socket.Flush());
  EXPECT_EQ(socket.SendLength, 0);
  gameserver::Frame frame;
  // The packet left in pieces of 5, 5 and 46 bytes; decoding it shows that none was lost or
  // repeated.
  EXPECT_EQ(gameserver::Decode(sockets.sent, frame), gameserver::DecodeResult::Ok);

  // Counters that make no sense drop the queue.
  socket.SendLength = kSocketBufferSize + 1;
  EXPECT_FALSE(socket.Flush());
  EXPECT_EQ(socket.SendLength, 0);
  socket.SendLength = 10;
  socket.SentPosition = 20;
  // More sent than queued also empties the queue but still returns true, unlike a length beyond
  // the buffer.
  EXPECT_TRUE(socket.Flush());
  EXPECT_EQ(socket.SendLength, 0);

  socket.Close();
  socket.SendLength = 10;
  EXPECT_FALSE(socket.Flush());
  EXPECT_EQ(socket.SendLength, 0);
}

}  // namespace
