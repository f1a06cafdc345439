// Characters announced into view: a second announcement refreshes the one in view, boss
// hit points are multiplied and capped, the facing and the sub-cell place come from the
// record, arrivals show their effects, a character about to leave only takes its boss hit
// points, the own character keeps its affect timers, and party rows change their state.
#include <cmath>
#include <cstring>
#include <vector>

#include "../FieldPacketsFixture.h"
#include "../../characters/PartyRows.h"
#include "game/characters/records/CreateHumanRules.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/PacketCreateHuman.h"
#include "game/effects/bursts/KNEffectLevelUp.h"
#include "game/effects/bursts/KNEffectStart.h"
#include "game/effects/skills/KNSkillTownPortal.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"

namespace {

// The tests build a PacketCreateHuman record, encode it to its wire bytes, hand it to the scene as
// a received packet and then look at the character found under the record's id. The own character
// has id 77; the tests use ids around 500 for players and from 1500 up for monsters and bosses.
// Scene and groups last for a whole test, so a second record with the same id takes the refresh
// path and effect counts add up from one announcement to the next.
constexpr float kPi = 3.14159265358979f;

// Value4 starts at 1 because 0 is the plain status that gives a monster the marked name tag; tests
// that want the tag set it to 0. The sample names all have five letters, so copying another one
// over "Bruna" leaves no letter of the old name behind.
PacketCreateHuman Announcement(uint16_t id, int16_t x = 2102, int16_t z = 2101) {
  PacketCreateHuman r;
  r.Header.Size = kCreateHumanSize;
  r.Header.Type = kCreateHumanType;
  r.TileX = x, r.TileY = z;
  r.ObjectId = id;
  std::memcpy(r.Name, "Bruna", 5);
  r.Status.Hp = r.Status.MaxHp = 100;
  r.Status.Value4 = 1;
  return r;
}

// The encoder writes straight into the buffer, so the vector needs its full record size before the
// call.
std::vector<uint8_t> Bytes(const PacketCreateHuman& r) {
  std::vector<uint8_t> bytes(kCreateHumanSize);
  EncodeCreateHuman(r, bytes.data());
  return bytes;
}

class CreateHuman : public FieldPackets {
protected:
  // The result is null when no node has the id or the node is no KNHuman. The check on Send does
  // not end the test, so callers assert the pointer before they use it.
  KNHuman* Announce(const PacketCreateHuman& r) {
    EXPECT_EQ(Send(Bytes(r)), 1);
    return dynamic_cast<KNHuman*>(objects->FindNodeInGroup2(r.ObjectId));
  }
  // Nodes marked Removed may still hang in the group's list and are left out, so 1 means a single
  // live character with this id.
  int CountWithId(int32_t id) const {
    int n = 0;
    for (TreeNode* node = scene->CharacterGroup->FirstChild; node != nullptr; node = node->NextSibling)
      n += node->Id == id && node->Removed == 0;
    return n;
  }
  // The cast also matches classes derived from T. Nothing is reset between announcements, so a
  // test compares running totals.
  template <class T>
  int Effects() const {
    int n = 0;
    for (TreeNode* node = scene->EffectGroup->FirstChild; node != nullptr; node = node->NextSibling)
      n += dynamic_cast<T*>(node) != nullptr;
    return n;
  }
};

TEST_F(CreateHuman, TheRecordHasItsLayoutAndAShortOneChangesNothing) {
  PacketCreateHuman r = Announcement(500);
  r.SubCellY = -3;
  r.GroupValue = 2;
  const auto bytes = Bytes(r);
  EXPECT_EQ(ReadU16(bytes.data() + 16), 500);
  EXPECT_EQ(bytes[234], 2);
  // The sub-cell byte is signed: -3 travels as 0xFD and would read as 253 without the cast.
  EXPECT_EQ(static_cast<int8_t>(bytes[236]), -3);
  auto cut = bytes;
  // The header's size is lowered together with the data, so the two agree and what gets the record
  // refused is that it is one byte shorter than its layout.
  WriteU16(cut.data(), kCreateHumanSize - 1);
  cut.pop_back();
  EXPECT_EQ(Send(cut), 0);
  EXPECT_EQ(objects->FindNodeInGroup2(500), nullptr);
}

TEST_F(CreateHuman, ASecondAnnouncementRefreshesTheCharacterInView) {
  PacketCreateHuman r = Announcement(500);
  r.GroupValue = 2;
  KNHuman* first = Announce(r);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(scene->CharacterGroup->FirstChild, first) << "a new character goes first";
  EXPECT_STREQ(first->Name, "Bruna");
  EXPECT_EQ(first->GroupValue, 2);
  // Only the cell's x and the name differ from the first record. With a sub-cell of 0 the
  // character stands in the middle of its cell, so 2110 becomes 2110.5.
  r.TileX = 2110;
  std::memcpy(r.Name, "Carla", 5);
  KNHuman* again = Announce(r);
  EXPECT_EQ(again, first);
  EXPECT_EQ(CountWithId(500), 1);
  EXPECT_STREQ(again->Name, "Carla");
  EXPECT_FLOAT_EQ(again->x, 2110.5f);
}

TEST_F(CreateHuman, NamesAreCutToTheirFieldsAndTerminated) {
  PacketCreateHuman r = Announcement(500);
  // With the whole field filled there is no zero byte to end the name, so the reader has to stop
  // at the field's end and add the terminator itself.
  std::memset(r.Name, 'N', sizeof r.Name);
  r.LabelByte = 'X';  // the bytes behind the name are no part of it
  std::memset(r.GuildName, 'G', sizeof r.GuildName);
  r.Unread233 = 'Y';
  KNHuman* human = Announce(r);
  ASSERT_NE(human, nullptr);
  EXPECT_EQ(std::string(human->Name), std::string(12, 'N'));
  EXPECT_EQ(std::string(human->GuildName), std::string(25, 'G'));
}

TEST_F(CreateHuman, BossHitPointsAreMultipliedAndCapped) {
  struct Case {
    // The low 12 bits are the item and the top 4 its variant: 0x3790 splits into 0x790 = 1936 and
    // 3. The factor depends on both.
    uint16_t word13;
    int32_t hp, maxHp;
    // An override of 0 means that none applies. The capped row would come to 30,000,000,000, far
    // beyond 32 bits, so the product must not be formed in an int32_t before the cap.
    int32_t expectedHp, expectedMax;
  };
  const Case cases[] = {
      {0x3790, 100, 150, 3000, 4500},                     // item 1936, variant 3: factor 30
      {0x0312, 100, 150, 200, 300},                       // item 786, variant 0: factor 2
      {0xF791, 2'000'000, 2'000'000, kHitPointCap, kHitPointCap},  // 15000 x 2,000,000
      {0x0313, 100, 150, 0, 0},                           // no boss item
  };
  // Raised before each use, so the cases run on ids 1501 to 1504 and each one creates a new
  // character instead of refreshing the last.
  uint16_t id = 1500;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word13);
    PacketCreateHuman r = Announcement(++id);
    r.EquipLook[13] = c.word13;
    r.Status.Hp = c.hp, r.Status.MaxHp = c.maxHp;
    KNHuman* boss = Announce(r);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->HpOverride, c.expectedHp);
    EXPECT_EQ(boss->HpMaxOverride, c.expectedMax);
    EXPECT_EQ(boss->HpMaxOverrideCopy, c.expectedMax);
  }
}

