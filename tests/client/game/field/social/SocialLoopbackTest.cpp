// The party, friend, kill and weather records from the game-server peer over loopback TCP,
// and what the client answers through the real send path: a click on the invitation row
// answers it, "Grupo" in the player menu asks the selected player.
#include <gtest/gtest.h>

#include "../../core/net/PeerLoopback.h"
#include "../FieldPacketsFixture.h"
#include "Found.h"
#include "Script.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "platform/net/Sockets.h"

using testsupport::Found;

namespace {

constexpr uint32_t kRightDown = 516, kRightUp = 517, kLeftDown = 513;

class SocialLoopback : public FieldPackets {
protected:
  // The fixture's recording connection installs fake sockets: the loopback needs the real
  // ones, and the recording connection gets its own back before it closes.
  void SetUp() override {
    platform::SetSocketBackend(nullptr);
    loopback.Connect();
    g_TimerManager = &timer;
  }
  void TearDown() override { platform::SetSocketBackend(&socket.sockets); }
  void PeerSends(std::string_view script) {
    for (const gameserver::Step& step : gameserver::ParseScript(script)) ASSERT_TRUE(loopback.peer.Send(step.frame));
  }
  void Expect(const std::string& script) {
    const auto result = gameserver::RunScript(loopback.peer, gameserver::ParseScript(script));
    EXPECT_TRUE(result.ok) << (result.failures.empty() ? "" : result.failures[0]);
  }
  SListBoxPartyItem& Row(int i) { return *Found(dynamic_cast<SListBoxPartyItem*>(Found(scene->partyList)->GetItem(i))); }
  PeerLoopback loopback;
};

TEST_F(SocialLoopback, TheInvitationRowAnswersThePeerAndGrupoAsksTheSelectedPlayer) {
  KNHuman* bia = AddCharacter(500);
  std::snprintf(bia->Name, sizeof bia->Name, "Bia");
  PeerSends("send party-join 500 Bia present=0 hp=60 max=80\nsend party-member 501 Caio index=1\n");
  ASSERT_TRUE(loopback.Deliver(*objects, 2));
  ASSERT_EQ(scene->partyList->rowCount, 2);
  EXPECT_STREQ(Row(0).GetText(), "Bia");
  EXPECT_EQ(Row(0).state, 1) << "the invitation";
  EXPECT_EQ(Row(0).hpGauge->GetValue(), 60);
  EXPECT_STREQ(Row(1).GetText(), "Caio");
  scene->OnControlEvent(475138, 0);
  // 500 is 0x01F4.
  Expect("expect 0x3AB 10000 id=77 size=32 at=12:F401,14:42696100\n");
  EXPECT_EQ(bia->PartyMember, 1);
  // The server confirms the member: the invitation row gives way to a member row.
  PeerSends("send party-member 500 Bia\n");
  ASSERT_TRUE(loopback.Deliver(*objects, 1));
  EXPECT_EQ(scene->partyList->rowCount, 2);

  scene->Player->Motion = 0;  // standing: a request needs a living player
  KNHuman* dan = AddCharacter(502);
  std::snprintf(dan->Name, sizeof dan->Name, "Dan");
  scene->SetSelectedTarget(dan);
  const SPanel& panel = *Found(scene->targetPanel);
  const int x = static_cast<int>(panel.x + panel.width / 2), y = static_cast<int>(panel.y + panel.height / 2);
  scene->OnContextMenuMouse(kRightDown, x, y);
  scene->OnContextMenuMouse(kRightUp, x, y);
  const SPanel& level = *Found(scene->contextMenu.levels[0].panel);
  g_LeftPressStarted = 1;
  scene->OnContextMenuMouse(kLeftDown, static_cast<int>(level.x + 30),
                            static_cast<int>(level.y + (13 * 0.85f + 5 + OnMenu::kRowStep) * g_UIScale));
  g_LeftPressStarted = 0;
  // "Grupo": the join request names Dan (502 = 0x01F6) at 40.
  Expect("expect 0x37F 10000 id=77 size=44 at=20:4D00,40:F6010000\n");
}

TEST_F(SocialLoopback, FriendKillAndWeatherRecordsReachTheScene) {
  KNHuman* wolf = AddCharacter(1001);
  wolf->Status.Hp = 50;
  PeerSends("send friend-request 500 Bia\nsend kill-log 77 1001 exp=10 cp=3\nsend packet 0x18B 0 01000000\n");
  ASSERT_TRUE(loopback.Deliver(*objects, 3));
  EXPECT_STREQ(scene->pendingFriendName, "Bia");
  ASSERT_EQ(Found(scene->friendList)->rowCount, 1);
  EXPECT_EQ(wolf->Status.Hp, 0) << "the victim died";
  ASSERT_TRUE(scene->rain);
  EXPECT_EQ(scene->rain->enabled, 1) << "weather 1 away from the snow: rain";
  EXPECT_EQ(Found(scene->snow.get())->enabled, 0);
}

}  // namespace
