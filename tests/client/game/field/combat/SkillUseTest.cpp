// Casting a skill: the record's type and size by the table's most targets (clamped to the
// record), the local copy handed over before the record goes out, the cool-down with its
// reductions, the attack interval's queue, the mana and gold refusals, the target kinds
// (cone, area, party, self, one target with the weapon-range pair and the piercing
// skills), the player-combat refusals, the client-only skills, the ground-object click
// and pick-up, and the two hands' weapon damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "DemoSkills.h"
#include "SkillFixture.h"
#include "game/core/data/ItemRules.h"
#include "game/core/data/StartupData.h"
#include "game/field/combat/SkillCast.h"
#include "game/field/combat/WeaponDamage.h"
#include "game/world/items/KNItem.h"
#include "game/world/terrain/KNGround.h"

namespace {

using skill_testing::CellHuman;
using skill_testing::SkillFixture;

// Casts skills through UseSkill, mostly by way of the fixture's Cast, and judges the result by the
// attack records queued on the recording connection, the copies the scene handed to itself, and
// the last chat line. The usual order is to write the skill's table row and learned bit, place the
// targets, move the clock past earlier casts, then cast and read the record. The skill table, the
// object manager and the list of queued packets are shared by all rows of a test, so the loops
// either clear the list or compare its size before and after. The last tests turn to ground
// objects and weapon damage.
class SkillUse : public SkillFixture {
protected:
  void SetUp() override {
    SkillFixture::SetUp();
    scene->AttackIntervalOverride = 500;
    // Known texts stand in for the string table, so the refusals can be compared as whole chat
    // lines.
    std::snprintf(g_StrDef[30], sizeof g_StrDef[30], "sem mana");
    std::snprintf(g_StrDef[155], sizeof g_StrDef[155], "sem ouro");
    std::snprintf(g_StrDef[1], sizeof g_StrDef[1], "sem espaco");
  }
};

TEST_F(SkillUse, TheRecordTypeAndSizeFollowTheMostTargetsClampedToTheRecord) {
  struct Row {
    int32_t maxTargets;
    uint16_t type;
    size_t size;
    size_t entries;  // target entries that travel
  } rows[] = {
      {1, PacketType::Attack2, 72, 1},  {2, PacketType::Attack3, 80, 1},  {5, PacketType::Attack1, 168, 1},
      {0, PacketType::Attack1, 168, 0}, {-3, PacketType::Attack1, 168, 0}, {40, PacketType::Attack1, 168, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.maxTargets);
    // Both lists are emptied, so the counts below belong to this row alone.
    recording->Queued.clear();
    Echoes().echoes.clear();
    Learn(3, 2, row.maxTargets);  // the player itself
    Step(2000);
    ASSERT_EQ(Cast(nullptr), 1);
    const auto sent = Attacks();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ReadU16(sent[0].data() + 4), row.type);
    EXPECT_EQ(sent[0].size(), row.size);
    EXPECT_EQ(TargetsOf(sent[0]).size(), row.entries);
    EXPECT_EQ(ReadI16(sent[0].data() + 56), 3);
    EXPECT_EQ(sent[0][46], 255) << "no motion";
    EXPECT_EQ(ReadI32(sent[0].data() + 52), -1);
    ASSERT_EQ(Echoes().echoes.size(), 1u);
    EXPECT_EQ(Echoes().echoes[0].sentBefore, 0u) << "the copy plays before the record goes out";
    // The copy is marked by a 1 in byte 47 and carries the scene's id at offset 6, where a record
    // that is sent has the object id.
    EXPECT_EQ(Echoes().echoes[0].bytes[47], 1);
    EXPECT_EQ(ReadU16(Echoes().echoes[0].bytes.data() + 6), static_cast<uint16_t>(scene->Id));
  }
  // The bounds are 0 and 13, the number of entries the long record has room for.
  EXPECT_EQ(ClampedMaxTargets(-1), 0);
  EXPECT_EQ(ClampedMaxTargets(14), 13);
}