TEST_F(CreateHuman, FacingAndPlaceComeFromTheRecord) {
  const struct {
    uint8_t status12;
    float yaw;
  } facings[] = {{0x60, kPi}, {0x80, kPi / 2}, {0x75, kPi / 4}, {0x90, 3 * kPi / 4}, {0x10, 7 * kPi / 4}, {0x00, 0}};
  for (const auto& f : facings) {
    SCOPED_TRACE(f.status12);
    // The id stays the same, so the first row creates the character and the later rows refresh it;
    // the facing must come out right on both paths.
    PacketCreateHuman r = Announcement(1500);
    r.Status.KindByte = f.status12;
    KNHuman* human = Announce(r);
    ASSERT_NE(human, nullptr);
    EXPECT_FLOAT_EQ(human->angle, f.yaw);
    // Current and target angle are set together, so the character has no turn left to make after
    // it is placed.
    EXPECT_FLOAT_EQ(human->TurnTargetAngle, f.yaw);
  }
  EXPECT_FLOAT_EQ(FacingFromStatus(0x00, 44), kPi) << "class 44 always faces pi";

  PacketCreateHuman r = Announcement(501, 2104, 2105);
  // The lowest signed value is held at -127, which gives 127/256 of a cell; taken as it is, -128
  // would put x at exactly 2104.0, on the cell's edge.
  r.SubCellX = -128;
  // SubCellY moves the character along z: 64/256 is a quarter cell, so 2105.5 becomes 2105.75.
  r.SubCellY = 64;
  KNHuman* human = Announce(r);
  ASSERT_NE(human, nullptr);
  EXPECT_FLOAT_EQ(human->x, 2104.5f - 127.0f / 256.0f);
  EXPECT_FLOAT_EQ(human->z, 2105.75f);
}

