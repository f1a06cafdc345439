// Chat records from the game-server peer over loopback TCP, received, cut and deciphered by
// the client's connection and handed to the addressed character: the said line shows its
// balloon over the speaker and its row in the chat list, the chat line its coloured row.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../../core/net/PeerLoopback.h"
#include "../LabelFixture.h"
#include "GamePeer.h"
#include "Script.h"
#include "game/core/net/PacketSocket.h"
#include "game/ui/controls/SText.h"

namespace {

using namespace std::chrono_literals;
using character_testing::LabelFixture;

class HumanChatLoopback : public LabelFixture {
protected:
  void SetUp() override {
    LabelFixture::SetUp();
    loopback.Connect();
  }
  // Receives until `count` packets came (or 20 s passed) and hands each to the character
  // of its id, as the characters' packet dispatch will.
  int Deliver(size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    size_t delivered = 0;
    while (delivered < count && std::chrono::steady_clock::now() < deadline) {
      if (connection.Receive() == ReceiveResult::NothingToRead) {
        std::this_thread::sleep_for(1ms);
        continue;
      }
      int error = 0, info = 0;
      while (uint8_t* packet = connection.ReadPacket(&error, &info)) {
        ++delivered;
        if (ReadU16(packet + 6) != speaker->Id) continue;
        const uint16_t type = PacketTypeField(packet);
        if (type == 0x333) speaker->OnSayPacket(packet);
        if (type == 0x334) speaker->OnChatPacket(packet);
      }
    }
    return static_cast<int>(delivered);
  }

  PeerLoopback loopback;
  gameserver::GamePeer& peer = loopback.peer;
  PacketSocket& connection = loopback.connection;
  KNHuman* speaker = nullptr;
};

TEST_F(HumanChatLoopback, APeersLinesShowABalloonOverTheSpeakerAndRowsInTheChatList) {
  BindChat();
  speaker = NewHuman(77);
  std::snprintf(speaker->Name, sizeof speaker->Name, "Ana");
  const auto result = gameserver::RunScript(
      peer, gameserver::ParseScript("send whisper 77 \"Olá a todos\"\nsend chat 77 \"Bia\" \"@@olá, Ana\" 0\n"));
  ASSERT_TRUE(result.ok) << result.failures[0];
  ASSERT_EQ(Deliver(2), 2);
  EXPECT_STREQ(speaker->ChatBalloon->GetText(), "Olá a todos");
  EXPECT_EQ(speaker->ChatBalloonTime, character_testing::kStartTime);
  ASSERT_EQ(scene->chatList->rowCount, 2);
  EXPECT_STREQ(scene->chatList->GetItem(0)->GetText(), "[Ana]> Olá a todos");
  EXPECT_STREQ(scene->chatList->GetItem(1)->GetText(), "[Bia]> olá, Ana");
  EXPECT_EQ(scene->chatList->GetItem(1)->TextColor(), 0xFFCC66FFu);
}

}  // namespace
