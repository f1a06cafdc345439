// The field scene's packet dispatch: the mover it does not know is asked for, a removed
// character leaves no pointer behind, and records shorter than their handler reads change
// nothing.
#include <cstring>
#include <vector>

#include "../FieldPacketsFixture.h"
#include "game/core/net/PacketMinimumSize.h"
#include "game/world/KNCamera.h"
#include "game/world/KNObject.h"

namespace {

TEST_F(FieldPackets, AMoverOutOfViewIsAskedForAndOneInViewTakesItsRecord) {
  ASSERT_NE(scene, nullptr);
  socket.Queued.clear();
  EXPECT_EQ(Send(Record(0x366, 56, 500)), 1);
  ASSERT_EQ(socket.Queued.size(), 1u);
  const std::vector<uint8_t>& request = socket.Queued[0];
  ASSERT_EQ(request.size(), 16u);
  EXPECT_EQ(ReadU16(request.data() + 4), 0x369);
  EXPECT_EQ(ReadU16(request.data() + 6), 77);
  EXPECT_EQ(ReadU16(request.data() + 12), 500);
  EXPECT_EQ(ReadU16(request.data() + 14), 0);

  AddCharacter(500);
  socket.Queued.clear();
  EXPECT_EQ(Send(Record(0x36C, 56, 500)), 0) << "the walk goes on to the character";
  EXPECT_EQ(Send(Record(820, 128, 500)), 0);
  EXPECT_TRUE(socket.Queued.empty());
}

// A first leave record of kind 0 marks the character: one that stands (or has not moved
// yet) goes in its next frame, and a move of it is then asked for; a second leave record
// removes a marked one at once.
TEST_F(FieldPackets, ACharacterToldItLeavesWithKindZeroGoesOnceItStands) {
  auto leave = Record(0x165, 16, 1500);
  for (const int motion : {-1, 0, 1}) {
    KNHuman* golem = AddCharacter(1500);
    golem->x = 2101.5f, golem->z = 2100.5f;
    golem->visible = 1;
    golem->Motion = motion;
    objects->OnPacketEvent(0x165, leave.data());
    EXPECT_EQ(golem->LeaveKind, 0) << motion;
    EXPECT_EQ(objects->FindNodeInGroup2(1500), golem) << "marked, still known";
    clock.Advance(100);
    golem->FrameMove(timer.GetServerTime());
    EXPECT_TRUE(golem->IsRemoved()) << motion;
    EXPECT_EQ(objects->FindNodeInGroup2(1500), nullptr) << motion;
    socket.Queued.clear();
    EXPECT_EQ(Send(Record(0x36C, 56, 1500)), 1) << motion;
    const auto asked = Sent(0x369);
    ASSERT_EQ(asked.size(), 1u) << motion;
    EXPECT_EQ(ReadU16(asked[0].data() + 12), 1500);
  }
  KNHuman* golem = AddCharacter(1500);
  golem->Motion = 2;
  objects->OnPacketEvent(0x165, leave.data());
  EXPECT_EQ(objects->FindNodeInGroup2(1500), golem);
  objects->OnPacketEvent(0x165, leave.data());
  EXPECT_EQ(objects->FindNodeInGroup2(1500), nullptr) << "the second leave record removes it";
}

TEST_F(FieldPackets, ARemovedCharacterLeavesNoPointerOnceThePurgeFreesIt) {
  KNHuman* human = AddCharacter(9);
  scene->CursorCharacter = human;
  scene->Targets[0] = human;
  scene->autoAttackTarget = human->Id;
  ASSERT_NE(scene->Player, nullptr);
  scene->Player->QueuedAttackTarget = human;
  objects->Camera->SetTarget(human);
  auto remove = Record(0x16F, 16);
  WriteU32(remove.data() + 12, 9);
  EXPECT_EQ(Send(remove), 1);
  EXPECT_TRUE(human->IsRemoved());
  objects->PurgeRemovedNodes();
  EXPECT_EQ(scene->CursorCharacter, nullptr);
  EXPECT_EQ(scene->Targets[0], nullptr);
  EXPECT_EQ(scene->AutoAttackHuman(), nullptr);
  EXPECT_EQ(scene->autoAttackTarget, 0);
  EXPECT_EQ(scene->Player->QueuedAttackTarget, nullptr);
  EXPECT_EQ(objects->Camera->GetTarget(), nullptr);
  EXPECT_EQ(objects->FindNodeInGroup2(9), nullptr);
  // An id nobody has changes nothing.
  WriteU32(remove.data() + 12, 12345);
  EXPECT_EQ(Send(remove), 1);
}

// The server removes world objects only: naming the field scene itself (id 30000) or the
// own player leaves both in place, and the scene keeps taking packets and frames.
TEST_F(FieldPackets, ARemoveNamingTheSceneOrTheOwnPlayerRemovesNothing) {
  ASSERT_NE(scene->Player, nullptr);
  KNHuman* player = scene->Player;
  ASSERT_EQ(scene->Id, 30000);
  auto* object = new KNObject;
  object->Id = 4321;
  scene->ObjectGroup->AddChild(object);
  auto remove = Record(0x16F, 16);
  for (int32_t id : {30000, player->Id}) {
    SCOPED_TRACE(id);
    WriteU32(remove.data() + 12, static_cast<uint32_t>(id));
    EXPECT_EQ(Send(remove), 1);
    objects->PurgeRemovedNodes();
    EXPECT_EQ(scene->Removed, 0);
    ASSERT_EQ(scene->Player, player);
    EXPECT_EQ(player->Removed, 0);
    EXPECT_FALSE(player->IsRemoved());
  }
  WriteU32(remove.data() + 12, 4321);
  EXPECT_EQ(Send(remove), 1);
  EXPECT_EQ(object->Removed, 1) << "an object of the world goes";
  auto gold = Record(0x339, 16);
  WriteU32(gold.data() + 12, 55);
  objects->OnPacketEvent(0x339, gold.data());
  EXPECT_EQ(objects->storageGold, 55) << "the scene still takes packets";
}

TEST_F(FieldPackets, EveryRowOneByteShortChangesNothing) {
  AddCharacter(9);
  objects->storageGold = 70;
  for (const PacketMinimum& row : PacketMinimumSizes()) {
    if (row.size <= 12) continue;
    SCOPED_TRACE(row.type);
    // From object 1: the base scene takes the string messages of object 0 itself.
    auto shortRecord = Record(row.type, static_cast<uint16_t>(row.size - 1), 1);
    std::memset(shortRecord.data() + 12, 9, shortRecord.size() - 12);
    shortRecord.resize(row.size - 1);
    EXPECT_EQ(Send(shortRecord), 0);
  }
  EXPECT_EQ(objects->storageGold, 70);
  EXPECT_NE(objects->FindNodeInGroup2(9), nullptr);
  auto gold = Record(0x339, 16);
  WriteU32(gold.data() + 12, 1234);
  EXPECT_EQ(Send(gold), 1);
  EXPECT_EQ(objects->storageGold, 1234);
  EXPECT_EQ(Send(Record(0x7777, 12)), 0) << "a type the field does not know";
}

}  // namespace