TEST_F(SkillUse, CoolDownsWithTheRefineAndAffectReductionsAndTheToggleExceptions) {
  struct Row {
    int cooldown, refine, affect8, wait;
    bool accepted;
  } rows[] = {
      {3, 0, 0, 2500, false}, {3, 0, 0, 3001, true}, {3, 9, 0, 2001, true},  {3, 9, 0, 1500, false},
      {3, 9, 1, 1001, true},  {1, 9, 1, 999, false}, {2, 9, 1, 1001, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.cooldown << "s refine " << row.refine << " affect " << row.affect8
                                    << " after " << row.wait);
    Learn(3, 2, 1).Delay = row.cooldown;
    scene->equipSlot4Refine = row.refine;
    player->AffectFlag8 = static_cast<uint8_t>(row.affect8);
    // Ten seconds outlast the longest delay in the table, so no row inherits the cool-down of the
    // one before.
    Step(10000);
    ASSERT_EQ(Cast(nullptr), 1);
    const size_t before = Attacks().size();
    Step(row.wait);
    Cast(nullptr);
    EXPECT_EQ(Attacks().size() - before, row.accepted ? 1u : 0u);
  }
}

TEST_F(SkillUse, TheToggleSkillsIgnoreTheirCoolDownWhileTheirAffectHolds) {
  // Skills from 96 on belong to no class and use the learned bits from 24 up: 103 - 72 = 31. The
  // remainder by 24 would give bit 7, which belongs to another skill.
  objects->OwnCharacter.LearnedSkills |= 1u << 31;  // skill 103
  objects->SkillBar[0] = 103;
  g_SkillData[103] = SkillDataEntry{};
  g_SkillData[103].TargetKind = 2, g_SkillData[103].MaxTargets = 1, g_SkillData[103].Delay = 60;
  ASSERT_EQ(Cast(nullptr), 1);
  Step(1000);
  Cast(nullptr);
  EXPECT_EQ(Attacks().size(), 1u) << "cooling down";
  // The clock does not move between the refused cast and the next one, so the affect word is the
  // one thing that lets the second record out, 59 seconds before the delay ends.
  player->Affects.Words[4] = static_cast<uint16_t>(57 << 8 | 3);
  Cast(nullptr);
  EXPECT_EQ(Attacks().size(), 2u);
}

TEST_F(SkillUse, WithinTheAttackIntervalTheSlotIsQueuedForTheFrameStep) {
  Learn(3, 3, 5);
  // 100 ms of the 500 ms interval have passed, so the cast has to wait. It still answers 1, and
  // the waiting slot and its time are noted in the state array.
  scene->lastAttackTime = Now() - 100;
  objects->SelectedSkillBarSlot = 0;
  const float point[3] = {2101.5f, 0, 2100.5f};
  EXPECT_EQ(Cast(nullptr, point), 1);
  EXPECT_TRUE(Attacks().empty());
  EXPECT_EQ(scene->skillCastState[0], 2);
  EXPECT_EQ(scene->skillCastState[1], 0);
  EXPECT_EQ(scene->skillCastState[2], static_cast<int32_t>(Now()));
}

TEST_F(SkillUse, MissingManaAndGoldAreRefusedWithTheirChatLine) {
  // The fixture gives the player 1000 mana, so a cost of 3000 cannot be paid.
  Learn(3, 2, 1).ManaCost = 3000;
  EXPECT_EQ(Cast(nullptr), 0);
  EXPECT_TRUE(Attacks().empty());
  EXPECT_EQ(LastChatLine(), "[Zef]> sem mana");

  objects->SkillBar[0] = 85;
  g_SkillData[85] = SkillDataEntry{};
  g_SkillData[85].TargetKind = 2, g_SkillData[85].MaxTargets = 1;
  objects->OwnCharacter.LearnedSkills |= 1u << (85 % 24);
  objects->OwnCharacter.Class = 3;  // skill 85 is a class-3 skill
  // The price is the attribute times 100. 499 is one short and exactly 500 is enough. The second
  // cast comes at the same clock time, which shows that a refusal starts neither the cool-down nor
  // the attack interval.
  objects->OwnCharacter.Status.Attributes[2] = 5;  // 500 gold
  objects->OwnCharacter.Gold = 499;
  EXPECT_EQ(Cast(nullptr), 0);
  EXPECT_EQ(LastChatLine(), "[Zef]> sem ouro");
  objects->OwnCharacter.Gold = 500;
  EXPECT_EQ(Cast(nullptr), 1);
  EXPECT_EQ(Attacks().size(), 1u);
}