TEST_F(CreateHuman, APlayerArrivingThroughAPortalShowsTheFlashThePortalAndTheBurst) {
  PacketCreateHuman r = Announcement(500);
  r.Arrival = 3;
  KNHuman* human = Announce(r);
  ASSERT_NE(human, nullptr);
  // The arrival effects checked below are those of a character with skin type 0, so the test stops
  // here if the id gave another one.
  ASSERT_EQ(human->skinType, 0);
  EXPECT_EQ(Effects<KNEffectStart>(), 1);
  EXPECT_EQ(Effects<KNSkillTownPortal>(), 1);
  EXPECT_EQ(Effects<KNEffectLevelUp>(), 1);
  EXPECT_EQ(human->Motion, 14);
  for (TreeNode* node = scene->EffectGroup->FirstChild; node != nullptr; node = node->NextSibling) {
    if (auto* flash = dynamic_cast<KNEffectStart*>(node)) {
      EXPECT_EQ(flash->kind, 0);
    }
    if (auto* portal = dynamic_cast<KNSkillTownPortal*>(node)) {
      EXPECT_EQ(portal->kind, 1);
    }
  }

  // Appearing (2): the flash alone; a concealed player shows nothing.
  PacketCreateHuman appearing = Announcement(501);
  appearing.Arrival = 2;
  ASSERT_NE(Announce(appearing), nullptr);
  // The total includes the flash of the first player: 1 + 1 = 2, while the portal count stays at
  // 1.
  EXPECT_EQ(Effects<KNEffectStart>(), 2);
  EXPECT_EQ(Effects<KNSkillTownPortal>(), 1);
  PacketCreateHuman quiet = Announcement(502);
  quiet.Arrival = 3;
  // This is the byte that also gives the facing; the value 1 conceals the character, and Arrival 3
  // then adds no portal.
  quiet.Status.KindByte = 1;
  KNHuman* concealed = Announce(quiet);
  ASSERT_NE(concealed, nullptr);
  EXPECT_EQ(concealed->Concealed, 1);
  EXPECT_EQ(Effects<KNSkillTownPortal>(), 1);
}

TEST_F(CreateHuman, AMonsterWithAPlainStatusGetsTheMarkedNameTag) {
  PacketCreateHuman r = Announcement(1500);
  r.Status.Value4 = 0;
  KNHuman* monster = Announce(r);
  ASSERT_NE(monster, nullptr);
  ASSERT_NE(monster->NameTag, nullptr);
  EXPECT_EQ(monster->NameColorFlag, 0) << "the tag marks the name, not a hostile character";
  EXPECT_EQ(monster->NameTag->background.color, 0x5500AA00u);
  EXPECT_EQ(monster->NameHue, 75) << "others show the plain hue";
}

