/*
 * Checks the send functions that sit above the socket, the playing of sounds by index and the
 * recording connection. A send goes through g_PacketSocket to a real PacketSocket on fake sockets,
 * and SentFrames deciphers the collected bytes to show which key and type went out. The throttled
 * send also depends on g_LastSentType, g_LastSendTick and g_ClientTick; these are globals that
 * outlive a test, so SetUp resets them.
 */
#include "game/core/net/SendPacket.h"

#include <gtest/gtest.h>

#include "Framing.h"
#include "PacketBuilder.h"
#include "game/core/TimerManager.h"
#include "game/core/net/PacketSocket.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/PlaySoundIndex.h"
#include "game/core/net/testing/RecordingConnection.h"
#include "game/core/sound/SoundManager.h"
#include "platform/Random.h"
#include "platform/testing/FakeSockets.h"

namespace {

using nettest::Plain;

class SendPacketTest : public ::testing::Test {
protected:
  void SetUp() override {
    connection.Socket = sockets.OpenTcp();
    g_PacketSocket = &connection;
    g_LastSentType = 0;
    g_LastSendTick = 0;
    g_ClientTick = 0;
  }
  void TearDown() override { g_PacketSocket = nullptr; }

  // Every packet the socket was handed, deciphered by the server peer.
  std::vector<gameserver::Frame> SentFrames() {
    std::vector<gameserver::Frame> frames;
    for (size_t at = 0; at < sockets.sent.size();) {
      // The sent bytes form one run without marks between packets, so each packet's own size tells
      // where the next begins.
      const size_t size = gameserver::SizeOf(std::span(sockets.sent).subspan(at));
      gameserver::Frame f;
      EXPECT_EQ(gameserver::Decode(std::span(sockets.sent).subspan(at, size), f), gameserver::DecodeResult::Ok);
      frames.push_back(f);
      at += size;
    }
    return frames;
  }