TEST_F(SkillUse, AConeTakesWhatStandsWithinSevenCellsAndThirtyDegrees) {
  Learn(4, 5, 13);
  // Turns a distance and an angle from the +z axis into a position, so the rows can be read
  // against an aim along +z.
  const auto at = [](float cells, float degrees) {
    const float a = degrees * 3.14159265f / 180;
    return std::pair{2100.5f + cells * std::sin(a), 2100.5f + cells * std::cos(a)};
  };
  const struct {
    float cells, degrees;
    int32_t id;
    bool taken;
  } rows[] = {{6, 20, 1001, true}, {8, 0, 1002, false}, {6, 40, 1003, false}, {3, -25, 1004, true}};
  for (const auto& row : rows) {
    const auto [x, z] = at(row.cells, row.degrees);
    Place(row.id, x, z);
  }
  const float point[3] = {2100.5f, 0, 2110.5f};  // straight along +z
  ASSERT_EQ(Cast(nullptr, point), 1);
  const auto sent = Attacks();
  ASSERT_EQ(sent.size(), 1u);
  std::vector<int> taken;
  for (const auto& [id, damage] : TargetsOf(sent[0])) {
    taken.push_back(id);
    EXPECT_EQ(damage, -1);
  }
  // The order of the entries is not part of the rule, so the ids are sorted before comparing.
  std::sort(taken.begin(), taken.end());
  EXPECT_EQ(taken, (std::vector<int>{1001, 1004}));
  EXPECT_EQ(ReadU16(sent[0].data() + 38), 2100);
  // The aim is ten cells away, but the record names the end of the cone: 2100.5 + 7 = 2107.5, cell
  // 2107.
  EXPECT_EQ(ReadU16(sent[0].data() + 40), 2107) << "seven cells along the aim";
}

TEST_F(SkillUse, AnAreaTakesTheClickedTargetFirstAndKindThreeAtMostEight) {
  Learn(4, 3, 13, 5);  // radius 1
  CellHuman* clicked = Monster(2103.5f, 2100.5f, 1100);
  // Nine bystanders stand within 0.57 cells of the centre, 1005 exactly on it. With the clicked
  // one that makes ten candidates for a skill that allows 13, so the cut to eight comes from kind
  // 3.
  for (int i = 0; i < 9; ++i) Place(1001 + i, 2103.5f + (i % 3 - 1) * 0.4f, 2100.5f + (i / 3 - 1) * 0.4f);
  Place(1050, 2106.5f, 2100.5f);  // out of the radius
  ASSERT_EQ(Cast(clicked), 1);
  const auto targets = TargetsOf(Attacks().at(0));
  ASSERT_EQ(targets.size(), 8u);
  EXPECT_EQ(targets[0].first, 1100);
  for (const auto& t : targets) EXPECT_NE(t.first, 1050);
  EXPECT_EQ(ReadU16(Attacks()[0].data() + 38), 2103) << "the centre's cell";
}

TEST_F(SkillUse, AFarAreaCentreWalksIntoRangeAndSendsNothing) {
  Learn(4, 4, 13, 3);
  KNGround ground;
  scene->Ground = &ground;
  // Ten cells away with a range of 3: the walk goes to 2110.5 - 3 = 2107.5, cell 2107. The cast
  // answers 0 and is not sent.
  const float point[3] = {2110.5f, 0, 2100.5f};
  EXPECT_EQ(Cast(nullptr, point), 0);
  scene->Ground = nullptr;
  EXPECT_TRUE(Attacks().empty());
  EXPECT_EQ(scene->moveTargetX, 2107) << "three cells short of the centre";
  EXPECT_EQ(scene->moveTargetY, 2100);
}

