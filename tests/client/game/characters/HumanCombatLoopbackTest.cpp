// The player's attack and pick-up requests through the real send path over loopback TCP
// to the game-server peer, which checks their fields; the attack's local copy reaches the
// scene at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../core/net/PeerLoopback.h"
#include "CharacterFixture.h"
#include "Script.h"
#include "game/characters/PacketAttack.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/MoveWindow.h"
#include "game/ui/SGridControl.h"
#include "game/world/KNItem.h"

namespace {

using character_testing::CharacterFixture;

// A field scene that notes the attack records handed to it.
class EchoScene : public KNFieldScene {
public:
  // Notes the record first and then passes it on, so the scene still handles it as usual. Reading
  // up to byte 48 relies on attack records being at least 49 bytes long.
  int OnPacketEvent(int type, const uint8_t* packet) override {
    if (packet != nullptr && (type == kPacketAttackSingle || type == kPacketAttackDouble))
      echoes.push_back({type, ReadU16(packet), ReadU16(packet + 6), packet[47], packet[48]});
    return KNFieldScene::OnPacketEvent(type, packet);
  }
  struct Echo {
    int type;
    uint16_t size, id;
    uint8_t localOnly, flags;
  };
  std::vector<Echo> echoes;
};

// The player and a monster stand in neighbouring cells, within the range of skill 101, and the
// client is connected to a peer in the test. What went over the wire is checked through Expect and
// AttacksReceived, what the scene was handed locally through echo().
class CombatLoopback : public CharacterFixture {
protected:
  // The base SetUp calls this to make the scene, which is what makes the static_cast in echo()
  // valid.
  KNFieldScene* MakeScene() override { return new EchoScene; }
  void SetUp() override {
    CharacterFixture::SetUp();
    loopback.Connect();
    // This `savedOrigin` hides the base fixture's field of the same name. It holds the zeros the
    // base SetUp just set; TearDown puts those back first and the base then restores the values
    // from before the test.
    savedOrigin[0] = g_MoveOriginX, savedOrigin[1] = g_MoveOriginZ;
    g_MoveOriginX = g_MoveOriginZ = 2000;
    // The chance table, its cursor and the motion counter are globals that attacks move on, so
    // they are reset here to make the serial, flags and motion the tests expect independent of
    // test order.
    std::fill(std::begin(g_ChanceTable), std::end(g_ChanceTable), 0);
    g_ChanceCursor = 0;
    g_AttackMotionCounter = 0;
    objects->OwnObjectId = 77;
    objects->OwnCharacter = CharacterRecord{};
    objects->OwnCharacter.LearnedSkills = 1u << 29;  // skill 101: range 1
    player = Place(77, 2100.5f, 2100.5f);
    scene->Player = player;
    monster = Place(1001, 2101.5f, 2100.5f);
  }
  void TearDown() override {
    g_MoveOriginX = savedOrigin[0], g_MoveOriginZ = savedOrigin[1];
    CharacterFixture::TearDown();
  }
  // Sets the position and the cell directly, and the two have to agree: 2100.5 truncates to cell
  // 2100.
  KNHuman* Place(int32_t id, float px, float pz) {
    KNHuman* human = NewHuman(id);
    human->x = px, human->z = pz;
    human->CellX = static_cast<int32_t>(px), human->CellZ = static_cast<int32_t>(pz);
    return human;
  }
  // The peer runs the script against what the client sent.
  void Expect(const std::string& script) {
    const auto result = gameserver::RunScript(peer, gameserver::ParseScript(script));
    EXPECT_TRUE(result.ok) << (result.failures.empty() ? "" : result.failures[0]);
  }
  // Counts all attack records received since the test began, not since the last call.
  size_t AttacksReceived() {
    loopback.Flush(77);
    size_t n = 0;
    for (const gameserver::Frame& f : peer.Received()) n += f.type == 0x39D || f.type == 0x39E;
    return n;
  }
  EchoScene& echo() { return *static_cast<EchoScene*>(scene); }

