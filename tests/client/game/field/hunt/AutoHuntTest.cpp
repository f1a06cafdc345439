// The automatic hunt: the mount capacity table and the supplies due (64-bit thresholds),
// the buff renewal times on a scripted clock, the step as a table of scene states (mode,
// lock, pause, countdown, death, mode 3, storm spot, town cell), mode 1's two passes and
// its target kept by id, the return to the anchor, mode 2's skill cast with its refusals,
// the touch HUD's target filter, and the hunt panel's buttons.
#include <gtest/gtest.h>

#include <climits>

#include "../combat/SkillFixture.h"
#include "Found.h"
#include "game/characters/movement/PacketMove.h"
#include "game/field/combat/CombatTune.h"
#include "game/field/combat/SkillCast.h"
#include "game/field/hunt/AutoHuntRules.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SText.h"

namespace {

using skill_testing::CellHuman;
using skill_testing::SkillFixture;

// A mask made from the bit's number, to be set in LearnedSkills.
constexpr uint32_t kSkillRangeBit = 1u << kSkillRangeBonusBit;

// 0 and -1 are different answers: 0 comes back for mounts such as 3980 and 3988, -1 for numbers
// that have no entry. 2390 and 3989 lie just above the last numbers that have one, and zero and a
// negative number must not index anything.
TEST(AutoHuntRules, TheMountCapacityTable) {
  const struct {
    int item, capacity;
  } cases[] = {{2360, 7000}, {2361, 8000}, {2363, 7500}, {2377, 15000}, {2378, 12000}, {2379, 23000},
               {2380, 25000}, {2388, 25000}, {2381, 15000}, {2387, 15000}, {2389, 10000}, {2386, 20000},
               {1, 7000},     {3980, 0},     {3981, 0},     {3985, 0},     {3988, 0},     {2390, -1},
               {3989, -1},    {0, -1},       {-5, -1}};
  for (const auto& c : cases) EXPECT_EQ(HuntMountCapacity(c.item), c.capacity) << c.item;
}

// The hunt tests start in mode 1 with anchor mode 2, which searches only where the player stands.
// A test that wants walking sets anchor mode 0 or 1 itself. The modes, percents and tuning are
// globals, so TearDown puts them back.
class AutoHunt : public SkillFixture {
protected:
  void SetUp() override {
    SkillFixture::SetUp();
    // An interval of 500 ms is shorter than the 1000 ms between two Hunt calls, so the attack
    // interval does not hold back the next step.
    scene->AttackIntervalOverride = 500;
    objects->OwnCharacter.LearnedSkills |= kSkillRangeBit;  // reach 1 without a weapon
    objects->OwnCharacter.Status.MaxHp = 100, objects->OwnCharacter.Status.MaxMp = 1000;
    g_AutoHuntMode = 1;
    scene->huntAnchorMode = 2;
    savedTune = g_CombatTune;
  }
  void TearDown() override {
    g_AutoHuntMode = 0;
    // 30 is the value the panel test counts from: its first press must give 40.
    g_MacroPercentA = g_MacroPercentB = 30;
    g_CombatTune = savedTune;
    SkillFixture::TearDown();
  }
  // One hunt step at the next time stamp not divisible by 3 (no supply check).
  void Hunt() {
    // From 3000 the step runs at 3001 and leaves the clock at 4001; the next runs at 4001
    // unchanged, and 5001 becomes 5002. Two steps are thus 1000 or 1001 ms apart.
    Step(Now() % 3 == 0 ? 1 : 0);
    scene->StepAutoHunt(Now());
    // The clock moves on after the step, so a test reads the time of the step it just made as
    // Now() - 1000.
    Step(1000);
  }
  CombatTune savedTune;
};

// The two percents are the mount food's and the potions', in that order; the last argument
// switches the MP potion off. A supply is due strictly below its percent, and the result lists HP
// before MP.
TEST_F(AutoHunt, SuppliesAreDueBelowTheirPercentInSixtyFourBits) {
  CharacterRecord r;
  r.Status.MaxHp = 100, r.Status.Hp = 89, r.Status.MaxMp = 100, r.Status.Mp = 100;
  using S = HuntSupply;
  EXPECT_EQ(DueHuntSupplies(r, 30, 90, false), std::vector<S>{S::HpPotion});
  r.Status.Hp = 90;
  EXPECT_TRUE(DueHuntSupplies(r, 30, 90, false).empty()) << "90 of 100 is not below 90 %";
  r.Status.Hp = 0, r.Status.Mp = 0;
  EXPECT_TRUE(DueHuntSupplies(r, 30, 0, false).empty()) << "percent 0 never uses a potion";
  EXPECT_EQ(DueHuntSupplies(r, 30, 10, false), (std::vector<S>{S::HpPotion, S::MpPotion}));
  EXPECT_EQ(DueHuntSupplies(r, 30, 10, true), std::vector<S>{S::HpPotion}) << "sub-mode 3 drinks no MP";
  // A maximum near 2^31: x 90 overflows 32 bits.
  r.Status.MaxHp = INT32_MAX, r.Status.Hp = INT32_MAX - 1, r.Status.MaxMp = 0;
  EXPECT_TRUE(DueHuntSupplies(r, 30, 90, false).empty());
  // 1000000000 is about 47 % of the maximum, well below 90 %.
  r.Status.Hp = 1000000000;
  EXPECT_EQ(DueHuntSupplies(r, 30, 90, false), std::vector<S>{S::HpPotion});

  // Mount 2378 (capacity 12000): food 3599 is below 30 %, 3600 is not; state 3 wants food.
  r = CharacterRecord{};
  r.Equipment[14].ItemIndex = 2378;
  // The food value is split over the two bytes of the first effect, low byte first: 3599 is stored
  // as 15 and 14, since 14 x 256 + 15 = 3599. The state sits in the third effect.
  const auto food = [&](int value, int state) {
    r.Equipment[14].Effects[0] = {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
    r.Equipment[14].Effects[2].Code = static_cast<uint8_t>(state);
    return DueHuntSupplies(r, 30, 0, false);
  };
  EXPECT_EQ(food(3599, 0), std::vector<S>{S::MountFood});
  EXPECT_TRUE(food(3600, 0).empty());
  EXPECT_TRUE(food(0, 0).empty()) << "an empty mount is not fed by the percent";
  // 5000 of 12000 is about 42 %, above the 30 % limit, so it is the state 3 that asks for food
  // here.
  EXPECT_EQ(food(5000, 3), std::vector<S>{S::MountFood});
  EXPECT_TRUE(food(5000, 6).empty());
  // Mount 3981 is never fed, whatever its food and state.
  r.Equipment[14].ItemIndex = 3981;
  Item(3981, 0, 0);
  Ability(3981, 80, 5);
  Ability(3981, 82, 2);
  // The record still holds food 5000 and state 6 from the last call, and the food percent is
  // raised to 90. The capacity table gives this mount 0, which leaves no threshold to fall below.
  EXPECT_TRUE(DueHuntSupplies(r, 90, 0, false).empty());
}

TEST_F(AutoHunt, BuffRenewalTimesFromThePointValues) {
  CharacterStatus s;
  // Three different values show which attribute a skill uses. With Word44 at 7 the results fit
  // attribute x 7 x 100 ms: 10 gives 7000, 20 gives 14000 and 30 gives 21000.
  s.Attributes[1] = 10, s.Attributes[2] = 20, s.Attributes[3] = 30;
  SkillDataEntry row;
  row.Word44 = 7;
  const struct {
    int skill;
    int64_t ms;
  } cases[] = {{3, 7000}, {77, 7000}, {9, 14000}, {87, 14000}, {41, 21000}, {71, 21000}, {75, 0}, {81, 0}, {92, 0}};
  for (const auto& c : cases) EXPECT_EQ(BuffRenewalMs(c.skill, s, row), c.ms) << c.skill;
  EXPECT_TRUE(IsHuntBuffSkill(75));
  EXPECT_FALSE(IsHuntBuffSkill(74)) << "74 has a renewal time but is no buff the hunt keeps";
}

TEST_F(AutoHunt, ABuffOfTheShownBarHalfIsRenewedWhenItsTimeHasPassed) {
  // Mode 3 keeps up the buffs but never attacks, so each attack record counted here is a buff
  // cast.
  g_AutoHuntMode = 3;
  SkillDataEntry& row = Learn(3, 2, 1, 5, 0);  // a self buff of the first tree
  row.Word44 = 2;
  objects->OwnCharacter.Status.Attributes[1] = 10;  // renewal 2000 ms
  // 255 marks an empty slot. With the skill in slot 4, the step has to search on past the first
  // slot and select the one it found.
  objects->SkillBar[0] = 255, objects->SkillBar[4] = 3;
  Hunt();
  ASSERT_EQ(Attacks().size(), 1u) << "never cast: due at once";
  EXPECT_EQ(ReadI16(Attacks()[0].data() + 56), 3);
  EXPECT_EQ(objects->SelectedSkillBarSlot, 4);
  Hunt();  // 1000 ms later: not yet due
  EXPECT_EQ(Attacks().size(), 1u);
  // Whichever of these two steps is the first past the 2000 ms casts; the count of 2 shows that
  // the other did not.
  Hunt();
  Hunt();
  EXPECT_EQ(Attacks().size(), 2u) << "due again after 2000 ms";
  // The other half of the bar is not looked at; an odd half value counts as the first.
  scene->miscState2[2] = 1;
  // Ten seconds are far more than the renewal time, so only the choice of the other half can
  // explain that nothing is cast.
  Step(10000), Hunt();
  EXPECT_EQ(Attacks().size(), 2u);
  // 7 names neither half. The step falls back to the first one, casts the buff that is due there
  // and writes the 0 back.
  scene->miscState2[2] = 7;
  Hunt();
  EXPECT_EQ(Attacks().size(), 3u);
  EXPECT_EQ(scene->miscState2[2], 0);
  // A buff without renewal time of its own waits for its cool-down (5 s here).
  SkillDataEntry& other = Learn(75 % 24, 2, 1, 5, 0);
  other.Delay = 5;
  objects->SkillBar[4] = 255;
  EXPECT_EQ(BuffRenewalMs(75, objects->OwnCharacter.Status, other), 0);
}

// An affect belongs to the skill whose icon it shows; the hunt leaves a buff alone while
// its affect has more than 3 time units left. Skills 64..70 count as 71.
TEST(AutoHuntRules, AnAffectBelongsToTheSkillWhoseIconItShows) {
  // Two affects can lead to one skill, as 25 and 60 both do to 53, and an affect that belongs to
  // none answers -1.
  const struct {
    int affect, skill;
  } cases[] = {{14, 3}, {17, 5}, {13, 11}, {2, 41}, {9, 44}, {16, 71}, {25, 53}, {60, 53},
               {36, 92}, {57, 103}, {0, -1}, {50, -1}, {121, -1}, {122, -1}, {255, -1}};
  for (const auto& c : cases) EXPECT_EQ(AffectSkill(c.affect), c.skill) << c.affect;
}

TEST_F(AutoHunt, ABuffWhoseAffectStillRunsIsSkipped) {
  // The rows vary one thing at a time. For skill 3 and its affect 14, value 4 still blocks and 3
  // does not; affect 17 belongs to skill 5, so even 9 units of it do not block skill 3. Skill 66
  // is held back by affect 16 because it counts as 71.
  const struct {
    int skill, affect, value;
    bool cast;
  } cases[] = {{3, 14, 4, false}, {3, 14, 3, true},  {3, 17, 9, true},    {3, 0, 0, true},
               {66, 16, 4, false}, {71, 16, 200, false}, {53, 60, 5, false}, {53, 25, 1, true}};
  g_AutoHuntMode = 3;
  for (const auto& c : cases) {
    recording->Queued.clear();
    // The class has to match the skill's block of 24: skill 3 needs class 0, and 53, 66 and 71
    // need class 2.
    objects->OwnCharacter.Class = c.skill / 24;
    Learn(c.skill, 2, 1, 5, 0);
    std::fill(std::begin(player->Affects.Words), std::end(player->Affects.Words), uint16_t{0});
    // A word holds the affect in its high byte and the time left in its low byte, so 14 with 4
    // units is 14 x 256 + 4 = 3588. It goes into word 5 so that the search must look beyond the
    // first.
    player->Affects.Words[5] = static_cast<uint16_t>(c.affect << 8 | c.value);
    // A minute lies between the rows, so the cast of an earlier row does not hold back the next
    // one.
    Step(60000), Hunt();
    EXPECT_EQ(Attacks().size(), c.cast ? 1u : 0u) << "skill " << c.skill << " affect " << c.affect << " value " << c.value;
  }
}

struct StateCase {
  const char* name;
  // A plain function pointer: the lambdas capture nothing and get what they change as arguments.
  void (*arrange)(KNFieldScene&, ObjectManager&, CellHuman&);
  bool attacks;
};

// The first row changes nothing and must attack. It shows that the scene is ready to fight, so
// each later row can be put down to the one state it sets.
TEST_F(AutoHunt, TheStepAsATableOfSceneStates) {
  const StateCase cases[] = {
      {"mode 1 attacks the monster beside the player", [](KNFieldScene&, ObjectManager&, CellHuman&) {}, true},
      {"mode 0", [](KNFieldScene&, ObjectManager&, CellHuman&) { g_AutoHuntMode = 0; }, false},
      {"mode 3 never attacks", [](KNFieldScene&, ObjectManager&, CellHuman&) { g_AutoHuntMode = 3; }, false},
      {"the click lock", [](KNFieldScene&, ObjectManager&, CellHuman& p) { p.Concealed = 1; }, false},
      {"a dead player", [](KNFieldScene&, ObjectManager& o, CellHuman&) { o.OwnCharacter.Status.Hp = 0; }, false},
      {"a respawn countdown", [](KNFieldScene& s, ObjectManager&, CellHuman&) { s.actionStamp3 = 5; }, false},
      {"walking", [](KNFieldScene&, ObjectManager&, CellHuman& p) { p.Motion = 2; }, false},
      {"a town cell", [](KNFieldScene&, ObjectManager&, CellHuman& p) { p.noAttack = 1; }, false},
      {"the storm spot",
       [](KNFieldScene& s, ObjectManager&, CellHuman& p) {
         p.x = 2365.5f, p.z = 3930.5f;
         s.Player->CellX = 2365, s.Player->CellZ = 3930;
       },
       false},
  };
  for (const StateCase& c : cases) {
    g_AutoHuntMode = 1;
    CellHuman* monster = Monster(player->x + 1, player->z, 1500);
    c.arrange(*scene, *objects, *player);
    // The attack records pile up over the rows, so each row compares with the count before its own
    // step.
    const size_t before = Attacks().size();
    Hunt();
    EXPECT_EQ(Attacks().size() > before, c.attacks) << c.name;
    EXPECT_EQ(scene->HuntTargetId, c.attacks ? 1500 : 0) << c.name;
    // Back to the plain scene.
    objects->RemoveNode(monster);
    objects->PurgeRemovedNodes();
    // autoHuntState[4] holds the pause a countdown starts; left set, it would silence the rows
    // after it.
    scene->HuntTargetId = 0, scene->actionStamp3 = 0, scene->autoHuntState[4] = 0;
    player->Concealed = 0, player->Motion = 0, player->noAttack = 0;
    player->x = player->z = 2100.5f, player->CellX = player->CellZ = 2100;
    objects->OwnCharacter.Status.Hp = 100;
  }
}

TEST_F(AutoHunt, ACountdownPausesTheHuntForTwoSeconds) {
  Monster(player->x + 1, player->z, 1500);
  scene->actionStamp4 = 1;
  Hunt();
  ASSERT_NE(scene->autoHuntState[4], 0);
  // The countdown is taken away at once, so the steps below are held back by the pause it started
  // and not by the countdown itself.
  scene->actionStamp4 = 0;
  Hunt();  // 1000 ms into the pause
  Hunt();  // 2000 ms: still paused, cleared once past
  EXPECT_TRUE(Attacks().empty());
  // One step may go into clearing the pause, so the attack is looked for after a second one.
  Hunt();
  Hunt();
  EXPECT_FALSE(Attacks().empty()) << "the hunt goes on once the pause is over";
}

// Both monsters stand one cell away, so distance does not decide. The search takes 1500, and 1501
// gets its turn only when 1500 has left the scene.
TEST_F(AutoHunt, TheTargetIsKeptByIdAndDroppedWhenItIsGone) {
  Monster(player->x, player->z + 1, 1501);
  CellHuman* m = Monster(player->x + 1, player->z, 1500);  // first in the list
  Hunt();
  ASSERT_EQ(scene->HuntTargetId, 1500);
  Hunt();
  EXPECT_EQ(Attacks().size(), 2u);
  EXPECT_EQ(ReadU16(Attacks()[1].data() + 60), 1500) << "the kept target, not the first found";
  objects->RemoveNode(m);
  // The hunt remembers an id, not a pointer, so a purged monster is simply no longer found when
  // the next step looks for it.
  objects->PurgeRemovedNodes();
  Hunt();
  EXPECT_EQ(scene->HuntTargetId, 1501) << "a target out of view is dropped and the next one found";
}

TEST_F(AutoHunt, TheSecondPassWalksToAMonsterWithinEightCellsUnlessTheHuntStays) {
  // Five cells are beyond the reach of 1 but within the eight cells of the second pass.
  CellHuman* far = Monster(player->x + 5, player->z, 1500);
  Hunt();
  EXPECT_EQ(scene->HuntTargetId, 0) << "anchor mode 2 searches once, where it stands";
  EXPECT_EQ(player->Motion, 0);
  scene->huntAnchorMode = 0;
  Hunt();
  EXPECT_EQ(scene->HuntTargetId, 0) << "a walk started: the step ends without a target";
  // A walk can show as a destination, a route or a motion, so any of them counts. 2104 is the cell
  // beside the monster at 2105.
  EXPECT_TRUE(player->DestCellX == 2104 || player->RouteActive != 0 || player->Motion == 2 || player->Motion == 3)
      << "the player walks toward the monster";
  far->x += 5;  // nine cells: out of the second pass's reach
  // The marks of the first walk are wiped. -1 is no cell, so finding it unchanged proves that no
  // new walk began.
  player->Motion = 0, player->RouteActive = 0, player->DestCellX = -1;
  Hunt();
  EXPECT_EQ(player->DestCellX, -1);
  EXPECT_TRUE(Attacks().empty());
}

TEST_F(AutoHunt, TheAnchorPullsThePlayerBackOnlyFromWithinTenCells) {
  scene->huntAnchorMode = 1;
  const struct {
    int anchorX;
    bool walks;
  } cases[] = {{2110, true}, {2111, false}, {2100, false}};
  // From cell 2100 the anchor at 2110 is exactly ten cells away and still pulls, 2111 is eleven
  // away and does not, and at 2100 the player already stands on it.
  for (const auto& c : cases) {
    recording->Queued.clear();
    scene->autoHuntState[2] = c.anchorX, scene->autoHuntState[3] = 2100;
    // Without this, the second that must pass between two moves could hold back the row.
    player->LastMoveTime = 0;
    player->x = player->z = 2100.5f;
    Hunt();
    const auto moves = Sent(PacketType::Move);
    ASSERT_EQ(moves.size(), c.walks ? 1u : 0u) << c.anchorX;
    if (!c.walks) continue;
    const PacketMove move = PacketMove::Read(moves[0].data());
    EXPECT_EQ(move.StartX, 2100);
    EXPECT_EQ(move.DestX, c.anchorX) << "the record goes to the anchor";
    EXPECT_EQ(move.Digits[0], 0);
    EXPECT_EQ(scene->lastSentMoveEnd[0], c.anchorX);
    EXPECT_EQ(player->LastMoveTime, Now() - 1000);
    // Within a second of that record the player is not sent again.
    Step(-500), scene->StepAutoHunt(Now() + (Now() % 3 == 0 ? 1 : 0)), Step(500);
    // The extra step ran about 500 ms after the first record and must not have added another.
    EXPECT_EQ(Sent(PacketType::Move).size(), 1u);
    // The remembered destination is cleared, so the next row starts as if no move had been sent.
    scene->lastSentMoveEnd[0] = scene->lastSentMoveEnd[1] = 0;
  }
}

TEST_F(AutoHunt, ModeTwoCastsTheSelectedSkillAndRefusesWhatTheHuntMustNotStrike) {
  g_AutoHuntMode = 2;
  Learn(7, 0, 1, 5).ManaCost = 10;  // no buff: the buff step leaves it to the attack
  std::snprintf(g_StrDef[30], sizeof g_StrDef[30], "sem mana");
  objects->OwnCharacter.LearnedSkills |= 1u << 29;
  CellHuman* m = Monster(player->x + 2, player->z, 1500);
  Hunt();
  ASSERT_EQ(Attacks().size(), 1u);
  EXPECT_EQ(scene->HuntTargetId, 1500);
  EXPECT_EQ(ReadU16(Attacks()[0].data() + 4), PacketType::Attack2);
  ASSERT_FALSE(Echoes().echoes.empty());
  EXPECT_EQ(Echoes().echoes.back().bytes[48] & 8, 8) << "the range bit marks the local copy";
  // Within the skill's cool-down the kept target answers 0 and is dropped.
  Step(-1000), scene->StepAutoHunt(Now() + 1), Step(1000);
  EXPECT_EQ(scene->HuntTargetId, 0);

  const float point[3] = {m->x, 0, m->z};
  const struct {
    const char* name;
    void (*arrange)(CellHuman&, CellHuman&, ObjectManager&);
  } refusals[] = {
      {"a trader", [](CellHuman& t, CellHuman&, ObjectManager&) { t.Status.KindByte = 3; }},
      {"a scenery face", [](CellHuman& t, CellHuman&, ObjectManager&) { t.FaceItem = 57; }},
      {"a dying target", [](CellHuman& t, CellHuman&, ObjectManager&) { t.Dying = 1; }},
      {"a marked target", [](CellHuman& t, CellHuman&, ObjectManager&) { t.NameColorFlag = 1; }},
      {"class 44 face 219", [](CellHuman& t, CellHuman&, ObjectManager&) { t.ClassCode = 44, t.FaceItem = 219; }},
      {"a shielded class 66", [](CellHuman& t, CellHuman&, ObjectManager&) { t.ClassCode = 66, t.ClassAffectFlag = 1; }},
      {"a player target", [](CellHuman& t, CellHuman&, ObjectManager&) { t.Id = 600; }},
      {"the player in a town cell", [](CellHuman&, CellHuman& p, ObjectManager&) { p.noAttack = 1; }},
      {"the player walking", [](CellHuman&, CellHuman& p, ObjectManager&) { p.Motion = 3; }},
      {"the skill lock", [](CellHuman&, CellHuman& p, ObjectManager&) { p.SkillLock = 1; }},
      {"no mana", [](CellHuman&, CellHuman&, ObjectManager& o) { o.OwnCharacter.Status.Mp = 0; }},
  };
  for (const auto& r : refusals) {
    // Five seconds put the cool-down behind, so a refusal has to come from what the row arranges.
    Step(5000);
    // The row changes a stand-alone target with the monster's id and position, so the real monster
    // stays as it was for the last check.
    CellHuman copy(scene);
    copy.Id = 1500, copy.x = m->x, copy.z = m->z, copy.CellX = m->CellX, copy.CellZ = m->CellZ;
    r.arrange(copy, *player, *objects);
    const size_t before = Attacks().size();
    EXPECT_EQ(scene->HuntCastSkill(point, copy, Now()), 0) << r.name;
    EXPECT_EQ(Attacks().size(), before) << r.name;
    // Only the player's states and the mana are put back; changes to the target went away with its
    // copy.
    player->noAttack = 0, player->Motion = 0, player->SkillLock = 0;
    objects->OwnCharacter.Status.Mp = 1000;
  }
  // The mana row stands last in the table, so its notice is the last line in the chat.
  EXPECT_EQ(LastChatLine(), "[Zef]> sem mana");
  Step(5000);
  // Without this check a cast that always answers 0 would pass all the refusals.
  EXPECT_EQ(scene->HuntCastSkill(point, *m, Now()), 1) << "the plain monster still takes it";
}

TEST_F(AutoHunt, TheTouchTargetFilterAndTheNearestTarget) {
  g_CombatTune.MacroMobsOnly = 1, g_CombatTune.MacroChaseRange = 8;
  scene->huntAnchorMode = 0;
  // The player stands nearer than the nearest monster, one cell against three, so the result of
  // the search turns on MacroMobsOnly alone.
  CellHuman* playerNear = Place(600, player->x + 1, player->z);
  CellHuman* near = Monster(player->x + 3, player->z, 1500);
  CellHuman* edge = Monster(player->x + 14, player->z, 1501);
  CellHuman* beyond = Monster(player->x + 15, player->z, 1502);
  EXPECT_FALSE(scene->IsValidAutoTarget(playerNear)) << "players while mobs only";
  EXPECT_FALSE(scene->IsValidAutoTarget(player));
  EXPECT_FALSE(scene->IsValidAutoTarget(nullptr));
  EXPECT_TRUE(scene->IsValidAutoTarget(near));
  EXPECT_TRUE(scene->IsValidAutoTarget(edge)) << "14 = chase range + 6";
  EXPECT_FALSE(scene->IsValidAutoTarget(beyond));
  scene->huntAnchorMode = 2;
  EXPECT_TRUE(scene->IsValidAutoTarget(beyond)) << "anchor mode 2 reaches 15";
  g_CombatTune.MacroMobsOnly = 0;
  EXPECT_TRUE(scene->IsValidAutoTarget(playerNear));
  EXPECT_EQ(scene->FindNearestAttackTarget(), playerNear);
  g_CombatTune.MacroMobsOnly = 1;
  EXPECT_EQ(scene->FindNearestAttackTarget(), near);
  // A dying monster is passed over. The one at 14 cells still passes the filter, but the
  // nearest-target search has its own, shorter limit of 12.
  near->Dying = 1;
  EXPECT_EQ(scene->FindNearestAttackTarget(), nullptr) << "the rest lie beyond 12 cells";
  CellHuman* twin = Monster(player->x - 3, player->z, 1503);
  near->Dying = 0;
  // The test asks the group which of the two comes first and does not rely on the order in which
  // they were placed.
  KNHuman* first = nullptr;
  for (TreeNode* n = scene->CharacterGroup->FirstChild; n != nullptr && first == nullptr; n = n->NextSibling)
    if (n == near || n == twin) first = static_cast<KNHuman*>(n);
  EXPECT_EQ(scene->FindNearestAttackTarget(), first) << "on equal distance the first in the list";
}

class HuntPanel : public AutoHunt {
protected:
  void SetUp() override {
    AutoHunt::SetUp();
    // The base fixture switches the hunt on; the panel tests count their presses from mode 0.
    g_AutoHuntMode = 0;
    // These texts are format strings themselves. Written through snprintf, "%%d%%%%" is stored as
    // "%d%%", which later prints as "30%".
    std::snprintf(g_StrDef[476], sizeof g_StrDef[476], "pocao %%d%%%% montaria %%d%%%%");
    std::snprintf(g_StrDef[477], sizeof g_StrDef[477], "montaria desligada");
    std::snprintf(g_StrDef[478], sizeof g_StrDef[478], "montaria %%d");
    std::snprintf(g_StrDef[479], sizeof g_StrDef[479], "pocoes desligadas");
    std::snprintf(g_StrDef[480], sizeof g_StrDef[480], "pocoes %%d");
    // The buttons start hidden, so a visible one was shown by the panel's own code.
    for (const uint32_t id : {66817u, 65803u, 66818u, 66821u}) {
      auto* button = new SButton(1, 0, 0, 10, 10, 0xFFFFFFFF, 0, "");
      button->SetControlID(id);
      button->visible = 0;
      scene->ControlContainer->AddControl(button);
    }
    for (const uint32_t id : {66823u, 66824u}) {
      auto* text = new SText(-2, "", 0xFFFFFFFF, 0, 0, 40, 12, 0, 0, 0, 0);
      text->SetControlID(id);
      scene->ControlContainer->AddControl(text);
    }
  }
  SControl* Find(uint32_t id) { return scene->ControlContainer->FindControl(id); }
};

TEST_F(HuntPanel, ThePercentButtonsWrapAndTellTheChat) {
  EXPECT_EQ(scene->OnHuntPanelControl(66570), 0);
  EXPECT_EQ(Find(66817)->visible, 1);
  EXPECT_EQ(LastChatLine(), "[Zef]> pocao 30% montaria 30%");
  std::vector<int> food, potions;
  // Eight presses from 30 take both percents over their end at 90. The mount food wraps to 30 and
  // never reaches 0, while the potions wrap to 0, the value that switches them off.
  for (int i = 0; i < 8; ++i) {
    scene->OnHuntPanelControl(66820), food.push_back(g_MacroPercentA);
    scene->OnHuntPanelControl(66819), potions.push_back(g_MacroPercentB);
  }
  EXPECT_EQ(food, (std::vector<int>{40, 50, 60, 70, 80, 90, 30, 40}));
  EXPECT_EQ(potions, (std::vector<int>{40, 50, 60, 70, 80, 90, 0, 10}));
  EXPECT_STREQ(testsupport::Found(dynamic_cast<SText*>(Find(66823)))->GetText(), "10%");
  EXPECT_STREQ(testsupport::Found(dynamic_cast<SText*>(Find(66824)))->GetText(), "40%");
  scene->OnHuntPanelControl(66819);
  EXPECT_EQ(LastChatLine(), "[Zef]> pocoes 20");
  // An id that is not the panel's answers -1, apart from the 0 of a handled one.
  EXPECT_EQ(scene->OnHuntPanelControl(12345), -1);
}

TEST_F(HuntPanel, TheModeSubModeAndAnchorButtonsCycle) {
  // Listed in the order of the presses: the textures of modes 1, 2, 3 and then 0.
  const int modeTextures[] = {455, 456, 459, 458};
  for (int i = 0; i < 4; ++i) {
    // Set again in each round, since the press before has zeroed it.
    scene->Player->AutoAttackHoldTime = 5000;
    scene->OnHuntPanelControl(65802);
    EXPECT_EQ(g_AutoHuntMode, (i + 1) % 4);
    EXPECT_EQ(scene->Player->AutoAttackHoldTime, 0u) << "the hunt word of the own character";
    EXPECT_EQ(dynamic_cast<SButton*>(Find(66818))->sprite.textureIndex, modeTextures[i]);
    EXPECT_EQ(Find(65803)->visible, g_AutoHuntMode != 0 ? 1 : 0);
  }
  scene->Player->AutoAttackHoldTime = 5000;
  scene->OnHuntPanelControl(66818);
  EXPECT_EQ(g_AutoHuntMode, 1);
  EXPECT_EQ(scene->Player->AutoAttackHoldTime, 5000u) << "the mode button itself keeps the word";
  EXPECT_EQ(Find(65803)->visible, 0) << "and shows nothing";

  // 3 is the last sub-mode, so one press must wrap to 0.
  scene->macroSubMode = 3;
  scene->OnHuntPanelControl(65803);
  EXPECT_EQ(scene->macroSubMode, 0);
  EXPECT_EQ(dynamic_cast<SButton*>(Find(65803))->sprite.textureIndex, 462);

  scene->huntAnchorMode = 0;
  // Two buttons advance the same anchor mode through 0, 1, 2 and back to 0. Entering mode 1 stores
  // the player's cell as the anchor, and going on to mode 2 clears it.
  scene->OnHuntPanelControl(65804);
  EXPECT_EQ(scene->huntAnchorMode, 1);
  EXPECT_EQ(scene->autoHuntState[2], 2100) << "the anchor is where the player stands";
  EXPECT_EQ(dynamic_cast<SButton*>(Find(66821))->sprite.textureIndex, 464);
  scene->OnHuntPanelControl(66821);
  EXPECT_EQ(scene->huntAnchorMode, 2);
  EXPECT_EQ(scene->autoHuntState[2], 0);
  scene->OnHuntPanelControl(66821);
  EXPECT_EQ(scene->huntAnchorMode, 0);
}

}  // namespace
