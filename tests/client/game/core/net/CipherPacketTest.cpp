/*
 * Checks CipherPacket, which enciphers a packet in place when its last argument is true and
 * deciphers it when false. The first four bytes stay readable: the size, the key index in byte 2
 * and the check byte in byte 3; the cipher covers everything from byte 4 on. Fixed vectors pin the
 * exact bytes, round trips cover the keys and sizes, and the server peer's own framing code
 * confirms the result in both directions.
 */
#include "game/core/net/CipherPacket.h"

#include <gtest/gtest.h>

#include <random>

#include "Framing.h"
#include "PacketBuilder.h"
#include "game/core/net/PacketHeader.h"

namespace {

using nettest::Plain;

TEST(CipherPacket, MatchesTheDocumentedTestVectors) {
  std::vector<uint8_t> p = Plain(0x105, 20, 0x0203, 0x2A);
  PacketHeader h = PacketHeader::Read(p.data());
  h.ClientTick = 0x12345678;
  h.Write(p.data());
  for (int i = 0; i < 8; ++i) p[12 + static_cast<size_t>(i)] = static_cast<uint8_t>(i + 1);
  ASSERT_TRUE(CipherPacket(p.data(), 20, true));
  EXPECT_EQ(p, (std::vector<uint8_t>{0x14, 0x00, 0x2a, 0xa5, 0x55, 0x00, 0xb6, 0xef, 0x41, 0xed,
                                     0x0a, 0xf6, 0x8f, 0xa6, 0x17, 0xec, 0x88, 0x9b, 0x61, 0x04}));

  // A packet that is all header: size 12, key index 0 and no body.
  std::vector<uint8_t> header(12, 0);
  header[0] = 12;
  header[4] = 0xFF;
  header[5] = 0x0B;
  ASSERT_TRUE(CipherPacket(header.data(), 12, true));
  EXPECT_EQ(header, (std::vector<uint8_t>{0x0c, 0x00, 0x00, 0x04, 0x7a, 0x99, 0x0b, 0xea, 0x9d,
                                          0xdb, 0xa1, 0xed}));
}

TEST(CipherPacket, RoundTripsEveryKeyAndRestoresThePlainBytes) {
  for (int key = 0; key < 256; ++key) {
    // 12 is a bare header; 13, 15, 16 and 17 end on and around a multiple of four, where a cipher
    // working in blocks could miss the last bytes.
    for (int size : {12, 13, 15, 16, 17, 140, 1000}) {
      const std::vector<uint8_t> plain = Plain(0x36C, size, 9, static_cast<uint8_t>(key));
      std::vector<uint8_t> p = plain;
      ASSERT_TRUE(CipherPacket(p.data(), size, true));
      EXPECT_NE(std::vector<uint8_t>(p.begin() + 4, p.end()), std::vector<uint8_t>(plain.begin() + 4, plain.end()))
          << "key " << key << " size " << size;
      ASSERT_TRUE(CipherPacket(p.data(), size, false)) << "key " << key << " size " << size;
      // Enciphering wrote the check byte here, while the plain packet has 0, so it is cleared
      // before the comparison.
      p[3] = 0;
      EXPECT_EQ(p, plain);
    }
  }
}

// The check byte depends on the key index and the size only (the sum of the cipher
// steps), so what it catches is a packet read with the wrong key or a wrong check byte.
TEST(CipherPacket, AWrongCheckByteIsRefusedButTheBytesAreStillDeciphered) {
  for (int key : {0, 1, 0x2A, 0xFF}) {
    for (int size : {12, 100}) {
      const std::vector<uint8_t> plain = Plain(0x3A0, size, 1, static_cast<uint8_t>(key));
      std::vector<uint8_t> p = plain;
      CipherPacket(p.data(), size, true);
      p[3] ^= 0x01;
      // The bytes come out right even when the check fails, so a caller has to go by the result
      // and not by how the packet looks.
      EXPECT_FALSE(CipherPacket(p.data(), size, false)) << "key " << key << " size " << size;
      EXPECT_TRUE(std::equal(p.begin() + 4, p.end(), plain.begin() + 4));
    }
  }
}

TEST(CipherPacket, RefusesMalformedPackets) {
  std::vector<uint8_t> p = Plain(1, 40);
  struct Case {
    const char* what;
    uint8_t* packet;
    int size;
  };
  // The buffer holds only 40 bytes, so the size of 65536 must be refused before the contents are
  // walked. 39 is refused because the packet's own Size field says 40.
  for (const Case& c : {Case{"no packet", nullptr, 40}, Case{"below the header", p.data(), 11},
                        Case{"above 65535", p.data(), 65536}, Case{"size differs from Size", p.data(), 39}}) {
    EXPECT_FALSE(CipherPacket(c.packet, c.size, true)) << c.what;
    EXPECT_FALSE(CipherPacket(c.packet, c.size, false)) << c.what;
  }
  EXPECT_EQ(p, Plain(1, 40)) << "a refused packet is left as it was";
}

// The game-server peer is a separate implementation of the framing: both must agree on
// every byte in both directions.
TEST(CipherPacket, AgreesWithTheServerPeer) {
  // The fixed seed makes each run test the same 500 frames, so a failure can be repeated.
  std::mt19937 random(42);
  for (int round = 0; round < 500; ++round) {
    gameserver::Frame frame;
    frame.type = static_cast<uint16_t>(random());
    frame.id = static_cast<uint16_t>(random());
    frame.tick = static_cast<uint32_t>(random());
    frame.keyIndex = static_cast<uint8_t>(random());
    frame.body.resize(random() % 300);
    for (uint8_t& b : frame.body) b = static_cast<uint8_t>(random());

    std::vector<uint8_t> wire = gameserver::Encode(frame);
    const std::vector<uint8_t> peerWire = wire;
    ASSERT_TRUE(CipherPacket(wire.data(), static_cast<int>(wire.size()), false));
    const PacketHeader h = PacketHeader::Read(wire.data());
    EXPECT_EQ(h.Type, frame.type);
    EXPECT_EQ(h.ID, frame.id);
    EXPECT_EQ(h.ClientTick, frame.tick);
    EXPECT_TRUE(std::equal(frame.body.begin(), frame.body.end(), wire.begin() + 12));

    // Deciphering left the size and key index in place, so the same buffer can be enciphered again
    // and must match the peer's bytes, check byte included.
    ASSERT_TRUE(CipherPacket(wire.data(), static_cast<int>(wire.size()), true));
    EXPECT_EQ(wire, peerWire);
    gameserver::Frame back;
    EXPECT_EQ(gameserver::Decode(wire, back), gameserver::DecodeResult::Ok);
  }
}

}  // namespace
