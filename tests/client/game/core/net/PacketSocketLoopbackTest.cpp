// The game connection over real loopback TCP against the game-server peer, with the
// socket notifications arriving through the window message queue.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string_view>
#include <thread>

#include "CharacterDescription.h"
#include "GamePeer.h"
#include "Records.h"
#include "Script.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/PacketSocket.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/SendPacket.h"
#include "game/core/scene/EnterWorld.h"
#include "game/core/scene/ObjectManager.h"
#include "platform/MessageLoop.h"

namespace {

using namespace std::chrono_literals;
using gameserver::GamePeer;

// The fixture stands for a running client: the global connection pointer and port lead
// ConnectToServer and SendPacket to its members, and socket messages end in packets, errors and
// closed. A test sends from one side, pumps until a condition holds, then checks what was
// collected.
class LoopbackTest : public ::testing::Test {
protected:
  void SetUp() override {
    g_PacketSocket = &connection;
    g_GameServerPort = peer.Port();
    ASSERT_TRUE(connection.Startup());
  }
  void TearDown() override {
    // The globals outlive the fixture, so the pointer is cleared before the connection member is
    // destroyed.
    connection.Close();
    g_PacketSocket = nullptr;
  }

  // An ASSERT in a helper returns from the helper alone, so a failed connect is recorded but the
  // calling test goes on.
  void Connect() {
    ASSERT_NE(ConnectToServer("127.0.0.1"), platform::kNoSocket);
    ASSERT_TRUE(peer.Accept(10s));
  }

  // Handles socket messages as the window procedure does until `done` holds or the
  // time runs out.
  template <typename Done>
  bool PumpUntil(Done done, std::chrono::seconds limit = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so one that already holds succeeds without
    // handling a message.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      platform::Msg msg;
      if (!platform::PeekMessage(msg, true)) {
        // PeekMessage returns at once on an empty queue; the short sleep keeps the wait from
        // spinning.
        std::this_thread::sleep_for(1ms);
        continue;
      }
      if (msg.message == kSocketMessage) OnSocketMessage(msg.lParam);
    }
    return true;
  }

  void OnSocketMessage(platform::LPARAM lParam) {
    ++notices;
    // The whole lParam is compared, so a plain read notice goes on and every other value counts as
    // the end of the connection.
    if (lParam != platform::FD_READ) {
      connection.Close();
      closed = true;
      return;
    }
    const ReceiveResult r = connection.Receive();
    // A notice may find nothing left because an earlier receive already took its bytes; that is
    // not a close.
    if (r == ReceiveResult::NothingToRead) return;
    if (r == ReceiveResult::Closed) {
      connection.Close();
      closed = true;
      return;
    }
    int error = 0, info = 0;
    // A null return ends the loop both when no whole packet is left and when one is refused; error
    // tells the two apart.
    while (uint8_t* p = connection.ReadPacket(&error, &info))
      packets.emplace_back(p, p + PacketSizeField(p));
    if (error) errors.push_back(error);
  }

  GamePeer peer;
  PacketSocket connection;
  std::vector<std::vector<uint8_t>> packets;
  std::vector<int> errors;
  // Set once and not reset by Connect, so a test that connects twice cannot wait on it for the
  // second close.
  bool closed = false;
  int notices = 0;
};

TEST_F(LoopbackTest, PacketsPassBothWaysThroughTheSocketMessage) {
  Connect();
  ASSERT_TRUE(peer.Send(gameserver::NoticeText("Bem-vindo")));
  ASSERT_TRUE(peer.Send(gameserver::StartTime(3600)));
  // Waiting for the count rather than for one notice allows both packets to come in a single
  // receive or in several.
  ASSERT_TRUE(PumpUntil([&] { return packets.size() == 2; }));
  EXPECT_EQ(PacketTypeField(packets[0].data()), PacketType::NoticeText);
  EXPECT_EQ(packets[0].size(), 140u);
  EXPECT_STREQ(reinterpret_cast<const char*>(packets[0].data() + 12), "Bem-vindo");
  EXPECT_EQ(PacketTypeField(packets[1].data()), PacketType::StartTime);
  EXPECT_EQ(ReadU32(packets[1].data() + 12), 3600u);

  uint8_t quit[16] = {};
  // Size stays 0 here because queueing fills it in; the peer later sees 16, the 12 header bytes
  // and 4 of body.
  PacketHeader{0, 0, 0, PacketType::Quit, 5, 0}.Write(quit);
  EXPECT_TRUE(SendPacket(quit, sizeof quit));
  const auto got = peer.WaitFor(PacketType::Quit, 10s);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->id, 5);
  EXPECT_EQ(got->Size(), 16u);
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(peer.Problems().empty());
}