TEST_F(SkillUse, PartySkillsTakeTheNearestMembersInRangeAndOtherwiseThePlayer) {
  objects->OwnCharacter.LearnedSkills |= 1u << (29 % 24);
  objects->OwnCharacter.Class = 1;  // skill 29 is a class-1 skill
  objects->SkillBar[0] = 29;
  g_SkillData[29] = SkillDataEntry{};
  g_SkillData[29].TargetKind = 1, g_SkillData[29].MaxTargets = 2, g_SkillData[29].Range = 6;
  ASSERT_EQ(Cast(nullptr), 1);
  // Without a party list the skill falls back on the caster.
  EXPECT_EQ(TargetsOf(Attacks().at(0)), (std::vector<std::pair<int, int>>{{77, -1}}));

  auto* list = new SListBox(-2, 10, 4, 0, 0, 120, 80, 0, 4, 1, 0);
  scene->ControlContainer->AddControl(list);
  scene->partyList = list;
  const struct {
    int32_t id;
    float x;
  } members[] = {{10, 2105.5f}, {11, 2101.5f}, {12, 2103.5f}, {13, 2109.5f}};
  for (const auto& m : members) {
    // A member is set up twice, by the flag on the character and by the row in the party list that
    // carries its id.
    Place(m.id, m.x, 2100.5f)->PartyMember = 1;
    list->AddItem(new SListBoxPartyItem("membro", 0xFFFFFFFF, 0, 0, 114, 20, m.id, 0, 0, 10, 10));
  }
  Step(2000);
  ASSERT_EQ(Cast(nullptr), 1);
  EXPECT_EQ(TargetsOf(Attacks().at(1)), (std::vector<std::pair<int, int>>{{11, -1}, {12, -1}}));
}

TEST_F(SkillUse, AWeaponRangeSkillSendsTheMinusTwoThenMinusOnePairThroughTheSendGate) {
  // A range of -1 means the reach of the weapon. The bonus bit is added after Learn and survives
  // the second Learn below, which only sets bits.
  Learn(5, 0, 2, -1);
  objects->OwnCharacter.LearnedSkills |= 1u << kSkillRangeBonusBit;  // reach 1 without a weapon
  // The cursor is set to a known value, so the roll index in the record can be checked.
  g_ChanceCursor = 9;
  CellHuman* m = Monster(2101.5f, 2100.5f);
  // An attack record went out just now: the repeat rule holds plain ones back.
  g_LastSentType = PacketType::Attack2;
  g_LastSendTick = g_ClientTick;
  ASSERT_EQ(Cast(m), 1);
  const auto sent = Attacks();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(ReadU16(sent[0].data() + 4), PacketType::Attack3);
  // One monster fills both entries, first with -2 and then with -1, so two allowed targets do not
  // mean two victims here.
  EXPECT_EQ(TargetsOf(sent[0]), (std::vector<std::pair<int, int>>{{1001, -2}, {1001, -1}}));
  EXPECT_EQ(ReadU16(sent[0].data() + 44), 9) << "the roll index";

  // With one entry only the -2 travels.
  Learn(5, 0, 1, -1);
  Step(5000);
  ASSERT_EQ(Cast(m), 1);
  EXPECT_EQ(TargetsOf(Attacks().at(1)), (std::vector<std::pair<int, int>>{{1001, -2}}));
}

TEST_F(SkillUse, APiercingSkillAlsoStrikesWhatStandsOneCellBeyond) {
  // Five targets are allowed and the range is 4, so neither limit keeps 1003 out; the reach of one
  // cell past the target does.
  Learn(2, 0, 5, 4);
  CellHuman* m = Monster(2102.5f, 2100.5f);
  Place(1002, 2103.5f, 2100.5f);
  Place(1003, 2104.5f, 2100.5f);  // two cells beyond
  ASSERT_EQ(Cast(m), 1);
  EXPECT_EQ(TargetsOf(Attacks().at(0)), (std::vector<std::pair<int, int>>{{1001, -1}, {1002, -1}}));
}