// The marked name tag of a plain monster marks its name only: the monster is no hostile
// character, and a click strikes it as the attack lock does, one cell away and two with a
// sword of reach 3; a skill key casts on it under the pointer, a skill whose table row is
// all zero as the 168-byte record.
TEST_F(CreateHuman, AMonsterWithAPlainStatusIsStruckByTheClickTheLockAndASkillKey) {
  // Keeps a copy of the global skill table and puts it back in the destructor, so the table is
  // restored even when a failed assertion leaves the test early.
  struct KeptSkillTable {
    decltype(g_SkillData) saved = g_SkillData;
    ~KeptSkillTable() { g_SkillData = saved; }
  } kept;
  CharacterRecord& own = objects->OwnCharacter;
  own.Status.Hp = 100;
  own.Equipment[6].ItemIndex = 1;
  own.Equipment[6].Effects[0] = {27, 3};  // the sword reaches 3 cells
  constexpr int kSkill = 5;  // a class-0 skill with an empty table row
  g_SkillData[kSkill] = SkillDataEntry{};
  // One bit per skill: 1 << 5 sets the bit of skill 5 alone.
  own.LearnedSkills = 1u << kSkill;
  objects->SkillBar[0] = kSkill;
  objects->SelectedSkillBarSlot = 0;
  KNHuman& player = *scene->Player;
  player.Motion = 0;
  for (const int16_t cells : {1, 2}) {
    SCOPED_TRACE(cells);
    // Each distance gets its own id, 1501 and 1502, because the first monster is still in the
    // scene during the second round.
    PacketCreateHuman r = Announcement(static_cast<uint16_t>(1500 + cells), static_cast<int16_t>(2100 + cells), 2100);
    r.Status.Value4 = 0;
    KNHuman* monster = Announce(r);
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->NameTag->background.color, 0x5500AA00u);
    monster->Motion = 0;
    // No pointer moves in this test, so the hover mark and the scene's target slot are set by
    // hand.
    monster->CursorOver = 1;
    scene->Targets[0] = monster;
    socket.Queued.clear();
    // Five seconds pass before each of the three actions, so a delay left by the one before cannot
    // hold the next back.
    clock.Advance(5000);
    const float point[3] = {monster->x, 0, monster->z};
    scene->ClickAttack(0, point, timer.GetServerTime());
    const auto clicked = Sent(0x39D);
    ASSERT_EQ(clicked.size(), 1u) << "the click strikes";
    EXPECT_EQ(clicked[0].size(), 72u);
    EXPECT_EQ(ReadU16(clicked[0].data() + 60), monster->Id);
    clock.Advance(5000);
    // The lock works from the selected id and needs no click; both fields are cleared again
    // afterwards so that it does not strike during the skill test.
    scene->selectedTargetId = monster->Id, scene->attackLock = 1;
    scene->UpdateAutoAttackState(timer.GetServerTime());
    ASSERT_EQ(Sent(0x39D).size(), 1u) << "as the lock does";
    scene->attackLock = 0, scene->selectedTargetId = 0;
    clock.Advance(5000);
    EXPECT_EQ(scene->OnSkillSlotKey('1'), 1);
    const auto cast = Sent(0x367);
    ASSERT_EQ(cast.size(), 1u) << "the skill key casts";
    EXPECT_EQ(cast[0].size(), 168u);
    EXPECT_EQ(ReadI16(cast[0].data() + 56), kSkill);
    // Otherwise the next round would begin with this monster still under the pointer.
    scene->Targets[0] = nullptr;
  }
}

TEST_F(CreateHuman, ACharacterAboutToLeaveOnlyTakesItsBossHitPoints) {
  KNHuman* human = Announce(Announcement(1500));
  ASSERT_NE(human, nullptr);
  // A value of 0 is a pending leave and -1 is none, which makes 0 a real kind here and not an
  // empty field.
  human->LeaveKind = 0;
  // This record differs in place, boss item and name. Only the item has an effect: factor 2 turns
  // 100 hit points into 200, while name and x stay those of the first record.
  PacketCreateHuman r = Announcement(1500, 2120);
  r.EquipLook[13] = 0x0312;
  std::memcpy(r.Name, "Outro", 5);
  EXPECT_EQ(Send(Bytes(r)), 1);
  EXPECT_EQ(human->LeaveKind, -1) << "the pending leave is cancelled";
  EXPECT_EQ(human->HpOverride, 200);
  EXPECT_STREQ(human->Name, "Bruna");
  EXPECT_FLOAT_EQ(human->x, 2102.5f);
}