  platform::testing::FakeSockets sockets;
  PacketSocket connection;
};

TEST_F(SendPacketTest, TheFirstSixteenSendsAfterALoginUseTheLoginKeys) {
  const uint8_t keys[16] = {0x10, 0xFF, 0x01, 0x80, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xFE};
  std::copy(keys, keys + 16, connection.SendKeys);
  platform::srand(77);
  // The expected key is the first number after seeding, so the 17th send matches only if the
  // sixteen before it drew none.
  const int randomKey = platform::rand() % 256;
  platform::srand(77);

  for (int i = 0; i < 17; ++i) {
    std::vector<uint8_t> p = Plain(0x36C, 56);
    // Both functions take turns to show that they advance the same key position; the type is not
    // an attack, so the gate lets it pass.
    if (i % 2) SendPacketThrottled(p.data(), 56);
    else EXPECT_TRUE(SendPacket(p.data(), 56));
  }
  const auto frames = SentFrames();
  ASSERT_EQ(frames.size(), 17u);
  // The key index is the complement of the login byte: 0x10 gives 0xEF.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(frames[static_cast<size_t>(i)].keyIndex, static_cast<uint8_t>(~keys[i])) << i;
  EXPECT_EQ(frames[1].keyIndex, 0) << "a key byte 0xFF gives key index 0, not a random one";
  EXPECT_EQ(frames[16].keyIndex, randomKey) << "the 17th send takes a random key";
  EXPECT_EQ(connection.SendKeyPosition, 16);
}

TEST_F(SendPacketTest, KeysAdvanceOnlyWhileALoginGaveThem) {
  std::vector<uint8_t> p = Plain(0x36C, 56);
  SendPacket(p.data(), 56);
  EXPECT_EQ(connection.SendKeyPosition, 0) << "no login keys yet";

  connection.SendKeys[0] = 0x42;
  connection.Close();
  EXPECT_FALSE(SendPacket(p.data(), 56));
  EXPECT_EQ(connection.SendKeyPosition, 1) << "a refused packet still uses its key";
}

TEST_F(SendPacketTest, TheGateHoldsBackAttacksCloseAfterAnAttack) {
  struct Case {
    const char* what;
    uint16_t lastType;
    uint32_t lastSendTick, now;
    uint16_t type;
    int size;
    int32_t at64;
    bool sent;
  };
  const uint16_t attack = PacketType::Attack1, skill = PacketType::Attack2, other = PacketType::Attack3;
  // The gate holds an attack while the clock is below the last send time plus 1000, so after 5000
  // it holds at 5999 and opens at 6000. In the last case that sum wraps to 744, far below the
  // clock, and the attack passes after 16 ms.
  const Case cases[] = {
      {"attack 999 ms after an attack", attack, 5000, 5999, attack, 56, 0, false},
      {"attack 1000 ms after an attack", attack, 5000, 6000, attack, 56, 0, true},
      {"any attack type arms the gate", skill, 5000, 5010, other, 56, 0, false},
      {"attack after a move", 0x36C, 5000, 5010, attack, 56, 0, true},
      {"a move after an attack", attack, 5000, 5010, 0x36C, 56, 0, true},
      {"-2 at 64 always passes", attack, 5000, 5010, attack, 72, -2, true},
      {"-2 at 64 needs 72 bytes", attack, 5000, 5010, attack, 71, -2, false},
      {"-1 at 64 is held", attack, 5000, 5010, attack, 72, -1, false},
      {"the window wraps with the clock", attack, 0xFFFFFF00u, 0xFFFFFF10u, attack, 56, 0, true},
  };
  for (const Case& c : cases) {
    sockets.sent.clear();
    g_LastSentType = c.lastType;
    g_LastSendTick = c.lastSendTick;
    g_ClientTick = c.now;
    std::vector<uint8_t> p = Plain(c.type, c.size);
    // The marker takes bytes 64 to 67, low byte first. The 71-byte case holds it in full and is
    // still held back, since the exception asks for 72 bytes.
    if (c.size >= 68)
      for (int i = 0; i < 4; ++i) p[64 + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(c.at64) >> (8 * i));
    SendPacketThrottled(p.data(), c.size);
    EXPECT_EQ(!sockets.sent.empty(), c.sent) << c.what;
    // A packet that was held back must leave the remembered type alone.
    EXPECT_EQ(g_LastSentType, c.sent ? c.type : c.lastType) << c.what;
    if (c.sent) {
      EXPECT_EQ(g_LastSendTick, c.now) << c.what;
    }
  }
}

TEST_F(SendPacketTest, TheGateRemembersTheTypeEvenWhenTheQueueRefuses) {
  connection.Close();
  std::vector<uint8_t> p = Plain(PacketType::Attack1, 56);
  SendPacketThrottled(p.data(), 56);
  EXPECT_EQ(g_LastSentType, PacketType::Attack1);
  // A null packet has no type to read, so the remembered one stays.
  SendPacketThrottled(nullptr, 56);
  EXPECT_EQ(g_LastSentType, PacketType::Attack1);
}

class RecordingSound final : public CSound {
public:
  HRESULT Play(uint32_t flags) override {
    plays.push_back(flags);
    return 0;
  }
  int IsPlaying() override { return playing; }
  std::vector<uint32_t> plays;
  int playing = 0;
};

class RecordingSounds final : public SoundManager {
public:
  CSound* GetSound(int index) override {
    asked.push_back(index);
    // Index 7 is the one sound that exists; another index gives null, which the caller must stand.
    return index == 7 ? &sound : nullptr;
  }
  RecordingSound sound;
  std::vector<int> asked;
};

TEST(PlaySoundIndex, PlaysThroughTheSoundManagerWhenThereIsOne) {
  PlaySoundIndex(7);  // no manager: nothing happens
  PlaySoundIndexIfIdle(7);

  RecordingSounds sounds;
  g_SoundManager = &sounds;
  PlaySoundIndex(7);
  PlaySoundIndex(8);  // no such sound
  sounds.sound.playing = 1;
  PlaySoundIndex(7);
  PlaySoundIndexIfIdle(7);  // already sounding
  sounds.sound.playing = 0;
  PlaySoundIndexIfIdle(7);
  // The manager is a local object, so the global must not keep pointing at it.
  g_SoundManager = nullptr;

  // The manager is asked five times, even when the sound is already playing, but only three calls
  // play: the first, the one after index 8 and the last.
  EXPECT_EQ(sounds.asked, (std::vector<int>{7, 8, 7, 7, 7}));
  EXPECT_EQ(sounds.sound.plays, (std::vector<uint32_t>{0, 0, 0}));
}

}  // namespace

// The test connection other suites use: real framing, recorded plain copies, deliveries.
TEST(RecordingConnection, RecordsWhatIsQueuedAndDeliversServerPackets) {
  RecordingConnection connection;
  std::vector<uint8_t> quit = Plain(PacketType::Quit, 16, 3);
  ASSERT_EQ(connection.QueuePacket(quit.data(), 16, 0x55), 1);
  ASSERT_EQ(connection.Queued.size(), 1u);
  // The queue fills the header in the caller's packet, so the recorded plain copy equals quit as
  // it stands after the call.
  EXPECT_EQ(connection.Queued[0], quit);
  EXPECT_EQ(connection.Queued[0][2], 0x55);

  connection.Deliver(Plain(PacketType::StartTime, 16));
  ASSERT_EQ(connection.Receive(), ReceiveResult::Received);
  int error = 0, info = 0;
  const uint8_t* p = connection.ReadPacket(&error, &info);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(PacketTypeField(p), PacketType::StartTime);
}