// The knight's bar skills as the made folder stores them, read as the client reads them:
// each names the monster it is cast on. A skill without a row of its own allows no
// targets, so its record leaves with no one in it.
TEST_F(SkillUse, TheMadeFoldersKnightSkillsNameTheMonsterTheyAreCastOn) {
  // The table goes through the real loader and replaces the whole global one; the fixture puts the
  // saved table back afterwards. Learn must not be used here, since it would overwrite the loaded
  // row.
  const std::vector<uint8_t> table = tables::WriteSkillData(scenefiles::DemoKnightSkills());
  folder.Write("SkillData.bin", std::string(table.begin(), table.end()));
  ASSERT_TRUE(LoadSkillData());
  objects->OwnCharacter.Class = 1;
  objects->OwnCharacter.LearnedSkills |= 1u << kSkillRangeBonusBit;  // reach 1 without a weapon
  CellHuman* m = Monster(2101.5f, 2100.5f);
  const struct {
    int skill;
    std::vector<std::pair<int, int>> targets;
  } cases[] = {
      {scenefiles::kDemoFrostStrike, {{1001, -1}}},
      {scenefiles::kDemoThrust, {{1001, -1}}},
      {25, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skill);
    objects->OwnCharacter.LearnedSkills |= 1u << (c.skill % 24);
    objects->SkillBar[0] = static_cast<uint8_t>(c.skill);
    recording->Queued.clear();
    Step(5000);
    // Even skill 25, which names nobody, answers 1 and sends its record.
    ASSERT_EQ(Cast(m), 1);
    const auto sent = Attacks();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ReadI16(sent[0].data() + 56), c.skill);
    EXPECT_EQ(TargetsOf(sent[0]), c.targets);
  }
}

TEST_F(SkillUse, TheSingleTargetRefusals) {
  // The p columns describe the own player and the t columns the target. The first row has nothing
  // in its way; the others change what is needed for their own rule.
  struct Row {
    const char* name;
    int32_t id;
    int pCombat, tCombat, pNoAttack, tNoAttack;
    uint16_t guild;
    int8_t pSide, tSide;
    uint8_t hostile, party;
    int pk, eventArea;
    bool sent;
  } rows[] = {
      {"monster", 1001, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, true},
      {"target on a combat cell, player off", 1001, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, false},
      {"player on a no-attack cell", 1001, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, false},
      {"target on a no-attack cell", 1001, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, false},
      {"player outside combat cells", 5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, false},
      {"own guild", 1001, 1, 1, 0, 0, 7, 0, 0, 0, 0, 0, 0, false},
      {"allied guild", 1001, 1, 1, 0, 0, 8, 0, 0, 0, 0, 0, 0, false},
      {"hostile of another guild, no war", 1001, 1, 1, 0, 0, 9, 0, 0, 1, 0, 0, 0, false},
      {"hostile without guild", 1001, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, false},
      {"player without kingdom, attacks off", 5, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, false},
      {"player, attacks on", 5, 1, 1, 0, 0, 0, 1, 2, 0, 0, 1, 0, true},
      {"kingdom 3 in the event area", 1001, 1, 1, 0, 0, 0, 3, 2, 0, 0, 0, 1, false},
      {"side guard of the own kingdom", 1001, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, false},
  };
  objects->OwnCharacter.GuildId = 7;
  objects->allyGuildId = 8;
  int32_t id = 2000;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Range 5 against a target one cell away, so distance is not what refuses a row.
    Learn(5, 0, 1, 5);
    Step(5000);
    player->combat = row.pCombat, player->noAttack = row.pNoAttack, player->Side = row.pSide;
    // A monster row gets a fresh id from 2001 on; the rows with id 5 keep it, because the low id
    // is what makes the target a player.
    CellHuman* t = Monster(2101.5f, 2100.5f, row.id == 5 ? 5 : ++id);
    t->combat = row.tCombat, t->noAttack = row.tNoAttack, t->GuildId = row.guild, t->Side = row.tSide;
    t->NameColorFlag = row.hostile, t->PartyMember = row.party;
    // The case is picked by its name, so renaming that row must change this string too, or the
    // kind byte is no longer set.
    if (std::string(row.name) == "side guard of the own kingdom") t->Status.KindByte = 15;
    g_PkMode = row.pk, g_EventAreaState = row.eventArea;
    const size_t before = Attacks().size();
    Cast(t);
    EXPECT_EQ(Attacks().size() - before, row.sent ? 1u : 0u);
    // Takes the target out of play before the next row places its own; id 5 in particular is used
    // again.
    t->Id = -1, t->Removed = 1;
  }
}