// A monster felled and told it leaves (kind 0 keeps a body in view) that the server
// announces again with life stands up whole; announced again at 0 it stays as it lies.
TEST_F(CreateHuman, AFelledCharacterAboutToLeaveAnnouncedWithLifeIsRevived) {
  for (const int32_t hp : {900, 0}) {
    SCOPED_TRACE(hp);
    PacketCreateHuman r = Announcement(1500);
    r.Status.Hp = r.Status.MaxHp = 900;
    KNHuman* human = Announce(r);
    ASSERT_NE(human, nullptr);
    // The hit points go to 0 before Die, so the character is in the state of a real death when the
    // leave record reaches it.
    human->Status.Hp = 0;
    human->Die();
    auto leave = Record(0x165, 16, 1500);  // kind 0
    human->OnPacketEvent(0, leave.data());
    ASSERT_EQ(human->LeaveKind, 0);
    r.Status.Hp = hp;
    EXPECT_EQ(Announce(r), human) << "the same character, refreshed or not";
    EXPECT_EQ(human->LeaveKind, -1);
    EXPECT_EQ(human->Status.Hp, hp);
    EXPECT_EQ(human->Dying, hp > 0 ? 0 : 1);
    EXPECT_EQ(CountWithId(1500), 1);
    // Both rounds use id 1500. Without the removal the second announcement would refresh this
    // character instead of creating a living one.
    human->BeginRemoval();
    objects->RemoveNode(human);
  }
}

TEST_F(CreateHuman, TheOwnCharacterKeepsItsAffectTimersAndSetsTheWalkTarget) {
  ASSERT_NE(scene->Player, nullptr);
  // A marker value: it survives only if the refresh leaves the own character's affect details
  // alone.
  scene->Player->AffectDetails[3][5] = 42;
  PacketCreateHuman r = Announcement(77, 2100, 2100);
  r.SubCellX = 9;
  KNHuman* own = Announce(r);
  EXPECT_EQ(own, scene->Player);
  EXPECT_EQ(CountWithId(77), 1);
  EXPECT_EQ(own->AffectDetails[3][5], 42);
  // The walk target moves to the announced cell as well, so no older target is left that would
  // lead the character away from it.
  EXPECT_EQ(scene->moveTargetX, 2100);
  EXPECT_EQ(scene->moveTargetY, 2100);
  EXPECT_EQ(scene->moveTargetFx, -1.0f);
  EXPECT_EQ(ReadI32(scene->actionPacket + 12), 2100);
  EXPECT_EQ(scene->moveSubTileX, 9);
}

TEST_F(CreateHuman, PartyRowsOfAMemberSeenAgainChangeTheirState) {
  SListBox* list = partyrows::MakePartyList(*scene);
  const struct {
    int32_t id, state, expectedState;
    uint32_t expectedColour;
  } rows[] = {{500, 4, 2, 0xFFAAAAFF}, {501, 3, 0, 0xFFFFFFFF}, {502, 1, 1, partyrows::kRowColour}};
  std::vector<SListBoxPartyItem*> items;
  // The rows must be in the list before the members are announced, since it is the announcement
  // that looks for a row with its id and changes it.
  for (const auto& row : rows) items.push_back(partyrows::AddPartyRow(*list, row.id, row.state));
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(rows[i].id);
    KNHuman* member = Announce(Announcement(static_cast<uint16_t>(rows[i].id)));
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(items[i]->state, rows[i].expectedState);
    EXPECT_EQ(items[i]->TextColor(), rows[i].expectedColour);
    // State 1 is the row that neither changes nor marks its character as a party member; states 4
    // and 3 become 2 and 0 and do.
    EXPECT_EQ(member->PartyMember, rows[i].state == 1 ? 0 : 1);
  }
}

}  // namespace