// Far more than the receive buffer holds, sent as fast as the peer can: every packet
// arrives whole and in order.
TEST_F(LoopbackTest, AStreamLargerThanTheBufferArrivesWhole) {
  Connect();
  constexpr int kCount = 3000;
  // Sending needs its own thread: once the TCP buffers are full a send can block, and this thread
  // is the one that empties them. The packets run from 52 to 251 bytes, 454500 in all against a
  // buffer of 131072.
  std::thread sender([&] {
    for (int i = 0; i < kCount; ++i) {
      gameserver::Frame f = gameserver::ChatNotice("line " + std::to_string(i));
      f.id = static_cast<uint16_t>(i);
      f.body.resize(static_cast<size_t>(40 + i % 200));
      if (!peer.Send(f)) return;
    }
  });
  // An error or a close also ends the wait, which saves the full time limit; a true result
  // therefore does not yet mean that all packets came, and the asserts below check that.
  const bool all = PumpUntil([&] { return packets.size() == kCount || !errors.empty() || closed; });
  // Joined before the first ASSERT, since returning from the test with a joinable std::thread
  // would terminate the program.
  sender.join();
  ASSERT_TRUE(all);
  ASSERT_TRUE(errors.empty());
  ASSERT_EQ(packets.size(), static_cast<size_t>(kCount));
  for (int i = 0; i < kCount; ++i) {
    const PacketHeader h = PacketHeader::Read(packets[static_cast<size_t>(i)].data());
    ASSERT_EQ(h.ID, i);
    // For example packet 250 has 12 + 40 + 50 = 102 bytes.
    ASSERT_EQ(h.Size, 12 + 40 + i % 200);
  }
}

TEST_F(LoopbackTest, EitherSideClosing) {
  Connect();
  ASSERT_TRUE(peer.Send(gameserver::ServerClose()));
  // Closing straight after the send may leave data and close pending together; the data must still
  // be cut first.
  peer.Close();
  ASSERT_TRUE(PumpUntil([&] { return closed; }));
  ASSERT_EQ(packets.size(), 1u) << "the last packet arrives before the close";
  EXPECT_EQ(PacketTypeField(packets[0].data()), PacketType::Quit);
  EXPECT_EQ(connection.Socket, platform::kNoSocket);

  // The same two objects connect again, so a close must leave both fit for reuse.
  Connect();
  connection.Close();
  EXPECT_TRUE(peer.WaitForClose(10s));
}