TEST_F(SkillUse, TheEntryChecksRefuseSilently) {
  // The skill is cast on the player itself, so a refusal below cannot come from a missing or
  // distant target.
  Learn(3, 2, 1);
  const struct {
    const char* name;
    void (*set)(KNFieldScene&, CellHuman&, ObjectManager&);
  } rows[] = {
      {"destination list shown", [](KNFieldScene& s, CellHuman&, ObjectManager&) { s.builtInPortalListShown = 1; }},
      {"concealed", [](KNFieldScene&, CellHuman& p, ObjectManager&) { p.Concealed = 1; }},
      {"attack barred", [](KNFieldScene&, CellHuman& p, ObjectManager&) { p.CannotAttack = 1; }},
      {"skill lock", [](KNFieldScene&, CellHuman& p, ObjectManager&) { p.SkillLock = 1; }},
      {"walking", [](KNFieldScene&, CellHuman& p, ObjectManager&) { p.Motion = 2; }},
      {"not learned", [](KNFieldScene&, CellHuman&, ObjectManager& o) { o.OwnCharacter.LearnedSkills = 0; }},
      {"not castable", [](KNFieldScene&, CellHuman&, ObjectManager&) { g_SkillData[3].Passive = 1; }},
      {"the arena square", [](KNFieldScene&, CellHuman& p, ObjectManager&) { p.x = 2366.5f, p.z = 3930.5f; }},
      {"empty slot", [](KNFieldScene&, CellHuman&, ObjectManager& o) { o.SkillBar[0] = 255; }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Half of the reset between rows: Learn restores the learned bit, the table row and the slot
    // byte. The scene and player fields are put back at the end of the loop, and a new row that
    // changes another field needs its own reset there.
    Learn(3, 2, 1);
    Step(5000);
    row.set(*scene, *player, *objects);
    EXPECT_EQ(Cast(nullptr), 0);
    EXPECT_TRUE(Attacks().empty());
    scene->builtInPortalListShown = 0;
    player->Concealed = player->CannotAttack = 0, player->SkillLock = 0, player->Motion = 0;
    player->x = player->z = 2100.5f;
  }
}

TEST_F(SkillUse, ClientOnlySkillsSendNothing) {
  objects->OwnCharacter.LearnedSkills |= 1u << (84 % 24);
  objects->OwnCharacter.Class = 3;
  for (const int skill : {83, 84}) {
    objects->OwnCharacter.LearnedSkills |= 1u << (skill % 24);
    objects->SkillBar[0] = static_cast<uint8_t>(skill);
    // Neither skill sends, but their answers differ: 84 reports success and 83 does not.
    EXPECT_EQ(Cast(nullptr), skill == 84 ? 1 : 0) << skill;
  }
  objects->OwnCharacter.Class = 0;
  // Bit 25, counted from 72 as for the other skills that belong to no class.
  objects->OwnCharacter.LearnedSkills |= 1u << (97 - 72);
  objects->SkillBar[0] = 97;
  g_SkillData[97] = SkillDataEntry{};
  g_SkillData[97].TargetKind = 3, g_SkillData[97].MaxTargets = 5, g_SkillData[97].Range = 10;
  // Six cells away with a range of 10, so the distance does not explain the refusal.
  const float point[3] = {2106.5f, 0, 2100.5f};
  EXPECT_EQ(Cast(nullptr, point), 0) << "no cannon under the player";
  // Looks at the whole queue and not just at attack records, so a packet of another type would
  // show up as well.
  EXPECT_TRUE(recording->Queued.empty());
}

TEST_F(SkillUse, TheGroundObjectClickSendsItsRecordOnceASecond) {
  auto* object = new KNItem;
  object->Id = 3210;
  object->areaCulled = 0;
  object->itemData.ItemIndex = 900;
  Item(900, 1, 1);
  Ability(900, 34, 5);
  scene->ObjectGroup->AddChild(object);
  scene->CursorObject = object;
  EXPECT_EQ(scene->ClickGroundObject(Now()), 1);
  const auto sent = Sent(0x374);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 20u);
  EXPECT_EQ(ReadU16(sent[0].data() + 6), 77);
  EXPECT_EQ(ReadI32(sent[0].data() + 12), 3210);
  EXPECT_EQ(ReadU16(sent[0].data() + 16), 1);
  // 999 ms after the first click is refused and 1000 ms is accepted, so the limit includes the
  // full second. The refused click does not restart the wait.
  Step(999);
  EXPECT_EQ(scene->ClickGroundObject(Now()), 0);
  Step(1);
  EXPECT_EQ(scene->ClickGroundObject(Now()), 1);
  EXPECT_EQ(Sent(0x374).size(), 2u);
  objects->SkillBar[0] = 31;
  // Five seconds rule out the one-second limit, which leaves the slot byte as the reason.
  Step(5000);
  EXPECT_EQ(scene->ClickGroundObject(Now()), 0) << "slot byte 31 clicks nothing";
  scene->CursorObject = nullptr;
}

