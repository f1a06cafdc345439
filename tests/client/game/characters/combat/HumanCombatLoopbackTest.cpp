// The player's attack and pick-up requests through the real send path over loopback TCP
// to the game-server peer, which checks their fields; the attack's local copy reaches the
// scene at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../../core/net/PeerLoopback.h"
#include "../CharacterFixture.h"
#include "Script.h"
#include "game/characters/combat/PacketAttack.h"
#include "game/core/app/NewApp.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/MoveWindow.h"
#include "game/ui/grids/SGridControl.h"
#include "game/world/items/KNItem.h"

namespace {

using character_testing::CharacterFixture;

// A field scene that notes the attack records handed to it.
class EchoScene : public KNFieldScene {
public:
  // Reads the noted fields out of the raw record first, then passes the event on unchanged, so the
  // scene still handles it as usual. A null packet is not noted but still reaches the base class.
  int OnPacketEvent(int type, const uint8_t* packet) override {
    if (packet != nullptr && (type == kPacketAttackSingle || type == kPacketAttackDouble))
      echoes.push_back({type, ReadU16(packet), ReadU16(packet + 6), packet[47], packet[48]});
    return KNFieldScene::OnPacketEvent(type, packet);
  }
  // The header words at bytes 0 and 6 and the single bytes at 47 and 48, copied by value so that
  // an echo stays valid after the record's buffer is gone.
  struct Echo {
    int type;
    uint16_t size, id;
    uint8_t localOnly, flags;
  };
  std::vector<Echo> echoes;
};

// Puts character 77 on cell (2100, 2100) and monster 1001 on the next cell along x. An attack can
// then be seen twice: as a frame at the peer and as an echo in the scene.
class CombatLoopback : public CharacterFixture {
protected:
  // echo() casts the scene to this type without a check, so the two must change together.
  KNFieldScene* MakeScene() override { return new EchoScene; }
  void SetUp() override {
    CharacterFixture::SetUp();
    loopback.Connect();
    savedOrigin[0] = g_MoveOriginX, savedOrigin[1] = g_MoveOriginZ;
    // Both origins move to 2000, so the cells around 2100 used below lie 100 past the origin.
    g_MoveOriginX = g_MoveOriginZ = 2000;
    // With a zeroed table and a cleared record a roll compares 1000 - 0 with 4 x 0 and is not
    // below it, so attacks carry Flags=0 until a test sets both. The zeroed motion counter gives
    // the first attack motion 5 and the next one 6.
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
  // Sets position and cell together, because the records carry whole cells: 2100.5 is truncated to
  // 2100, the AttackerX the script expects.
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
  // Flushes first, so that records still under way are counted. The count runs from the start of
  // the test and includes frames an Expect has already matched, so callers compare it with a
  // running total.
  size_t AttacksReceived() {
    loopback.Flush(77);
    size_t n = 0;
    for (const gameserver::Frame& f : peer.Received()) n += f.type == 0x39D || f.type == 0x39E;
    return n;
  }
  EchoScene& echo() { return *static_cast<EchoScene*>(scene); }

  PeerLoopback loopback;
  // Must stay declared after loopback: members are initialised in declaration order, and this
  // reference binds to one inside it.
  gameserver::GamePeer& peer = loopback.peer;
  int32_t savedOrigin[2] = {};
  KNHuman* player = nullptr;
  KNHuman* monster = nullptr;
};

// The two copies of one attack differ: the server gets 168 bytes with LocalOnly=0 and Flags=0, the
// scene gets 72 bytes with 1 and 4.
TEST_F(CombatLoopback, AClickOnAMonsterInRangeSendsTheWholeRecordAndPlaysItsCopy) {
  player->AttackOrApproach(monster, 0);
  Expect(
      "expect-attack \"AttackerX=2100 AttackerY=2100 TargetX=2101 TargetY=2100 AttackerId=77 Reserved44=0 "
      "Motion=5 LocalOnly=0 Flags=0 ProjectileKind=0 AttackerMp=-1 SkillIndex=-1 Target0=1001 Damage0=-2 "
      "Target1=0 Damage1=0\" 10000 id=77 size=168\n");
  EXPECT_EQ(scene->AutoAttackHuman(), monster);
  EXPECT_EQ(scene->lastAttackTime, character_testing::kStartTime);
  // Fatal on purpose, since the next line indexes the list.
  ASSERT_EQ(echo().echoes.size(), 1u);
  const EchoScene::Echo& copy = echo().echoes[0];
  EXPECT_EQ(copy.type, 0x39D);
  EXPECT_EQ(copy.size, 72) << "the local copy takes its type's size";
  EXPECT_EQ(copy.id, 77);
  EXPECT_EQ(copy.localOnly, 1);
  EXPECT_EQ(copy.flags, 4) << "skill 101 marks the local copy";
}

// The second target adds 8 bytes, as the middle rows show: 72 with one target, 80 with two. Skill
// 101 alone still sends the 168-byte record, and bit 21 changes the type to 0x39E.
TEST_F(CombatLoopback, TheArcherClassSendsBySkillsAndWhatStandsBehindTheTarget) {
  objects->OwnCharacter.Class = 3;
  // Cell 2102 continues the line from the player on 2100 through the target on 2101.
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
  for (const auto& row : rows) {
    objects->OwnCharacter.LearnedSkills = (1u << 29) | row.skills;
    behind->GuildId = row.victim ? 5 : 0;  // a monster behind is struck when it has a guild
    // Longer than the 1000 ms attack interval, so the previous row's shot cannot hold this one
    // back.
    Step(1001);
    player->AttackOrApproach(monster, 0);
    Expect(std::string(row.expect) + "\n");
  }
  // Four shots and four records: no row sent a second one beside the record it expected.
  EXPECT_EQ(AttacksReceived(), 4u);
}

TEST_F(CombatLoopback, TheSerialWrapsAt1024AndTheRollTableWithIt) {
  g_ChanceTable[0] = 999, g_ChanceTable[1] = 0;  // 1000 - 999 is below 4 x the chance byte
  objects->OwnCharacter.Byte810 = 1;
  // Serial 1024 reads entry 0: 1000 - 999 = 1 is below 4 x 1, which gives Flags=2. The next serial
  // is 1, whose entry gives 1000, not below 4, so Flags=0, and the cursor ends at 2.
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
  Step(999);
  player->AttackOrApproach(other, 0);
  EXPECT_EQ(scene->AutoAttackHuman(), other);
  EXPECT_EQ(AttacksReceived(), 1u);
  // 999 + 2 = 1001 ms after the attack that was sent. The refused click in between must not
  // restart the interval, or this one would be refused too.
  Step(2);
  player->AttackOrApproach(other, 0);
  EXPECT_EQ(AttacksReceived(), 2u);
}

// AutoAttackTarget returns 1 when it sends an attack, 2 when it walks and 0 when it does neither.
TEST_F(CombatLoopback, TheAutomaticAttackSendsWalksOrHoldsBack) {
  objects->OwnObjectId = 78;  // the scene's identifier word heads the local copy
  KNHuman* ally = Place(5, 2101.5f, 2101.5f);
  KNHuman* far = Place(1004, 2105.5f, 2100.5f);
  player->Motion = 0;
  EXPECT_EQ(player->AutoAttackTarget(ally, 1), 0) << "never a player";
  EXPECT_EQ(player->AutoAttackTarget(monster, 1), 1);
  Expect("expect-attack \"Target0=1001 Motion=5 LocalOnly=0\" 10000 id=77 size=168\n");
  ASSERT_EQ(echo().echoes.size(), 1u);
  EXPECT_EQ(echo().echoes[0].id, 78);
  EXPECT_EQ(scene->autoAttackTarget, 0) << "the automatic attack keeps no target";
  Step(1001);
  EXPECT_EQ(player->AutoAttackTarget(far, 1), 2) << "out of range: walks";
  // With range 1 the walk ends one cell short of the target on 2105.
  EXPECT_EQ(scene->moveTargetX, 2104);
  // Starts the hold now. At 1999 ms it still stands; at 2000 ms the call clears it but still
  // returns 0, so an attack could follow from the next call at the earliest.
  player->AutoAttackHoldTime = timer.GetServerTime();
  Step(1999);
  EXPECT_EQ(player->AutoAttackTarget(monster, 1), 0);
  EXPECT_NE(player->AutoAttackHoldTime, 0u);
  Step(1);
  EXPECT_EQ(player->AutoAttackTarget(monster, 1), 0);
  EXPECT_EQ(player->AutoAttackHoldTime, 0u) << "cleared after 2000 ms";
  EXPECT_EQ(AttacksReceived(), 1u);
}

// Whether a click attacks another player: PK mode lifts every rule; otherwise sides,
// guilds, the special fields and the side region (cells x 2176..2559, z from 3840) decide.
TEST_F(CombatLoopback, PlayerAgainstPlayerRulesDecideWhetherAClickAttacks) {
  // The other fields set up the row and sent is the expected outcome. A guild of 0 stands for no
  // guild.
  struct Case {
    const char* name;
    int32_t pk, special;
    bool inRegion;
    uint8_t ownSide, otherSide;
    uint16_t ownGuild, otherGuild;
    uint8_t nameColour, autoOn;
    bool sent;
  };
  const Case cases[] = {
      {"pk mode lifts the rules", 1, 1, false, 2, 2, 9, 9, 1, 0, true},
      {"special field, same side", 0, 1, true, 2, 2, 0, 0, 0, 0, false},
      {"special field, own guild's marked name outside the region", 0, 1, false, 1, 2, 9, 9, 1, 0, false},
      {"special field, own guild's marked name inside the region", 0, 1, true, 1, 2, 9, 9, 1, 0, true},
      {"special field, own guild unmarked", 0, 1, false, 1, 2, 9, 9, 0, 0, true},
      {"region, same side", 0, 0, true, 2, 2, 9, 4, 0, 0, false},
      {"region, other side, other guild", 0, 0, true, 1, 2, 9, 4, 0, 0, true},
      {"outside, other guild", 0, 0, false, 1, 2, 9, 4, 0, 0, false},
      {"outside, own guild", 0, 0, false, 2, 2, 9, 9, 0, 0, true},
      {"outside, no guild", 0, 0, false, 0, 0, 9, 0, 0, 0, true},
      {"outside, no guild while the automatic attack is on", 0, 0, false, 0, 0, 9, 0, 0, 1, false},
  };
  const int32_t savedPk = g_PkMode, savedSpecial = g_SpecialFieldFlag;
  size_t expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // (2300, 3900) lies inside the side region, (2100, 2100) outside it. The origin and the player
    // move along, so the other player is one cell away in both places.
    const float px = c.inRegion ? 2300.5f : 2100.5f, pz = c.inRegion ? 3900.5f : 2100.5f;
    g_MoveOriginX = static_cast<int32_t>(px) - 100, g_MoveOriginZ = static_cast<int32_t>(pz) - 100;
    player->x = px, player->z = pz;
    player->CellX = static_cast<int32_t>(px), player->CellZ = static_cast<int32_t>(pz);
    // Made anew for each row and removed at its end, so that one character with id 5 exists at a
    // time and nothing carries over.
    KNHuman* other = Place(5, px + 1, pz);
    g_PkMode = c.pk, g_SpecialFieldFlag = c.special;
    player->Side = c.ownSide, other->Side = c.otherSide;
    objects->OwnCharacter.GuildId = c.ownGuild;
    other->GuildId = c.otherGuild, other->NameColorFlag = c.nameColour;
    scene->autoAttackOn = c.autoOn;
    Step(1001);
    player->AttackOrApproach(other, 0);
    // Both totals only grow, so a missing or an extra record shows up in the row that caused it.
    expected += c.sent ? 1 : 0;
    EXPECT_EQ(AttacksReceived(), expected);
    other->BeginRemoval(), objects->RemoveNode(other);
  }
  // The loop has no fatal assertion, so the globals are restored even when a row fails.
  g_PkMode = savedPk, g_SpecialFieldFlag = savedSpecial;
  scene->autoAttackOn = 0;
}

// The archer's piercing shot also takes a player on the cell behind its target by the
// sender's own rules; the automatic attack plays its copy as a single attack.
TEST_F(CombatLoopback, ThePiercingShotTakesAPlayerBehindByTheSendersRules) {
  struct Case {
    const char* name;
    bool automatic;
    int32_t pk, special;
    uint8_t cellBit6, party;
    uint16_t ownGuild, otherGuild;
    uint8_t ownSide, otherSide;
    bool taken;
  };
  // The clicked rows leave cell bit 6 clear and can still take the player behind; both automatic
  // rows that take him have it set. The special field with opposite sides lets a click take him
  // but not the automatic attack.
  const Case cases[] = {
      {"open cell and a party member", false, 1, 0, 0, 1, 0, 0, 0, 0, false},
      {"pk mode", false, 1, 0, 0, 0, 0, 4, 0, 0, true},
      {"own guild", false, 0, 0, 0, 0, 9, 9, 0, 0, true},
      {"other guild", false, 0, 0, 0, 0, 9, 4, 0, 0, false},
      {"special field, same side", false, 0, 1, 0, 0, 0, 0, 2, 2, false},
      {"special field, side 3", false, 0, 1, 0, 0, 0, 0, 3, 1, false},
      {"special field, other side", false, 0, 1, 0, 0, 0, 0, 1, 2, true},
      {"automatic: open cell", true, 1, 0, 0, 0, 0, 0, 0, 0, false},
      {"automatic: a party member", true, 1, 0, 1, 1, 0, 0, 0, 0, false},
      {"automatic: pk mode", true, 1, 0, 1, 0, 0, 4, 0, 0, true},
      {"automatic: own guild", true, 0, 0, 1, 0, 9, 9, 0, 0, true},
      {"automatic: special field, other side", true, 0, 1, 1, 0, 0, 0, 1, 2, false},
  };
  objects->OwnCharacter.Class = 3;
  objects->OwnCharacter.LearnedSkills = (1u << 29) | (1u << 6);
  player->Motion = 0;
  KNHuman* behind = Place(6, 2102.5f, 2100.5f);
  // The map is indexed by z first, and one entry covers 4 x 4 cells: [525][525] holds the player,
  // the target and the cell behind alike. Being a reference, it changes the map itself.
  uint8_t& behindCell = g_AttributeMap[2100 / 4][2102 / 4];
  const uint8_t savedCell = behindCell;
  const int32_t savedPk = g_PkMode, savedSpecial = g_SpecialFieldFlag;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces bit 6 alone and keeps the other bits of the entry as they were.
    behindCell = static_cast<uint8_t>((savedCell & ~0x40) | (c.cellBit6 << 6));
    behind->PartyMember = c.party;
    g_PkMode = c.pk, g_SpecialFieldFlag = c.special;
    objects->OwnCharacter.GuildId = c.ownGuild;
    behind->GuildId = c.otherGuild;
    player->Side = c.ownSide, behind->Side = c.otherSide;
    Step(1001);
    // Leaves just this row's copy to be checked below.
    echo().echoes.clear();
    if (c.automatic) EXPECT_EQ(player->AutoAttackTarget(monster, 0), 1);
    else player->AttackOrApproach(monster, 0);
    Expect(c.taken ? "expect-attack \"Target0=1001 Target1=6 Damage1=-2\" 10000 size=80\n"
                   : "expect-attack \"Target0=1001\" 10000 size=72\n");
    ASSERT_EQ(echo().echoes.size(), 1u);
    // Reads as (automatic or not taken) ? 0x39D : 0x39E, so the double type needs both a click and
    // a second target.
    EXPECT_EQ(echo().echoes[0].type, c.automatic || !c.taken ? 0x39D : 0x39E);
  }
  behindCell = savedCell;
  g_PkMode = savedPk, g_SpecialFieldFlag = savedSpecial;
}

// The cell number counts across pages of 3 x 5 = 15 cells: page 2 starts at 30, and row 0, column
// 1 adds 1, which gives the 31 in the script.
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
  Expect("expect-pick-up \"31 3001 2101 2101\" 10000 id=77\n");
  EXPECT_EQ(scene->pendingPickUpItem, 0);
  EXPECT_EQ(scene->LastPickUpTime, character_testing::kStartTime);
  // The pages are locals, so the scene must let go of them before they are destroyed.
  scene->inventoryGrids[0] = scene->inventoryGrids[1] = scene->inventoryGrids[2] = scene->inventoryGrids[3] = nullptr;
  scene->currentInventoryGrid = nullptr;
}

}  // namespace