TEST_F(LoopbackTest, AScriptedSessionChecksWhatTheClientSends) {
  const auto steps = gameserver::ParseScript(R"(
    accept
    send challenge
    expect 0x2BC size=140 id=9
    send message -535
    expect-none 0x367 300
    send server-close
    close
  )");
  gameserver::ScriptResult result;
  std::thread server([&] { result = gameserver::RunScript(peer, steps); });
  // Connect is not used here because the script's own accept step takes the connection on the
  // server thread.
  ASSERT_NE(ConnectToServer("127.0.0.1"), platform::kNoSocket);

  ASSERT_TRUE(PumpUntil([&] { return packets.size() == 1; }));
  EXPECT_EQ(PacketTypeField(packets[0].data()), PacketType::ServerChallenge);
  uint8_t report[140] = {};
  PacketHeader{0, 0, 0, PacketType::CriticalDataError, 9, 0}.Write(report);
  std::strcpy(reinterpret_cast<char*>(report + 12), "Critical Data Err Cl");
  SendPacket(report, sizeof report);

  ASSERT_TRUE(PumpUntil([&] { return packets.size() == 2; }));
  uint8_t attack[56] = {};
  PacketHeader{0, 0, 0, PacketType::Attack1, 9, 0}.Write(attack);
  // The report's send stored g_ClientTick as the last send time and this test does not move that
  // clock, so no time has passed for the gate.
  g_LastSentType = PacketType::Attack2;  // the gate holds this one back
  SendPacketThrottled(attack, sizeof attack);

  ASSERT_TRUE(PumpUntil([&] { return closed; }));
  // The result is written by the server thread and may be read only after the join.
  server.join();
  EXPECT_TRUE(result.ok) << (result.failures.empty() ? "" : result.failures[0]);
  ASSERT_EQ(packets.size(), 3u);
  EXPECT_EQ(PacketTypeField(packets[1].data()), PacketType::Message);
  // The code is a signed 16-bit little-endian value at offset 18: bytes E9 FD give 65001, which is
  // -535.
  EXPECT_EQ(static_cast<int16_t>(packets[1][18] | (packets[1][19] << 8)), -535);
}

// The peer's world entry, written from a readable description, arrives whole and becomes
// the player data the description names.
TEST_F(LoopbackTest, AWorldEntryFromADescriptionBecomesThePlayerData) {
  const auto ana = gameserver::ParseCharacterDescription(R"(
    name "AnaDeSouzaLi"       # all 12 bytes: no terminator before the hue
    hue 90
    class 2
    gold 5000
    level 41
    hp 310 400
    size 1000
    equip 14 2362
    item 63 6499 61 7
    quick 0 5
    quick 19 105
    tile 2048 2050
    own-id 77
    slot-code 6
    weather 3
    cp 15
    sync-mark
  )");
  Connect();
  ASSERT_TRUE(peer.Send(gameserver::EnterWorldResult(ana)));
  ASSERT_TRUE(PumpUntil([&] { return !packets.empty(); }));
  ASSERT_EQ(packets[0].size(), 1728u);
  const auto entry = DecodeEnterWorldResult(packets[0]);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->SyncMark, kChatSyncMarkValue);
  ObjectManager objects;
  ASSERT_TRUE(ApplyEnterWorldResult(*entry, objects));
  const CharacterRecord& own = objects.OwnCharacter;
  // The length is given because twelve letters leave no terminator; reading a C string would run
  // on into the hue.
  EXPECT_EQ(std::string_view(own.Name, 12), "AnaDeSouzaLi");
  EXPECT_EQ(own.Name[12], 90) << "the own name tag's hue, behind the name";
  EXPECT_EQ(own.Class, 2);
  EXPECT_EQ(own.Gold, 5000);
  EXPECT_EQ(own.Status.Level, 41);
  EXPECT_EQ(own.Status.Hp, 310);
  EXPECT_EQ(own.Status.MaxHp, 400);
  EXPECT_EQ(own.Status.SizeValue, 1000);
  EXPECT_EQ(own.Equipment[14].ItemIndex, 2362);
  EXPECT_EQ(own.Inventory[63].ItemIndex, 6499);
  EXPECT_EQ(own.Inventory[63].Effects[0].Value, 7);
  EXPECT_EQ(own.TileX, 2048);
  EXPECT_EQ(own.TileY, 2050);
  EXPECT_EQ(objects.OwnObjectId, 77);
  // Slot code 6 comes apart into page 1 and index 2, as 6 = 1 * 4 + 2.
  EXPECT_EQ(objects.SelectedSlotPage, 1);
  EXPECT_EQ(objects.SelectedSlotIndex, 2);
  EXPECT_EQ(objects.Cp, 15);
  EXPECT_EQ(objects.SkillBar[0], 53) << "class skill 5 of class 2";
  // Quick slot 1 is not in the description and reads 255, while 105 in slot 19 stays as written.
  EXPECT_EQ(objects.SkillBar[1], 255);
  EXPECT_EQ(objects.SkillBar[19], 105);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
