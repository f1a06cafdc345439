/*
 * Checks the packet encoding and the layout of the simple server records built on it. A Frame
 * holds the header fields and the body apart; Encode turns it into wire bytes and Decode accepts
 * only one complete packet whose check byte agrees. The record tests look at unencoded frames, so
 * a failure there points to a record builder and not to the encoding. Offsets count from the
 * packet start, and the 12 header bytes are subtracted to index the body.
 */
#include "Framing.h"

#include <gtest/gtest.h>

#include "Records.h"

namespace {

using gameserver::DecodeResult;
using gameserver::Frame;

TEST(Framing, MatchesTheDocumentedTestVector) {
  Frame f;
  f.type = 0x105;
  f.id = 0x0203;
  f.tick = 0x12345678;
  f.keyIndex = 0x2A;
  f.body = {1, 2, 3, 4, 5, 6, 7, 8};
  // The first two bytes are the total size, low byte first: 12 header bytes + 8 body bytes = 20 =
  // 0x14. The key index 0x2A follows unchanged.
  EXPECT_EQ(gameserver::Encode(f),
            (std::vector<uint8_t>{0x14, 0x00, 0x2a, 0xa5, 0x55, 0x00, 0xb6, 0xef, 0x41, 0xed,
                                  0x0a, 0xf6, 0x8f, 0xa6, 0x17, 0xec, 0x88, 0x9b, 0x61, 0x04}));
}

TEST(Framing, DecodeRefusesWhatIsNotOneWholePacket) {
  Frame f;
  f.type = 0x36C;
  f.body.assign(44, 9);
  const std::vector<uint8_t> wire = gameserver::Encode(f);
  Frame out;
  EXPECT_EQ(gameserver::Decode(wire, out), DecodeResult::Ok);
  EXPECT_EQ(out.body, f.body);
  EXPECT_EQ(gameserver::Decode(std::span(wire).first(11), out), DecodeResult::BadSize);
  // One byte short of the 56 the size field announces.
  EXPECT_EQ(gameserver::Decode(std::span(wire).first(55), out), DecodeResult::BadSize);
  std::vector<uint8_t> wrong = wire;
  // Byte 3 is the check byte; flipping one bit leaves the size right, so the check alone must
  // refuse the packet.
  wrong[3] ^= 1;
  EXPECT_EQ(gameserver::Decode(wrong, out), DecodeResult::BadCheck);
  // 65524 body bytes + 12 of header make 65536, one more than the 16-bit size field can hold.
  f.body.resize(65535 - 11);
  EXPECT_THROW(gameserver::Encode(f), std::length_error);
}

// Offsets as the client reads them (from the packet start, header included).
TEST(Records, LayOutTheFieldsWhereTheClientReadsThem) {
  // vector::at throws for an offset outside the body, header offsets included, because the
  // subtraction then wraps to a huge index.
  auto at = [](const Frame& f, size_t offset) { return f.body.at(offset - 12); };
  // Longer than the field: of the 128 body bytes, 127 keep text and the last stays zero.
  const Frame notice = gameserver::NoticeText(std::string(300, 'x'));
  EXPECT_EQ(notice.type, 0x101);
  EXPECT_EQ(notice.Size(), 140u);
  EXPECT_EQ(at(notice, 12), 'x');
  EXPECT_EQ(at(notice, 138), 'x');
  EXPECT_EQ(at(notice, 139), 0) << "always terminated";

  const Frame message = gameserver::Message(-535, 3);
  EXPECT_EQ(message.Size(), 20u);
  EXPECT_EQ(at(message, 16), 3);
  EXPECT_EQ(static_cast<int16_t>(at(message, 18) | (at(message, 19) << 8)), -535);

  const Frame formatted = gameserver::FormattedMessage(7, "a b");
  EXPECT_EQ(formatted.type, 0x106);
  EXPECT_EQ(formatted.Size(), 148u);
  EXPECT_EQ(at(formatted, 18), 7);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&formatted.body[8])), "a b");

  const Frame start = gameserver::StartTime(-61);
  EXPECT_EQ(start.Size(), 16u);
  // -61 is 0xFFFFFFC3 in four bytes, stored low byte first.
  EXPECT_EQ(at(start, 12), 0xC3);
  EXPECT_EQ(at(start, 15), 0xFF);

  for (const Frame& headerOnly : {gameserver::ServerChallenge(), gameserver::ServerClose(),
                                  gameserver::ServerMessageBox()})
    EXPECT_EQ(headerOnly.Size(), 12u);
  EXPECT_EQ(gameserver::ServerChallenge().type, 0xBFF);
  EXPECT_EQ(gameserver::ServerClose().type, 0x3AE);
  EXPECT_EQ(gameserver::ChatNotice("hi").type, 0xD1D);
}

}  // namespace