TEST_F(SkillUse, APickUpWithoutRoomIsRefusedUnlessItIsGold) {
  auto* object = new KNItem;
  object->Id = 3211;
  object->itemData.ItemIndex = 901;
  Item(901, 1, 1);
  scene->ObjectGroup->AddChild(object);
  // No inventory page: no room.
  EXPECT_EQ(scene->TryPickUpItem(object), 0);
  EXPECT_EQ(LastChatLine(), "[Zef]> sem espaco");
  // The same item turns into gold by its ability alone; the inventory still has no page, so gold
  // does not ask for room.
  Ability(901, 38, 2);  // gold
  EXPECT_EQ(scene->TryPickUpItem(object), 1);
  // The scene remembers the item by its id.
  EXPECT_EQ(scene->pendingPickUpItem, 3211);
}

TEST_F(SkillUse, TheTwoHandsWeaponDamage) {
  struct Hand {
    int16_t damage, kind, refine;
    uint32_t mask;
  };
  struct Row {
    Hand left, right;
    int base;   // with the damages as given (no refine)
    int bonus;  // refine bonuses added
  } rows[] = {
      {{90, 1, 0, 64}, {30, 1, 0, 128}, 100, 0},   // 90 + 30 / 3
      {{30, 1, 0, 64}, {90, 1, 0, 128}, 100, 0},   // the stronger hand counts whole
      {{90, 47, 0, 64}, {60, 45, 0, 128}, 90, 0},  // kind 47 with 45: the right counts nothing
      {{90, 1, 9, 64}, {30, 1, 0, 128}, -1, 40},   // the left refined to 9
      {{90, 1, 9, 64}, {30, 1, 9, 192}, -1, 80},   // both
      {{90, 44, 9, 64}, {30, 1, 9, 192}, -1, 0},   // a left of kind 44 takes no bonus and stops the right's
      {{90, 1, 9, 32}, {0, 0, 0, 0}, -1, 0},       // not a hand weapon
      {{90, 1, 8, 64}, {0, 0, 0, 0}, -1, 0},       // refined to 8 only
  };
  // Each hand takes a new item number, so a row never reads the table entries written for an
  // earlier one.
  int index = 950;
  for (const Row& row : rows) {
    CharacterRecord record;
    // Equipment slots 6 and 7 are the left and the right hand, filled in that order.
    int slot = 6;
    for (const Hand& hand : {row.left, row.right}) {
      const int item = index++;
      Item(item, 1, 1).PositionMask = hand.mask;
      Ability(item, 2, hand.damage);
      Ability(item, 21, hand.kind);
      record.Equipment[slot].ItemIndex = static_cast<int16_t>(item);
      record.Equipment[slot].Effects[0] = {43, static_cast<uint8_t>(hand.refine)};
      ++slot;
    }
    // A refined weapon strikes harder by itself; the sum rule is shown on plain ones.
    const int l = GetItemAbility(&record.Equipment[6], 2), r = GetItemAbility(&record.Equipment[7], 2);
    // The refine already raises the ability values read here, so the same sum is built from them
    // and the flat bonus stays visible as the difference.
    const int base = row.base >= 0 ? row.base : std::max(l, r) + std::min(l, r) / 3;
    EXPECT_EQ(GetCombinedWeaponDamage(record), base + row.bonus) << row.left.damage << "/" << row.right.damage;
  }
}

}  // namespace
