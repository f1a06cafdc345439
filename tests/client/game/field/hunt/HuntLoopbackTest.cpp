// The automatic hunt against the game-server peer over loopback TCP: the peer announces a
// monster beside the own character, and with hunt mode 1 on the client strikes it by
// itself, again after its attack interval; the peer then closes the connection and the
// lost connection writes the reconnect record.
#include <gtest/gtest.h>

#include <optional>

#include <chrono>
#include <fstream>
#include <thread>

#include "../../core/net/PeerLoopback.h"
#include "../combat/SkillFixture.h"
#include "Script.h"
#include "TempFolder.h"
#include "game/core/net/ProtocolConstants.h"
#include "game/field/combat/SkillCast.h"
#include "game/field/hunt/BotReconnectState.h"
#include "platform/MessageLoop.h"

namespace {

using namespace std::chrono_literals;
using skill_testing::SkillFixture;

class HuntLoopback : public SkillFixture {
protected:
  void SetUp() override {
    SkillFixture::SetUp();
    loopback.Connect();
    g_TimerManager = &timer;
    scene->AttackIntervalOverride = 1000;
    objects->OwnCharacter.LearnedSkills |= 1u << 29;  // reach 1 without a weapon
    game.emplace();
    savedRecord = g_BotReconnect;
    g_BotReconnect = BotReconnectState{};
  }
  void TearDown() override {
    g_AutoHuntMode = 0;
    g_BotReconnect = savedRecord;
    game.reset();
    SkillFixture::TearDown();
  }
  bool RecordsLocally() const override { return false; }
  // Offers what arrives to the scene tree as the window procedure does, until `count`
  // packets came (or the connection closed, when `untilClosed`) or the time runs out.
  bool Deliver(size_t count, bool untilClosed = false) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    size_t delivered = 0;
    while (untilClosed || delivered < count) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      platform::Msg msg;
      if (!platform::PeekMessage(msg, true)) {
        std::this_thread::sleep_for(1ms);
        continue;
      }
      if (msg.message != kSocketMessage) continue;
      if (msg.lParam != platform::FD_READ || loopback.connection.Receive() == ReceiveResult::Closed) {
        loopback.connection.Close();
        objects->OnPacketEvent(PacketType::ConnectionClosed, nullptr);
        return untilClosed;
      }
      int error = 0, info = 0;
      while (uint8_t* p = loopback.connection.ReadPacket(&error, &info)) {
        objects->OnPacketEvent(PacketTypeField(p), p);
        ++delivered;
      }
      if (error != 0) return false;
    }
    return true;
  }
  void Expect(const std::string& script) {
    const auto result = gameserver::RunScript(loopback.peer, gameserver::ParseScript(script, game->Path()));
    std::string failures;
    for (const std::string& f : result.failures) failures += f + "\n";
    EXPECT_TRUE(result.ok) << failures;
  }

  std::optional<testsupport::TempFolder> game;  // made after the device: it reads its files first
  PeerLoopback loopback;
  BotReconnectState savedRecord;
};

TEST_F(HuntLoopback, ModeOneStrikesAnAnnouncedMonsterByItselfAndALostConnectionWritesTheRecord) {
  std::ofstream(game->Path() / "golem.character") << "name \"Golem\"\nlevel 30\nhp 900 900\nequip 0 317\nvalue4 1\n";
  Expect("send create-human golem.character id=1500 tile 2101 2100\n");
  ASSERT_TRUE(Deliver(1));
  KNHuman* golem = FindFieldHuman(1500);
  ASSERT_NE(golem, nullptr) << "the peer's monster is in view";

  g_AutoHuntMode = 1;
  for (int frame = 0; frame < 40; ++frame) {
    Step(50);
    scene->StepAutoHunt(Now());
  }
  // Two strikes, the second after the attack interval: the whole record, golem first.
  const std::string strike = "expect-attack \"AttackerId=77 Target0=1500 Damage0=-2 LocalOnly=0\" 10000 id=77 size=168\n";
  Expect(strike + strike);

  Expect("close\n");
  ASSERT_TRUE(Deliver(0, true));
  const std::string record = game->Read(kBotReconnectFile);
  EXPECT_EQ(record.rfind("armed=0\r\npending=0\r\nstart_farm=0\r\n", 0), 0u) << record;
  EXPECT_NE(record.find("flee_hp=30\r\n"), std::string::npos) << record;
}

}  // namespace