  PeerLoopback loopback;
  gameserver::GamePeer& peer = loopback.peer;
  int32_t savedOrigin[2] = {};
  KNHuman* player = nullptr;
  KNHuman* monster = nullptr;
};

TEST_F(CombatLoopback, AClickOnAMonsterInRangeSendsTheWholeRecordAndPlaysItsCopy) {
  player->AttackOrApproach(monster, 0);
  // The request goes out with LocalOnly=0 and 168 bytes, while the copy checked below has
  // localOnly 1 and 72 bytes.
  Expect(
      "expect-attack \"AttackerX=2100 AttackerY=2100 TargetX=2101 TargetY=2100 AttackerId=77 Reserved44=0 "
      "Motion=5 LocalOnly=0 Flags=0 ProjectileKind=0 AttackerMp=-1 SkillIndex=-1 Target0=1001 Damage0=-2 "
      "Target1=0 Damage1=0\" 10000 id=77 size=168\n");
  EXPECT_EQ(scene->AutoAttackHuman(), monster);
  EXPECT_EQ(scene->lastAttackTime, character_testing::kStartTime);
  ASSERT_EQ(echo().echoes.size(), 1u);
  const EchoScene::Echo& copy = echo().echoes[0];
  EXPECT_EQ(copy.type, 0x39D);
  EXPECT_EQ(copy.size, 72) << "the local copy takes its type's size";
  EXPECT_EQ(copy.id, 77);
  EXPECT_EQ(copy.localOnly, 1);
  EXPECT_EQ(copy.flags, 4) << "skill 101 marks the local copy";
}

TEST_F(CombatLoopback, TheArcherClassSendsBySkillsAndWhatStandsBehindTheTarget) {
  objects->OwnCharacter.Class = 3;
  // In line with the player and the monster, one cell beyond it, so it is the one a piercing
  // attack reaches.
  KNHuman* behind = Place(1002, 2102.5f, 2100.5f);
  const struct {
    uint32_t skills;  // besides skill 101
    bool victim;
    const char* expect;
  } rows[] = {
      {0, false, "expect 0x39D size=168"},
      {1u << 6, false, "expect-attack \"Target0=1001 Damage0=-2\" size=72"},
      {1u << 6, true, "expect-attack \"Target0=1001 Target1=1002 Damage1=-2\" size=80"},
      {1u << 21, false, "expect 0x39E size=80"},
  };
  // Bit 6 shortens the record to 72 bytes, a second victim adds 8 to make 80, and bit 21 switches
  // to the other record type. The step of 1001 ms gets each attack past the attack interval.
  for (const auto& row : rows) {
    objects->OwnCharacter.LearnedSkills = (1u << 29) | row.skills;
    behind->GuildId = row.victim ? 5 : 0;  // a monster behind is struck when it has a guild
    Step(1001);
    player->AttackOrApproach(monster, 0);
    Expect(std::string(row.expect) + "\n");
  }
  EXPECT_EQ(AttacksReceived(), 4u);
}

TEST_F(CombatLoopback, TheSerialWrapsAt1024AndTheRollTableWithIt) {
  g_ChanceTable[0] = 999, g_ChanceTable[1] = 0;  // 1000 - 999 is below 4 x the chance byte
  objects->OwnCharacter.Byte810 = 1;
  // The first attack carries serial 1024 and rolls 1000 - 999 = 1, below 4 x 1, so Flags is 2. The
  // cursor then wraps to 1, where the roll is 1000 - 0, not below 4, so Flags is 0. The second
  // attack leaves the cursor at 2.
  g_ChanceCursor = 1024;
  player->AttackOrApproach(monster, 0);
  Step(1001);
  player->AttackOrApproach(monster, 0);
  Expect("expect-attack \"Reserved44=1024 Flags=2 Motion=5\"\nexpect-attack \"Reserved44=1 Flags=0 Motion=6\"\n");
  EXPECT_EQ(g_ChanceCursor, 2);
}

TEST_F(CombatLoopback, AttacksFasterThanTheIntervalSendNothingButKeepTheTarget) {
  player->AttackOrApproach(monster, 0);
  KNHuman* other = Place(1003, 2100.5f, 2101.5f);
  // At 999 ms the click changes the target but sends nothing. It does not restart the interval
  // either: 2 ms later, 1001 after the first attack, the next one goes out.
  Step(999);
  player->AttackOrApproach(other, 0);
  EXPECT_EQ(scene->AutoAttackHuman(), other);
  EXPECT_EQ(AttacksReceived(), 1u);
  Step(2);
  player->AttackOrApproach(other, 0);
  EXPECT_EQ(AttacksReceived(), 2u);
}

TEST_F(CombatLoopback, TheAutomaticAttackSendsWalksOrHoldsBack) {
  objects->OwnObjectId = 78;  // the scene's identifier word heads the local copy
  KNHuman* ally = Place(5, 2101.5f, 2101.5f);
  KNHuman* far = Place(1004, 2105.5f, 2100.5f);
  player->Motion = 0;
  EXPECT_EQ(player->AutoAttackTarget(ally, 1), 0) << "never a player";
  // The results tell the outcomes apart: 1 when an attack was sent, 2 when the player walks
  // closer, 0 when nothing was done.
  EXPECT_EQ(player->AutoAttackTarget(monster, 1), 1);
  Expect("expect-attack \"Target0=1001 Motion=5 LocalOnly=0\" 10000 id=77 size=168\n");
  ASSERT_EQ(echo().echoes.size(), 1u);
  EXPECT_EQ(echo().echoes[0].id, 78);
  EXPECT_EQ(scene->autoAttackTarget, 0) << "the automatic attack keeps no target";
  Step(1001);
  EXPECT_EQ(player->AutoAttackTarget(far, 1), 2) << "out of range: walks";
  // The target stands in cell 2105 and the range is 1, so the walk ends one cell short of it.
  EXPECT_EQ(scene->moveTargetX, 2104);
  player->AutoAttackHoldTime = timer.GetServerTime();
  Step(1999);
  EXPECT_EQ(player->AutoAttackTarget(monster, 1), 0);
  EXPECT_NE(player->AutoAttackHoldTime, 0u);
  Step(1);
  // The call that finds the hold expired only clears it and still returns 0, so the count below
  // stays at one attack.
  EXPECT_EQ(player->AutoAttackTarget(monster, 1), 0);
  EXPECT_EQ(player->AutoAttackHoldTime, 0u) << "cleared after 2000 ms";
  EXPECT_EQ(AttacksReceived(), 1u);
}

TEST_F(CombatLoopback, APickUpNamesTheFreeCellOfTheShownPageAndTheItem) {
  SGridControl pages[4] = {{0, 3, 5, 0, 0, 100, 60, 0}, {0, 3, 5, 0, 0, 100, 60, 0}, {0, 3, 5, 0, 0, 100, 60, 0},
                           {0, 3, 5, 0, 0, 100, 60, 0}};
  for (int i = 0; i < 4; ++i) scene->inventoryGrids[i] = &pages[i];
  scene->currentInventoryGrid = &pages[2];
  // The first column is full: the free cell is column 1, row 0.
  for (int row = 0; row < 3; ++row) pages[2].occupancy[static_cast<size_t>(row * 5)] = 1;
  KNItem item;
  item.Id = 3001;
  item.itemData.ItemIndex = 100;
  item.x = 2101.5f, item.z = 2101.5f;
  player->PickUpItem(&item);
  // The cell number runs on over the pages, row by row: two pages of 3 x 5 cells make 30, and row
  // 0, column 1 adds 1, giving 31. The item's position is sent as its cell, 2101 for 2101.5.
  Expect("expect-pick-up \"31 3001 2101 2101\" 10000 id=77\n");
  EXPECT_EQ(scene->pendingPickUpItem, 0);
  EXPECT_EQ(scene->LastPickUpTime, character_testing::kStartTime);
  // The grids are locals of this test, so the scene must let go of them before they are destroyed,
  // ahead of TearDown.
  scene->inventoryGrids[0] = scene->inventoryGrids[1] = scene->inventoryGrids[2] = scene->inventoryGrids[3] = nullptr;
  scene->currentInventoryGrid = nullptr;
}

}  // namespace
