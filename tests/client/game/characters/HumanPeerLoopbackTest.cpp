// Character records from the game-server peer over loopback TCP, through the socket
// message and the object manager as the window procedure hands them on: the peer's script
// steps walk the own character and take another through a portal.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "../core/net/PeerLoopback.h"
#include "CharacterFixture.h"
#include "GamePeer.h"
#include "Script.h"
#include "game/core/net/PacketHeader.h"
#include "game/core/net/PacketSocket.h"
#include "game/core/net/ProtocolConstants.h"
#include "game/effects/skills/KNSkillTownPortal.h"
#include "platform/MessageLoop.h"

namespace {

using namespace std::chrono_literals;
using character_testing::CharacterFixture;

class HumanPeerLoopback : public CharacterFixture {
protected:
  void SetUp() override {
    CharacterFixture::SetUp();
    loopback.Connect();
  }
  KNHuman* At(int32_t id, float px, float pz) { return StandingHuman(id, px, pz); }
  // Sends the frames of the script's "send" lines.
  void PeerSends(std::string_view script) {
    for (const gameserver::Step& step : gameserver::ParseScript(script)) ASSERT_TRUE(peer.Send(step.frame));
  }
  bool Deliver(size_t count) { return loopback.Deliver(*objects, count); }

  PeerLoopback loopback;
  gameserver::GamePeer& peer = loopback.peer;
  PacketSocket& connection = loopback.connection;
};

TEST_F(HumanPeerLoopback, AMoveWalksTheOwnCharacterAndALeaveOfKind5TakesAnotherAway) {
  KNHuman* me = At(77, 100.5f, 100.5f);
  scene->Player = me;
  me->Status.Hp = me->Status.MaxHp = 100;  // a player without HP would die at its frame step
  objects->OwnObjectId = 77;
  KNHuman* other = At(500, 110.5f, 100.5f);

  PeerSends("send move 77 0 100 100 103 101 \"966\" 3\nsend leave 500 5\n");
  ASSERT_TRUE(Deliver(2));

  EXPECT_STREQ(me->RouteDigits, "966");
  EXPECT_EQ(me->DestCellX, 103);
  EXPECT_EQ(me->DestCellZ, 101);
  EXPECT_FLOAT_EQ(me->MoveSpeed, 3.0f);
  EXPECT_EQ(me->RouteStartTime, character_testing::kStartTime);
  // Half a second later the frame step has it on its way.
  timer.SmoothedTime = character_testing::kStartTime + 500.0;
  Step(500);
  me->FrameMove(0);
  EXPECT_GT(me->x, 100.6f);

  EXPECT_TRUE(other->IsRemoved());
  KNSkillTownPortal* portal = nullptr;
  for (TreeNode* e = scene->EffectGroup->FirstChild; e != nullptr && portal == nullptr; e = e->NextSibling)
    portal = dynamic_cast<KNSkillTownPortal*>(e);
  ASSERT_NE(portal, nullptr) << "a player leaves through a town portal";
  EXPECT_EQ(portal->kind, 1);
  EXPECT_FLOAT_EQ(portal->x, 110.5f);
}

TEST_F(HumanPeerLoopback, PointsAndMotionsReachTheirCharacter) {
  KNHuman* other = At(501, 100.5f, 100.5f);
  other->Status.MaxHp = other->Status.MaxMp = 100;
  PeerSends("send points 501 40 150\nsend motion 501 14 0\nsend move 501 -1 100 100 140 100 \"\"\n");
  ASSERT_TRUE(Deliver(3));
  EXPECT_EQ(other->Status.Hp, 40);
  EXPECT_EQ(other->Status.Mp, 100) << "capped";
  EXPECT_EQ(other->Motion, 14);
  EXPECT_EQ(other->DestCellX, 100) << "move kind -1 changes nothing";
}

// The server tells a walking monster it leaves (kind 0) and moves it on: it walks on and
// takes the move; once it stands it goes, and a later move of it asks the server for it.
TEST_F(HumanPeerLoopback, AMonsterToldItLeavesWalksOnAndGoesOnceItStands) {
  objects->OwnObjectId = 77;
  KNHuman* golem = At(1500, 100.5f, 100.5f);
  golem->Status.Hp = golem->Status.MaxHp = 900;
  golem->visible = 1;
  const auto frame = [&](int ms) {
    Step(ms);
    timer.SmoothedTime = timer.GetServerTime();
    golem->FrameMove(0);
  };
  // The ids the client asked the server about so far (0x369 records).
  const auto asked = [&] {
    loopback.Flush(77);
    std::vector<int> ids;
    for (const gameserver::Frame& f : peer.Received())
      if (f.type == 0x369 && f.body.size() >= 2) ids.push_back(f.body[0] | f.body[1] << 8);
    return ids;
  };
  PeerSends("send move 1500 0 100 100 104 100 \"6666\" 2\n");
  ASSERT_TRUE(Deliver(1));
  frame(500);
  ASSERT_EQ(golem->Motion, 2) << "walking";
  PeerSends("send leave 1500 0\n");
  ASSERT_TRUE(Deliver(1));
  EXPECT_EQ(golem->LeaveKind, 0);
  frame(500);
  EXPECT_FALSE(golem->IsRemoved()) << "it walks on";
  PeerSends("send move 1500 0 104 100 106 100 \"66\" 2\n");
  ASSERT_TRUE(Deliver(1));
  EXPECT_EQ(golem->DestCellX, 106) << "the move goes to it";
  EXPECT_TRUE(asked().empty());
  int walked = 0;
  for (; walked < 6000 && golem->Motion == 2 && !golem->IsRemoved(); walked += 100) frame(100);
  ASSERT_TRUE(golem->IsRemoved()) << "gone once it stands: motion " << golem->Motion << " after " << walked << " ms";
  EXPECT_GT(walked, 1500) << "known while it walks on";
  EXPECT_NEAR(golem->x, 106.5f, 0.01f) << "at the end of its walk";
  EXPECT_EQ(objects->FindNodeInGroup2(1500), nullptr);
  PeerSends("send move 1500 0 106 100 107 100 \"6\" 2\n");
  ASSERT_TRUE(Deliver(1));
  EXPECT_EQ(asked(), std::vector<int>{1500}) << "the field asks the server about it";
}

}  // namespace
