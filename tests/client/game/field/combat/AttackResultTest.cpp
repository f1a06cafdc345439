// The attack results: the hit points, texts and effects an attack, skill or heal in view
// leaves (records written by the game-server peer's builder), the own attack's copies, the
// meteor rain's push-back, the weapon trails and the mends: skill numbers outside the
// table, the own hit points above 65535, short records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "../../characters/CharacterFixture.h"
#include "AttackRecords.h"
#include "Framing.h"
#include "game/characters/combat/PacketAttack.h"
#include "game/characters/movement/PacketMove.h"
#include "game/core/data/GameTables.h"
#include "game/core/data/LittleEndian.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/data/ScreenProjection.h"
#include "game/core/net/PacketMinimumSize.h"
#include "game/core/net/PacketType.h"
#include "game/core/net/SendPacket.h"
#include "game/core/net/testing/RecordingConnection.h"
#include "game/core/sound/MusicStream.h"
#include "game/effects/sequences/FxSequence.h"
#include "game/effects/sequences/FxSequenceDef.h"
#include "game/effects/weapons/KNArrow.h"
#include "game/effects/weapons/KNEffectSWSwing.h"
#include "game/effects/bursts/KNEffectSpark.h"
#include "game/effects/bursts/KNEffectStart.h"
#include "game/effects/skills/KNSkillBash.h"
#include "game/effects/skills/KNSkillCure.h"
#include "game/effects/skills/KNSkillDoubleSwing.h"
#include "game/effects/skills/KNSkillFlameRing.h"
#include "game/effects/skills/KNSkillFlash.h"
#include "game/effects/skills/KNSkillHaste.h"
#include "game/effects/skills/KNSkillHeal.h"
#include "game/effects/skills/KNSkillHeavensDust.h"
#include "game/effects/skills/KNSkillHolyTouch.h"
#include "game/effects/skills/KNSkillFreezeBlade.h"
#include "game/effects/skills/KNSkillJudgement.h"
#include "game/effects/skills/KNSkillMeteorStorm.h"
#include "game/effects/skills/KNSkillPoison.h"
#include "game/effects/skills/KNSkillThunderBolt.h"
#include "game/field/combat/AttackResult.h"
#include "game/field/combat/AttackResultSteps.h"
#include "game/render/KNFont3.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/ui/SControlContainer.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SListBoxItem.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/terrain/KNGround.h"
#include "platform/Random.h"

namespace {

using character_testing::CharacterFixture;
using gameserver::AttackResultFields;

// The three record types differ in the number of 8-byte entries read from offset 60: one for
// 0x39D, two for 0x39E and thirteen for 0x367.
constexpr uint16_t kSingle = 0x39D, kDouble = 0x39E, kWhole = 0x367;
constexpr float kX = 2100.5f, kZ = 2100.5f;  // the player's place

// Sends attack records through the scene's packet entry and inspects what they leave behind: hit
// points on characters, floating texts in the overlay group, effects in the effect group and
// packets queued on a recording socket. SetUp saves the global skill table and music state before
// tests rewrite them, and TearDown puts them back. Both groups hold the newest node first, which
// the helpers and many checks rely on. Tests that loop over cases clear texts, effects and
// characters themselves, since SetUp runs once per test.
class AttackResults : public CharacterFixture {
protected:
  void SetUp() override {
    CharacterFixture::SetUp();
    g_PacketSocket = &socket;
    g_LastSentType = 0;
    savedSkills = g_SkillData;
    savedMusic = g_MusicState;
    g_HideEffects = g_HideSkillEffects = 0;
    g_MountFlag = 1;
    objects->OwnObjectId = 77;
    objects->OwnCharacter = CharacterRecord{};
    player = Human(77, kX, kZ);
    scene->Player = player;
    // The same hit points exist three times, on the character, in the own record and in
    // attackStatusWord for the display; they start equal at 500 so that a test can see each one
    // change.
    objects->OwnCharacter.Status = player->Status;
    scene->attackStatusWord = player->Status.Hp;
    LookAt(kX, kZ);
    Step(5000);
  }
  void TearDown() override {
    // The view and the socket are members of this fixture, so the global pointers to them are
    // cleared before it goes away.
    g_ScreenView = nullptr;
    g_PacketSocket = nullptr;
    g_SkillData = savedSkills;
    g_MusicState = savedMusic;
    g_HideEffects = 0;
    CharacterFixture::TearDown();
  }
  // A view that shows every point within 100 units of (x, z) on an 800 x 600 screen.
  void LookAt(float x, float z) {
    // World x becomes screen x and world z becomes screen y, both scaled by 0.01 around the given
    // point, with a constant depth of 0.5 and w of 1. A point 100 units away lands on the edge at
    // 1, and one 500 units away at 5, outside the view.
    view = ScreenView{};
    view.View[0][0] = view.View[2][1] = 0.01f;
    view.View[3][0] = -x * 0.01f, view.View[3][1] = -z * 0.01f, view.View[3][2] = 0.5f, view.View[3][3] = 1;
    for (int i = 0; i < 4; ++i) view.Projection[i][i] = 1;
    view.Width = 800, view.Height = 600;
    g_ScreenView = &view;
  }
  KNHuman* Human(int32_t id, float px, float pz, int32_t hp = 500) {
    // The default of 500 is half the maximum, which leaves room for a heal as well as a blow
    // before a limit is reached.
    KNHuman* h = StandingHuman(id, px, pz);
    h->Status.MaxHp = 1000, h->Status.Hp = hp;
    h->Status.MaxMp = 300, h->Status.Mp = 100;
    h->Motion = 0;
    return h;
  }
  int Send(const AttackResultFields& f) {
    // Tests that need further values patch the bytes after building them and call OnPacketEvent()
    // directly.
    const std::vector<uint8_t> bytes = gameserver::Plain(gameserver::AttackResult(f));
    return scene->OnPacketEvent(f.type, bytes.data());
  }
  static AttackResultFields Attack(uint16_t attacker, std::vector<std::pair<uint16_t, int32_t>> targets,
                                   int16_t skill = -1, uint16_t type = kSingle) {
    AttackResultFields f;
    f.type = type, f.attacker = attacker, f.skill = skill, f.targets = std::move(targets);
    return f;
  }
  // The live floating texts, newest first.
  std::vector<KNFont3*> Texts() const {
    // The cast picks the texts out of the overlay group. Callers use back() for the oldest text
    // and front() for the latest.
    std::vector<KNFont3*> out;
    for (TreeNode* n = scene->OverlayGroup->FirstChild; n != nullptr; n = n->NextSibling)
      if (auto* t = dynamic_cast<KNFont3*>(n)) out.push_back(t);
    return out;
  }
  std::vector<std::string> TextStrings() const {
    std::vector<std::string> out;
    for (const KNFont3* t : Texts()) out.emplace_back(t->font.text);
    return out;
  }
  void ClearTexts() {
    // The head is moved on before the node is deleted, so the group does not point at freed
    // memory. Every overlay node goes, not just the texts.
    while (TreeNode* n = scene->OverlayGroup->FirstChild) {
      scene->OverlayGroup->FirstChild = n->NextSibling;
      delete n;
    }
  }
  // The effect ids of the live sequences, oldest first.
  std::vector<int> Sequences() const {
    // The number of a sequence is found by comparing its steps with each row of the table; two
    // rows sharing the same steps would both be reported. Nodes already marked removed are listed
    // too, unlike in Exactly(), so loops have to purge the group between cases.
    std::vector<int> ids;
    for (TreeNode* n = scene->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling)
      if (auto* s = dynamic_cast<FxSequence*>(n))
        for (int id = 0; id < kFxSequenceDefCount; ++id)
          if (s->definition.steps == g_FxSequenceDefs[id].steps) ids.push_back(id);
    std::reverse(ids.begin(), ids.end());  // the group holds the newest first
    return ids;
  }
  std::vector<std::vector<uint8_t>> Sent(uint16_t type) const {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& p : socket.Queued)
      if (ReadU16(p.data() + 4) == type) out.push_back(p);
    return out;
  }
  static void SkillRow(int skill, int targetKind, int kind, int maxTargets = 0) {
    // Changes the global table until TearDown restores it. A TargetKind of 3 to 6 sends a skill
    // down the area path, and a Kind of 6 makes its negative damage a heal. The index is not
    // checked, so it must lie inside the table.
    SkillDataEntry& e = g_SkillData[static_cast<size_t>(skill)];
    e.TargetKind = targetKind, e.Kind = kind, e.MaxTargets = maxTargets;
  }

  uint32_t Now() { return timer.GetServerTime(); }
  // The live effects of exactly that class (pieces that effects make of other classes'
  // subclasses are not counted).
  template <class T>
  int Exactly() const {
    int n = 0;
    for (TreeNode* node = scene->EffectGroup->FirstChild; node != nullptr; node = node->NextSibling)
      n += typeid(*node) == typeid(T) && node->Removed == 0;
    return n;
  }

  RecordingConnection socket;
  ScreenView view;
  KNHuman* player = nullptr;
  std::array<SkillDataEntry, kSkillCount> savedSkills;
  int32_t savedMusic = -1;
};

// --- Entries, misses, halves, bonuses ---

TEST_F(AttackResults, EachTypeReadsItsOwnNumberOfEntries) {
  struct Case {
    uint16_t type;
    size_t entries;  // filled in the record
    int hit;         // entries whose targets lose hit points
  };
  for (const Case c : {Case{kSingle, 1, 1}, Case{kDouble, 2, 2}, Case{kWhole, 13, 13}}) {
    KNHuman* m = Human(1001, kX + 1, kZ);
    std::vector<KNHuman*> targets;
    AttackResultFields f = Attack(77, {}, -1, c.type);
    // All thirteen targets exist in each round, but the record names just the first c.entries of
    // them, so the number that drop from 500 to 490 is the number of entries applied.
    for (size_t k = 0; k < 13; ++k) {
      targets.push_back(Human(static_cast<int32_t>(2000 + k), kX + 2, kZ + static_cast<float>(k)));
      if (k < c.entries) f.targets.emplace_back(static_cast<uint16_t>(2000 + k), 10);
    }
    f.attacker = 1001;
    ASSERT_EQ(Send(f), 1);
    int hit = 0;
    for (KNHuman* t : targets) hit += t->Status.Hp == 490;
    EXPECT_EQ(hit, c.hit) << c.type;
    // The ids 2000 to 2012 are used again in the next round, so these characters leave the object
    // list first.
    for (KNHuman* t : targets) t->BeginRemoval(), objects->RemoveNode(t);
    m->BeginRemoval(), objects->RemoveNode(m);
    ClearTexts();
  }
}

TEST_F(AttackResults, ASingleRecordIgnoresDataBeyondItsEntry) {
  KNHuman* m = Human(1001, kX + 1, kZ);
  KNHuman* other = Human(1002, kX + 2, kZ);
  std::vector<uint8_t> bytes = gameserver::Plain(gameserver::AttackResult(Attack(77, {{1001, 30}})));
  // The record is grown and a second entry planted where a double record would have it, id at 68
  // and damage at 72. The type says one entry, so character 1002 keeps its 500.
  bytes.resize(168);
  WriteU16(bytes.data() + 68, 1002), WriteU32(bytes.data() + 72, 40);
  ASSERT_EQ(scene->OnPacketEvent(kSingle, bytes.data()), 1);
  EXPECT_EQ(m->Status.Hp, 470);
  EXPECT_EQ(other->Status.Hp, 500);
}

// With flag 4 the second entry's value is the bonus contained in the first damage: 130 with a
// bonus of 30 reads "100 + 30" and takes 130. Flag 1 shows the damage in halves, 501 as 250 and
// 250 by integer division, while the hit points lose all of it and stop at 0. Damages of -3 and -4
// are misses.
TEST_F(AttackResults, MissHalvesAndBonusParts) {
  struct Case {
    const char* name;
    int32_t damage, bonus;
    uint8_t flags;
    std::vector<std::string> texts;  // newest first
    int32_t hp;
  };
  const Case cases[] = {
      {"miss", -3, 0, 0, {"miss"}, 500},
      {"miss -4", -4, 0, 0, {"miss"}, 500},
      {"double 1001", 1001 - 500, 0, 1, {"250", "250"}, 0},
      {"bonus 30", 130, 30, 4, {"100 + 30"}, 370},
      {"bonus 0", 130, 0, 4, {""}, 370},
      {"plain", 35, 0, 0, {"35"}, 465},
  };
  for (const Case& c : cases) {
    KNHuman* m = Human(1001, kX + 1, kZ);
    Human(1002, kX + 2, kZ);
    AttackResultFields f = Attack(77, {{1001, c.damage}, {1002, c.bonus}}, -1, kDouble);
    f.flags = c.flags;
    ASSERT_EQ(Send(f), 1);
    const std::vector<std::string> shown = TextStrings();
    ASSERT_GE(shown.size(), c.texts.size()) << c.name;
    // The second entry can add texts of its own. They are newer and so stand in front, which is
    // why the expected texts are compared with the end of the list.
    EXPECT_EQ(std::vector<std::string>(shown.end() - static_cast<long>(c.texts.size()), shown.end()), c.texts) << c.name;
    EXPECT_EQ(m->Status.Hp, c.hp) << c.name;
    if (std::string(c.name) == "miss") {
      EXPECT_EQ(Texts().back()->kind, 4);
    }
    for (int id : {1001, 1002}) {
      auto* h = dynamic_cast<KNHuman*>(objects->FindNodeInGroup2(id));
      h->BeginRemoval(), objects->RemoveNode(h);
    }
    ClearTexts();
  }
}

// Half of 1001 is 500 in integers, so the two texts add up to 1000 while the hit points lose the
// full 1001: 2000 - 1001 = 999.
TEST_F(AttackResults, ADoubleHitOf1001ShowsTwo500sAndTakesTheWhole) {
  KNHuman* m = Human(1001, kX + 1, kZ, 2000);
  m->Status.MaxHp = 3000;
  m->DamageDivisor = 0;  // counts as 1
  AttackResultFields f = Attack(77, {{1001, 1001}});
  f.flags = 1;
  ASSERT_EQ(Send(f), 1);
  EXPECT_EQ(TextStrings(), (std::vector<std::string>{"500", "500"}));
  EXPECT_EQ(m->Status.Hp, 999);
  EXPECT_EQ(m->LastAttackerId, 77);
}

// --- The text table, criticals, the hidden zone ---

TEST_F(AttackResults, TheTextTableGivesKindAndDuration) {
  struct Case {
    bool critical, repeat, own;
    int16_t skill;
    int k;
    DamageTextStyle want;
  };
  // A repeat shortens the text: a critical of skill 5 goes from 3100 to 1800 and from kind 8 to 2,
  // one of skill 200 loses 100 and keeps kind 5, and a plain own one drops from 3000 to 1200.
  // Style 9 belongs to the criticals here and 1 to the rest.
  const Case cases[] = {
      {true, false, false, 200, 1, {5, 3300, 9}},   {true, false, false, 5, 1, {8, 3100, 9}},
      {true, true, false, 200, 1, {5, 3200, 9}},    {true, true, false, 5, 1, {2, 1800, 9}},
      {false, false, true, -1, 2, {4, 3000, 1}},    {false, true, true, -1, 2, {4, 1200, 1}},
      {false, false, false, 150, 0, {7, 1000, 1}},  {false, false, false, 151, 1, {3, 2500, 1}},
      {false, true, false, -1, 1, {3, 1200, 1}},
  };
  for (const Case& c : cases) {
    const DamageTextStyle got = DamageStyleOf(c.critical, c.repeat, c.own, c.skill, c.k);
    EXPECT_EQ(got.kind, c.want.kind) << c.skill << " " << c.k;
    EXPECT_EQ(got.duration, c.want.duration) << c.skill << " " << c.k;
    EXPECT_EQ(got.style, c.want.style) << c.skill << " " << c.k;
  }
}

// Flag 2 marks a critical and flag 1 splits the hit, so flags 3 shows two numbers but still a
// single "Critico!". That word is a text of its own with a colour that depends on the skill, while
// the numbers beside it carry the kind being tested.
TEST_F(AttackResults, CriticalsShowCriticoOnTheirFirstPartOnly) {
  struct Case {
    int16_t skill;
    uint8_t flags;
    int kind;
    uint32_t colour;
    int criticos;
  };
  for (const Case c : {Case{5, 2, 8, 0xFFAA55FF, 1}, Case{200, 2, 5, 0xFFFF4444, 1}, Case{200, 3, 5, 0xFFFF4444, 1}}) {
    KNHuman* m = Human(1001, kX + 1, kZ);
    AttackResultFields f = Attack(77, {{1001, 80}}, c.skill);
    f.flags = c.flags;
    ASSERT_EQ(Send(f), 1);
    int criticos = 0;
    for (const KNFont3* t : Texts()) {
      if (std::string(t->font.text) == "Critico!") {
        ++criticos;
        EXPECT_EQ(t->font.requestedColour, c.colour) << c.skill;
        EXPECT_FLOAT_EQ(t->font.scale, 0.65f);
      } else {
        EXPECT_EQ(t->kind, c.kind) << c.skill;
      }
    }
    EXPECT_EQ(criticos, c.criticos) << c.skill << " flags " << int{c.flags};
    EXPECT_EQ(player->RepeatCritical, 1);
    m->BeginRemoval(), objects->RemoveNode(m);
    ClearTexts();
  }
}

// Ids 5 and 6 stand for players and 1001 for a monster. Between two other players in the zone a
// "?" replaces the number, while a fight that involves the own character keeps its 40. The case of
// block (18, 30) agrees with blocks of 128 units: 2350.5 / 128 = 18.4 and 3900.5 / 128 = 30.5.
TEST_F(AttackResults, TheHiddenZoneReplacesNumbersBetweenOthers) {
  struct Case {
    const char* name;
    float x, z;
    int32_t attacker, target;
    const char* shown;
  };
  const Case cases[] = {
      {"two players in the zone", 2200.5f, 3900.5f, 5, 6, "?"},
      {"the player against a monster", 2200.5f, 3900.5f, 77, 1001, "40"},
      {"a monster against the player", 2200.5f, 3900.5f, 1001, 77, "40"},
      {"inside the block (18, 30)", 2350.5f, 3900.5f, 5, 6, "40"},
      {"outside the zone", 2100.5f, 3900.5f, 5, 6, "40"},
  };
  for (const Case& c : cases) {
    // The player, the view and both fighters move together, so each fight is on screen and near
    // the player at the place tested.
    player->SetPositionAlias(c.x, 0, c.z);
    LookAt(c.x, c.z);
    KNHuman* a = c.attacker == 77 ? player : Human(c.attacker, c.x + 1, c.z);
    KNHuman* t = c.target == 77 ? player : Human(c.target, c.x + 2, c.z);
    ASSERT_EQ(Send(Attack(static_cast<uint16_t>(c.attacker), {{static_cast<uint16_t>(c.target), 40}})), 1);
    const std::vector<std::string> shown = TextStrings();
    ASSERT_FALSE(shown.empty()) << c.name;
    EXPECT_EQ(shown.back(), c.shown) << c.name;
    for (KNHuman* h : {a, t})
      if (h != player) h->BeginRemoval(), objects->RemoveNode(h);
    ClearTexts();
  }
}

// At these three points the text is left out although the blow lands: 500 - 25 = 475. The point
// comes from the record, so the characters can stay where they are.
TEST_F(AttackResults, ThreePointsShowNoNumberButTakeHitPoints) {
  for (const auto& p : {std::pair{1129, 1707}, {1116, 1707}, {1094, 1690}}) {
    KNHuman* m = Human(1001, kX + 1, kZ);
    AttackResultFields f = Attack(77, {{1001, 25}});
    f.pointX = static_cast<uint16_t>(p.first), f.pointY = static_cast<uint16_t>(p.second);
    ASSERT_EQ(Send(f), 1);
    EXPECT_TRUE(Texts().empty()) << p.first;
    EXPECT_EQ(m->Status.Hp, 475);
    m->BeginRemoval(), objects->RemoveNode(m);
  }
}

// g_HideEffects silences a fight between two others but keeps the number when the player is the
// target. The late start of skill 48, 175 after the record, is tested with the switch off again,
// because 5 and 6 are such a pair of others.
TEST_F(AttackResults, HiddenEffectsKeepOnlyTheOwnFightsAndSkill48IsLate) {
  g_HideEffects = 1;
  Human(5, kX + 1, kZ), Human(6, kX + 2, kZ), Human(1001, kX + 3, kZ);
  ASSERT_EQ(Send(Attack(5, {{6, 20}})), 1);
  EXPECT_TRUE(Texts().empty()) << "between two others";
  ASSERT_EQ(Send(Attack(1001, {{77, 20}})), 1);
  EXPECT_EQ(Texts().size(), 1u) << "to the player";
  g_HideEffects = 0;
  ClearTexts();
  ASSERT_EQ(Send(Attack(5, {{6, 20}}, 48)), 1);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0]->startTime, Now() + 175);
}

// --- The player's own attacks and HUD ---

TEST_F(AttackResults, TheOwnEchoShowsDamageWithoutASecondMotionAndTheLocalCopyTheReverse) {
  // A blow of the player's own can reach the scene twice. The copy marked local = 1 plays the
  // motion and changes no hit points; the echo, here with motion -1, applies the damage without
  // starting a motion. Together they make one swing and one loss of 30.
  KNHuman* m = Human(1001, kX + 1, kZ);
  AttackResultFields echo = Attack(77, {{1001, 30}});
  echo.motion = -1;
  ASSERT_EQ(Send(echo), 1);
  EXPECT_EQ(player->Motion, 0) << "no second attack motion";
  EXPECT_EQ(m->Status.Hp, 470);
  EXPECT_EQ(Texts().size(), 1u);
  ClearTexts();
  AttackResultFields local = Attack(77, {{1001, 30}});
  local.motion = 5, local.local = 1;
  ASSERT_EQ(Send(local), 1);
  EXPECT_EQ(player->Motion, 5) << "the local copy plays the motion";
  EXPECT_EQ(m->Status.Hp, 470) << "and changes no hit points";
  EXPECT_TRUE(Texts().empty());
}

// One blow has to reach the character, the own record and the display alike, 500 - 60 = 440 in
// each. The mana drain is patched in at offset 16 and lowers the displayed value from 100 to 70.
TEST_F(AttackResults, AMonsterHitOnThePlayerUpdatesTheHudAndDrainsMana) {
  Human(1001, kX + 1, kZ);
  AttackResultFields f = Attack(1001, {{77, 60}});
  f.type = kSingle;
  std::vector<uint8_t> bytes = gameserver::Plain(gameserver::AttackResult(f));
  WriteU32(bytes.data() + 16, 30);  // Mp: the drain of the player's mana
  scene->attackStatusValue = 100;
  ASSERT_EQ(scene->OnPacketEvent(kSingle, bytes.data()), 1);
  EXPECT_EQ(player->Status.Hp, 440);
  EXPECT_EQ(scene->attackStatusWord, 440);
  EXPECT_EQ(scene->attackStatusValue, 70);
  EXPECT_EQ(objects->OwnCharacter.Status.Hp, 440);
  EXPECT_EQ(player->PendingHitValues[0], 60);
  EXPECT_EQ(player->PendingHitTime, Now() + 300) << "motion 4 reacts at the blow's hit point";
}

// A non-heal hit of negative damage is no hit: the HUD's hit points neither rise nor wrap,
// on the first entry, on a later one, and through an area skill.
TEST_F(AttackResults, NegativeDamageOnThePlayerLeavesTheShownHitPoints) {
  SkillRow(40, 3, 1);  // an area skill
  struct Case {
    uint16_t type;
    int16_t skill;
    std::vector<std::pair<uint16_t, int32_t>> targets;
  };
  // Subtracting -1000 would raise 500 to 1500, and subtracting INT32_MIN + 1 means adding
  // 2147483647, which does not fit into 32 bits. The second row puts the player in the later
  // entry, after a normal hit of 10 on 1002.
  const Case cases[] = {
      {kSingle, -1, {{77, -1000}}},
      {kDouble, -1, {{1002, 10}, {77, INT32_MIN + 1}}},
      {kWhole, 40, {{77, -1000}}},
      {kWhole, 40, {{77, INT32_MIN + 1}}},
  };
  Human(1001, kX + 1, kZ);
  Human(1002, kX + 2, kZ);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", damage " << c.targets.back().second);
    player->Status.Hp = 500;
    scene->attackStatusWord = 500;
    ASSERT_EQ(Send(Attack(1001, c.targets, c.skill, c.type)), 1);
    EXPECT_EQ(scene->attackStatusWord, 500);
    EXPECT_EQ(player->Status.Hp, 500);
  }
}

// Skill 30 has kind 6, so -20000 is a gain: 70000 becomes 90000, which 16 bits would have turned
// into 24464. The next heal would give 110000 and stops at 100000. Its text still reads "+ 20000",
// the amount in the record and not the 10000 really gained.
TEST_F(AttackResults, HealsRaiseTheShownHitPointsUpTo100000In32Bits) {
  SkillRow(30, 1, 6);
  Human(5, kX + 1, kZ);
  player->Status.MaxHp = 100000, player->Status.Hp = 70000;
  scene->attackStatusWord = 70000;
  ASSERT_EQ(Send(Attack(5, {{77, -20000}}, 30)), 1);
  EXPECT_EQ(scene->attackStatusWord, 90000) << "above 65535 without wrapping";
  EXPECT_EQ(player->Status.Hp, 90000);
  ASSERT_EQ(Send(Attack(5, {{77, -20000}}, 30)), 1);
  EXPECT_EQ(scene->attackStatusWord, 100000) << "the shown value stops at 100000";
  EXPECT_EQ(player->Status.Hp, 100000) << "and the character's at its maximum";
  ASSERT_FALSE(TextStrings().empty());
  EXPECT_EQ(TextStrings().front(), "+ 20000");
  EXPECT_EQ(Texts().front()->font.requestedColour, 0xFF5555FFu);
  // A damage near the lowest i32 cannot overflow the subtraction.
  ASSERT_EQ(Send(Attack(5, {{77, INT32_MIN + 1}}, 30)), 1);
  EXPECT_EQ(player->Status.Hp, 100000) << "clamped at the maximum";
}

// Offsets 12 and 24 carry new totals, not differences. The texts are worked out against the stored
// values, so 90 after 100 gives "Cp -10" and an unchanged 5000 gives "Exp +0". The stored value is
// then 90, which makes 120 a rise.
TEST_F(AttackResults, TheOwnHealShowsExperienceAndCpChanges) {
  SkillRow(30, 1, 6);
  Human(5, kX + 1, kZ);
  objects->OwnCharacter.Experience = 5000;
  objects->Cp = 100;
  AttackResultFields f = Attack(77, {{5, -10}}, 30);
  f.motion = -2;
  std::vector<uint8_t> bytes = gameserver::Plain(gameserver::AttackResult(f));
  WriteU32(bytes.data() + 12, 90);                // Cp
  WriteU32(bytes.data() + 24, 5000);              // Exp as stored
  ASSERT_EQ(scene->OnPacketEvent(kSingle, bytes.data()), 1);
  const std::vector<std::string> shown = TextStrings();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Exp +0"), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Cp -10"), shown.end());
  EXPECT_EQ(objects->Cp, 90);
  ClearTexts();
  WriteU32(bytes.data() + 12, 120);  // a CP increase shows nothing
  ASSERT_EQ(scene->OnPacketEvent(kSingle, bytes.data()), 1);
  for (const std::string& s : TextStrings()) EXPECT_EQ(s.rfind("Cp", 0), std::string::npos);
  ClearTexts();
  ASSERT_EQ(Send(Attack(77, {{5, 10}})), 1);
  for (const std::string& s : TextStrings()) EXPECT_EQ(s.rfind("Exp", 0), std::string::npos) << "damage shows none";
}

// --- Attackers not in view, the distance guard, short records ---

TEST_F(AttackResults, AnAttackerOutOfViewIsAskedForOnce) {
  // An unknown attacker is asked for with a 0x369 packet that carries its id at 12. That happens
  // for a plain hit on the player and for skill 64 on another target, but not for skill 63 there.
  Human(1001, kX + 1, kZ);
  struct Case {
    int16_t skill;
    uint16_t target;
    size_t asked;
  };
  for (const Case c : {Case{-1, 77, 1}, Case{64, 1001, 1}, Case{63, 1001, 0}}) {
    socket.Queued.clear();
    ASSERT_EQ(Send(Attack(1500, {{c.target, 10}}, c.skill)), 1);
    const auto asked = Sent(0x369);
    ASSERT_EQ(asked.size(), c.asked) << c.skill;
    if (c.asked == 1) {
      EXPECT_EQ(ReadU32(asked[0].data() + 12), 1500u);
    }
    ClearTexts();
  }
}

// Character 1002 stands 30 units from the player, so handling stops at its entry with answer 0.
// The entry before it keeps its effect, 500 - 10 = 490, as entries are applied one after the
// other.
TEST_F(AttackResults, ADirectHitFarFromThePlayerEndsTheRecordWithZero) {
  KNHuman* near = Human(1001, kX + 1, kZ);
  KNHuman* far = Human(1002, kX + 30, kZ);
  KNHuman* after = Human(1003, kX + 2, kZ);
  testing::internal::CaptureStdout();
  const int answer = Send(Attack(77, {{1001, 10}, {1002, 10}}, -1, kDouble));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(near->Status.Hp, 490) << "entries before it were applied";
  EXPECT_EQ(far->Status.Hp, 500);
  EXPECT_EQ(after->Status.Hp, 500);
  EXPECT_NE(out.find(">>> damage font error distance : 30\n"), std::string::npos) << out;
}

// Row 247 is made an area heal so that a number clamped to the last row would show: it would not
// take a plain 40 or would skip the hit reaction. The four numbers must instead act as a hit
// without a skill, 500 - 40 = 460.
TEST_F(AttackResults, SkillNumbersOutsideTheTableTakeTheDirectPath) {
  SkillRow(247, 3, 6);  // the last row: an area heal
  for (const int16_t skill : {int16_t{-1}, int16_t{300}, int16_t{32767}, int16_t{248}}) {
    KNHuman* m = Human(1001, kX + 1, kZ);
    ASSERT_EQ(Send(Attack(77, {{1001, 40}}, skill)), 1);
    EXPECT_EQ(m->Status.Hp, 460) << skill << ": a plain hit, no heal";
    EXPECT_EQ(m->PendingHitValues[0], 40) << skill << ": the direct path's hit reaction";
    m->BeginRemoval(), objects->RemoveNode(m);
    ClearTexts();
  }
}

TEST_F(AttackResults, ShortRecordsChangeNothing) {
  for (const auto& [type, entries] : {std::pair{kWhole, 13}, {kSingle, 1}, {kDouble, 2}}) {
    KNHuman* m = Human(1001, kX + 1, kZ);
    AttackResultFields f = Attack(77, {{1001, 40}}, -1, type);
    std::vector<uint8_t> bytes = gameserver::Plain(gameserver::AttackResult(f));
    // The least size is 60 bytes plus 8 per entry, so the cut records have 67, 75 and 163 bytes,
    // each one too few.
    const uint16_t cut = static_cast<uint16_t>(59 + 8 * entries);
    EXPECT_EQ(MinimumPacketSize(type), cut + 1);
    bytes.resize(cut);
    // The size field at offset 0 is cut along with the bytes, so the declared and the real length
    // agree.
    WriteU16(bytes.data(), cut);
    const std::vector<uint8_t> before = bytes;
    EXPECT_EQ(scene->OnPacketEvent(type, bytes.data()), 0) << type;
    EXPECT_EQ(m->Status.Hp, 500) << type;
    EXPECT_EQ(bytes, before) << "the received bytes are never written";
    m->BeginRemoval(), objects->RemoveNode(m);
  }
}

// Motion 12 is brought down to 9 before the time of the reaction is worked out, but in a copy: the
// received bytes must compare equal afterwards.
TEST_F(AttackResults, TheHitReactionClampsItsMotionInTheHandlersCopy) {
  KNHuman* m = Human(1001, kX + 1, kZ);
  Human(5, kX + 2, kZ);
  AttackResultFields f = Attack(5, {{1001, 10}});
  f.motion = 12;
  std::vector<uint8_t> bytes = gameserver::Plain(gameserver::AttackResult(f));
  const std::vector<uint8_t> before = bytes;
  ASSERT_EQ(scene->OnPacketEvent(kSingle, bytes.data()), 1);
  EXPECT_EQ(bytes, before);
  EXPECT_EQ(m->PendingHitTime, Now() + 300) << "motion 12 reacts as 9";
}

// --- What every entry leaves, misses and heals included ---

TEST_F(AttackResults, MissesAndHealsMarkTheAttackerAndTheTargetReacts) {
  SkillRow(30, 1, 6);
  struct Case {
    const char* name;
    int16_t skill;
    int32_t damage, hp;
  };
  // A miss, a heal and a hit differ in the hit points, 500, 520 and 480, but leave the same
  // traces: the attacker's id and name, and a reaction due 300 later. Those fields are zeroed
  // before each send so that a trace from the case before cannot pass for a new one.
  for (const Case c : {Case{"miss", -1, -3, 500}, Case{"heal", 30, -20, 520}, Case{"hit", -1, 20, 480}}) {
    KNHuman* a = Human(1001, kX + 1, kZ);
    std::snprintf(a->Name, sizeof a->Name, "Golem");
    AttackResultFields f = Attack(1001, {{77, c.damage}}, c.skill);
    f.motion = 5;
    player->LastAttackerId = 0, player->PendingHitTime = 0;
    std::memset(scene->attackScratch, 0, sizeof scene->attackScratch);
    ASSERT_EQ(Send(f), 1) << c.name;
    EXPECT_EQ(player->Status.Hp, c.hp) << c.name;
    EXPECT_EQ(player->LastAttackerId, 1001) << c.name;
    EXPECT_STREQ(scene->attackScratch, "Golem") << c.name;
    EXPECT_EQ(player->PendingHitTime, Now() + 300) << c.name << ": the hit reaction follows";
    player->Status.Hp = 500, scene->attackStatusWord = 500;
    a->BeginRemoval(), objects->RemoveNode(a);
    ClearTexts();
  }
}

// Attacker 1500 does not exist, so the handler stops once the miss on 1001 has been shown and
// leaves the second entry alone. Unlike the distance guard it still answers 1.
TEST_F(AttackResults, AMissOnScreenFromAnAttackerOutOfViewEndsTheRecord) {
  KNHuman* first = Human(1001, kX + 1, kZ);
  KNHuman* second = Human(1002, kX + 2, kZ);
  ASSERT_EQ(Send(Attack(1500, {{1001, -3}, {1002, 10}}, -1, kDouble)), 1);
  EXPECT_EQ(first->LastAttackerId, 1500);
  EXPECT_EQ(second->Status.Hp, 500) << "the entries after it are left";
  EXPECT_EQ(second->LastAttackerId, 0);
  EXPECT_EQ(TextStrings(), std::vector<std::string>{"miss"}) << "the miss itself is shown";
}

TEST_F(AttackResults, ExperienceAndCpRowsNeedThePlayerOnScreen) {
  SkillRow(30, 1, 6);
  auto* rows = new SListBox(-2, 10, 4, 0, 0, 300, 80, 0, 4, 1, 0);
  rows->SetControlID(65944);
  scene->ControlContainer->AddControl(rows);
  // The list was added after the scene had been set up, so its id has to be looked up again before
  // the handler can use it.
  scene->LookUpMoreControls({65944});
  ASSERT_EQ(scene->As<SListBox>(65944), rows);
  Human(5, kX + 1, kZ);
  objects->OwnCharacter.Experience = 5000;
  objects->Cp = 100;
  // Builds a heal by the player with new totals patched in. Each call below passes an experience
  // above and a Cp below the stored one, so both rows would be due.
  const auto heal = [&](uint32_t exp, int32_t cp) {
    std::vector<uint8_t> bytes = gameserver::Plain(gameserver::AttackResult(Attack(77, {{5, -10}}, 30)));
    WriteU32(bytes.data() + 12, static_cast<uint32_t>(cp));
    WriteU32(bytes.data() + 24, exp);
    return scene->OnPacketEvent(kSingle, bytes.data());
  };
  ASSERT_EQ(heal(5100, 90), 1);
  EXPECT_EQ(rows->rowCount, 2) << "experience and CP lines";
  // Moves the view and not the player, whose x on the screen becomes -500 * 0.01 = -5, far outside
  // the edge at -1.
  LookAt(kX + 500, kZ);  // the player's head off screen
  ClearTexts();
  ASSERT_EQ(heal(5200, 80), 1);
  EXPECT_EQ(objects->OwnCharacter.Experience, 5200u) << "the values are still stored";
  EXPECT_EQ(objects->Cp, 80);
  EXPECT_EQ(rows->rowCount, 2) << "but no line is added";
  EXPECT_TRUE(Texts().empty());
}

// --- The area path (target kinds 3..6) ---

TEST_F(AttackResults, TheAreaPathTakesEveryHitWithoutGuardCapOrReaction) {
  struct Case {
    int16_t skill;
    int targetKind;
    int otherKind;  // of the third entry's number
  };
  // For the third entry's text the skill number decides, 40 giving kind 7 and 200 kind 3, whereas
  // the player's own number has kind 4 in all five rows.
  const Case cases[] = {{40, 3, 7}, {40, 4, 7}, {40, 5, 7}, {40, 6, 7}, {200, 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "skill " << c.skill << " kind " << c.targetKind);
    SkillRow(c.skill, c.targetKind, 0);
    KNHuman* a = Human(1001, kX + 1, kZ);
    KNHuman* huge = Human(1002, kX + 2, kZ);
    KNHuman* far = Human(1003, kX + 30, kZ);
    player->Status.Hp = 500, scene->attackStatusWord = 500, player->PendingHitTime = 0;
    // Three entries for three rules: the player's display, 500 - 60 = 440; a damage of 2000000
    // that is applied but, being above 1000000, not shown; and a target 30 units away, which would
    // end a direct record but is hit here, 500 - 20 = 480.
    AttackResultFields f = Attack(1001, {{77, 60}, {1002, 2000000}, {1003, 20}}, c.skill, kWhole);
    f.motion = 5;
    testing::internal::CaptureStdout();
    const int answer = Send(f);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(out.find("damage font error"), std::string::npos) << "no distance guard";
    EXPECT_EQ(player->Status.Hp, 440);
    EXPECT_EQ(scene->attackStatusWord, 440);
    EXPECT_EQ(huge->Status.Hp, 0) << "no cap on the hit points";
    EXPECT_EQ(far->Status.Hp, 480);
    for (const KNHuman* t : {player, huge, far}) EXPECT_EQ(t->PendingHitTime, 0u) << "no hit reaction";
    const std::vector<KNFont3*> texts = Texts();  // newest first: the far target's, then the player's
    ASSERT_EQ(texts.size(), 2u) << "numbers above 1000000 are not shown";
    EXPECT_EQ(texts[0]->kind, c.otherKind);
    EXPECT_EQ(texts[1]->kind, 4);
    for (KNHuman* h : {a, huge, far}) h->BeginRemoval(), objects->RemoveNode(h);
    ClearTexts();
  }
}

// --- The one attack builder's echo ---

TEST_F(AttackResults, TheEchoHelperHandsTheSceneARecordOfItsTypesSize) {
  KNHuman* m = Human(1001, kX + 1, kZ);
  PacketAttack a;
  a.Type = kDouble;
  a.Id = a.AttackerId = 77;
  a.Motion = 5;
  a.Targets[0] = {1001, -2};
  uint8_t bytes[kAttackRecordSize];
  EncodeAttack(a, bytes);
  const std::vector<uint8_t> before(bytes, bytes + kAttackRecordSize);
  // The last argument sets the flags, 8 being bit 3. The motion plays and the hit points stay, as
  // with a local copy, while the bytes meant for sending remain untouched.
  EchoAttack(bytes, static_cast<uint16_t>(scene->Id), 8);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + kAttackRecordSize), before) << "the sent record stays as sent";
  EXPECT_EQ(player->Motion, 5) << "the copy reached the handler through the dispatch and played the attack";
  EXPECT_EQ(m->Status.Hp, 500);
  auto* right = player->skinMesh->rightTrail;
  if (right != nullptr) {
    EXPECT_NE(right->glowMode, 0) << "flags bit 3 flashes the weapons";
  }
}

// --- Effects ---

TEST_F(AttackResults, PreDamageEffectsOneRowPerSkill) {
  SkillRow(47, 1, 0, 3);
  struct Case {
    int16_t skill;
    int8_t motion;
    std::vector<int> sequences;  // oldest first
    int sparks, bolts, judgements, blades, poisons, arrows, starts;
  };
  // Three targets are named, the middle one with a miss of -3. Skill 33 makes one bolt for each
  // entry, the miss included, while skill 23 shows a single judgement for the whole record and
  // skill 99 nothing at all.
  const Case cases[] = {
      {47, 4, {55, 56, 55}, 0, 0, 0, 0, 0, 0, 0},
      {33, -3, {}, 0, 3, 0, 0, 3, 0, 0},  // each bolt leaves its poison cloud
      {6, 4, {67}, 1, 0, 0, 0, 0, 0, 0},
      {23, 4, {}, 0, 0, 1, 0, 0, 0, 0},
      {104, 4, {}, 0, 0, 0, 3, 0, 0, 0},
      {113, 4, {}, 0, 0, 0, 3, 3, 0, 0},
      {86, 4, {}, 0, 0, 0, 0, 0, 10, 0},
      {55, 4, {9}, 0, 0, 0, 0, 0, 0, 3},
      {99, 4, {}, 0, 0, 0, 0, 0, 0, 0},
  };
  SkillRow(33, 1, 0, 3);
  for (const Case& c : cases) {
    KNHuman* a = Human(5, kX + 1, kZ);
    std::vector<KNHuman*> ts;
    for (int k = 0; k < 3; ++k) ts.push_back(Human(1001 + k, kX + 2, kZ + static_cast<float>(k)));
    AttackResultFields f = Attack(5, {{1001, 10}, {1002, -3}, {1003, 10}}, c.skill, kWhole);
    f.motion = c.motion;
    ASSERT_EQ(Send(f), 1) << c.skill;
    EXPECT_EQ(Sequences(), c.sequences) << c.skill;
    EXPECT_EQ(Exactly<KNEffectSpark>(), c.sparks) << c.skill;
    EXPECT_EQ(Exactly<KNSkillThunderBolt>(), c.bolts) << c.skill;
    EXPECT_EQ(Exactly<KNSkillJudgement>(), c.judgements) << c.skill;
    EXPECT_EQ(Exactly<KNSkillFreezeBlade>(), c.blades) << c.skill;
    EXPECT_EQ(Exactly<KNSkillPoison>(), c.poisons) << c.skill;
    EXPECT_EQ(Exactly<KNArrow>(), c.arrows) << c.skill;
    EXPECT_EQ(Exactly<KNEffectStart>(), c.starts) << c.skill;
    // Marking leaves the nodes linked, so the loop can walk on through NextSibling; the purge
    // afterwards takes them out. Without it Sequences() would report the effects of the case
    // before.
    for (TreeNode* n = scene->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling) MarkRemoved(n);
    objects->PurgeRemovedNodes();
    for (KNHuman* t : ts) t->BeginRemoval(), objects->RemoveNode(t);
    a->BeginRemoval(), objects->RemoveNode(a);
    ClearTexts();
  }
}

// The motion byte chooses the effect of this skill: -3 brings the bolts of the test above, -1 this
// single sequence.
TEST_F(AttackResults, Skill33WithAPlainMotionStartsSequence4) {
  SkillRow(33, 1, 0, 3);
  Human(5, kX + 1, kZ), Human(1001, kX + 2, kZ);
  AttackResultFields f = Attack(5, {{1001, 10}}, 33);
  f.motion = -1;
  ASSERT_EQ(Send(f), 1);
  EXPECT_EQ(Sequences(), std::vector<int>{4});
  EXPECT_EQ(Count<KNSkillThunderBolt>(), 0);
}

TEST_F(AttackResults, WeaponTrailsFollowTheSkillOrTheMusic) {
  KNHuman* p = Human(5, kX + 1, kZ);
  KNHuman* m = Human(1001, kX + 2, kZ);
  p->skinMesh->rightTrail = new KNEffectSWSwing;
  m->skinMesh->rightTrail = new KNEffectSWSwing;
  struct Case {
    KNHuman* attacker;
    uint8_t skill;
    int32_t music;
    int16_t face;
    int32_t texture, suppress;
  };
  // For attacker 5 the skill picks the texture: 0 gives 217, 1 and 200 give 221, 75 and 110 give
  // 216, and 75 also sets the suppress flag. For 1001 the skill stays 0 and the music state
  // matters, together with FaceItem: under state 9, 175 gives 228 and 1 gives 225.
  const Case cases[] = {
      {p, 200, 2, 0, 221, 0}, {p, 0, 2, 0, 217, 0}, {p, 1, 2, 0, 221, 0}, {p, 75, 2, 0, 216, 1},
      {p, 110, 2, 0, 216, 0}, {m, 0, 6, 0, 221, 0}, {m, 0, 2, 0, 222, 0}, {m, 0, 5, 287, 226, 0},
      {m, 0, 9, 175, 228, 0}, {m, 0, 9, 1, 225, 0},
  };
  for (const Case& c : cases) {
    g_MusicState = c.music;
    c.attacker->FaceItem = c.face;
    scene->SetWeaponTrail(c.attacker, c.skill);
    EXPECT_EQ(c.attacker->skinMesh->rightTrail->texture, c.texture) << int{c.skill} << " music " << c.music;
    if (c.attacker == p) {
      EXPECT_EQ(p->skinMesh->rightTrail->suppressFlag, c.suppress) << int{c.skill};
    }
  }
  g_MusicState = 1;
  // No row of the table yields 5, so a texture written under state 1 would be noticed.
  m->skinMesh->rightTrail->texture = 5;
  scene->SetWeaponTrail(m, 0);
  EXPECT_EQ(m->skinMesh->rightTrail->texture, 5) << "other music leaves the trail";
  // The trails were created by this test; clearing the pointers after the delete keeps later code
  // from reaching freed memory through the meshes.
  for (KNHuman* h : {p, m}) delete h->skinMesh->rightTrail, h->skinMesh->rightTrail = nullptr;
}

// The effects an area skill shows after its damage: one row per skill, with or without a
// known caster; skill 97 (and 26 without a caster) ends the handling before the HUD's
// final clamp.
TEST_F(AttackResults, PostDamageEffectsOneRowPerAreaSkill) {
  struct Case {
    int16_t skill;
    bool caster;
    std::vector<int> sequences;
    int rings, holy, arrows, flashes, meteors, dusts, swings;
    int32_t word;  // the HUD's hit points after the record
  };
  const Case cases[] = {
      {17, true, {}, 1, 0, 0, 0, 0, 0, 0, 490},  {1, true, {66}, 0, 0, 0, 0, 0, 0, 0, 490},
      {1, false, {}, 0, 1, 0, 0, 0, 0, 0, 90},   {7, true, {}, 0, 0, 3, 0, 0, 0, 0, 490},
      {26, true, {32}, 0, 0, 0, 0, 0, 0, 0, 490}, {26, false, {}, 0, 0, 0, 1, 0, 0, 0, 90},
      {35, true, {3}, 0, 0, 0, 0, 0, 0, 0, 490},  {39, true, {}, 0, 0, 0, 0, 5, 0, 0, 490},
      {97, true, {}, 0, 0, 0, 0, 1, 0, 0, 90},   {0, true, {}, 0, 0, 0, 0, 0, 5, 8, 490},
      {0, false, {}, 0, 0, 0, 0, 0, 1, 0, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "skill " << c.skill << (c.caster ? " with" : " without") << " its caster");
    SkillRow(c.skill, 3, 0);
    KNHuman* a = Human(5, kX + 1, kZ);
    std::vector<KNHuman*> ts = {Human(1001, kX + 2, kZ), Human(1002, kX + 2, kZ + 1)};
    // The display starts at 100 on purpose, away from the character's 500. The hit takes them to
    // 90 and 490, and the final step then lifts the display to 490. A result of 90 therefore shows
    // that the handling ended before that step, as with skill 97.
    player->Status.Hp = 500, scene->attackStatusWord = 100;
    // Without a caster in view the entries must be out of view too, or the first shown
    // entry ends the record before the effects.
    AttackResultFields f = c.caster ? Attack(5, {{77, 10}, {1001, 10}, {1002, 10}}, c.skill, kWhole)
                                    : Attack(1600, {{9991, 10}}, c.skill, kWhole);
    ASSERT_EQ(Send(f), 1);
    EXPECT_EQ(Sequences(), c.sequences);
    EXPECT_EQ(Exactly<KNSkillFlameRing>(), c.rings);
    EXPECT_EQ(Exactly<KNSkillHolyTouch>(), c.holy);
    EXPECT_EQ(Exactly<KNArrow>(), c.arrows);
    EXPECT_EQ(Exactly<KNSkillFlash>(), c.flashes);
    EXPECT_EQ(Exactly<KNSkillMeteorStorm>(), c.meteors);
    EXPECT_EQ(Exactly<KNSkillHeavensDust>(), c.dusts);
    EXPECT_EQ(Exactly<KNSkillDoubleSwing>(), c.swings);
    // The record without a caster names an unknown target and does not strike the player, so the
    // display is not compared there.
    if (c.caster) {
      EXPECT_EQ(scene->attackStatusWord, c.word);
    }
    for (TreeNode* n = scene->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling) MarkRemoved(n);
    objects->PurgeRemovedNodes();
    for (KNHuman* t : ts) t->BeginRemoval(), objects->RemoveNode(t);
    a->BeginRemoval(), objects->RemoveNode(a);
    ClearTexts();
  }
}

// Skill 26 flashes the player's screen for a hostile caster of a higher level.
TEST_F(AttackResults, Skill26FlashesTheScreenOfAnEnemysTarget) {
  SkillRow(26, 3, 0);
  struct Case {
    const char* name;
    int32_t casterLevel, ownLevel, strength;  // the caster's status word at +42
    uint8_t party;
    uint16_t casterGuild, ownGuild, allyGuild;
    bool targeted;
    float duration;  // 0: no flash
  };
  // The length stays between 2000 and 4000: 2400 lies inside, and the next two rows meet the lower
  // and the upper limit. A caster of equal level, 30 against 30, flashes too. Guild 0 counts as no
  // guild: the first rows have 0 on all sides and still flash, while 7 against 7 does not.
  const Case cases[] = {
      {"twice the level", 60, 30, 30, 0, 0, 0, 0, true, 2400},
      {"short flashes last two seconds", 30, 30, 10, 0, 0, 0, 0, true, 2000},
      {"long ones four", 90, 30, 50, 0, 0, 0, 0, true, 4000},
      {"a player of level 0", 30, 0, 50, 0, 0, 0, 0, true, 2000},
      {"a party member", 60, 30, 30, 1, 0, 0, 0, true, 0},
      {"the same guild", 60, 30, 30, 0, 7, 7, 0, true, 0},
      {"the allied guild", 60, 30, 30, 0, 7, 3, 7, true, 0},
      {"the player not struck", 60, 30, 30, 0, 0, 0, 0, false, 0},
  };
  const int32_t savedAlly = objects->allyGuildId;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KNHuman* a = Human(5, kX + 1, kZ);
    Human(1001, kX + 2, kZ);
    a->Status.Level = c.casterLevel, player->Status.Level = c.ownLevel;
    a->Status.Attributes[1] = static_cast<uint16_t>(c.strength);
    a->PartyMember = c.party, a->GuildId = c.casterGuild, player->GuildId = c.ownGuild;
    objects->allyGuildId = c.allyGuild;
    scene->screenFlashStart = 0, scene->screenFlashDuration = 0;
    ASSERT_EQ(Send(Attack(5, {{static_cast<uint16_t>(c.targeted ? 77 : 1001), 10}}, 26)), 1);
    EXPECT_EQ(scene->screenFlashStart, c.duration > 0 ? Now() : 0u);
    EXPECT_EQ(scene->screenFlashDuration, c.duration);
    for (int id : {5, 1001}) {
      auto* h = dynamic_cast<KNHuman*>(objects->FindNodeInGroup2(id));
      h->BeginRemoval(), objects->RemoveNode(h);
    }
    for (TreeNode* n = scene->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling) MarkRemoved(n);
    objects->PurgeRemovedNodes();
    ClearTexts();
  }
  objects->allyGuildId = savedAlly;
  player->GuildId = 0;
}

// Skills 110 (with its caster's stamp old enough) and 116 shake the ground under the caster.
TEST_F(AttackResults, HeavySkillsShakeTheGroundAtTheirCaster) {
  auto* ground = new KNGround;
  scene->Ground = ground;
  scene->AddChild(ground);
  for (const int16_t skill : {int16_t{116}, int16_t{110}}) {
    KNHuman* a = Human(1001, kX + 3, kZ + 2);
    a->SlamTime = Now() - 5000;
    // Cleared for each skill, and the clock moves on by 3000 after each round, so the start time
    // found belongs to the record just sent.
    ground->shake = {};
    ASSERT_EQ(Send(Attack(1001, {{1002, 10}}, skill)), 1) << skill;
    EXPECT_EQ(ground->shake.start, Now()) << skill;
    EXPECT_FLOAT_EQ(ground->shake.x, kX + 3) << skill;
    EXPECT_FLOAT_EQ(ground->shake.z, kZ + 2) << skill;
    a->BeginRemoval(), objects->RemoveNode(a);
    for (TreeNode* n = scene->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling) MarkRemoved(n);
    objects->PurgeRemovedNodes();
    ClearTexts();
    Step(3000);
  }
  scene->Ground = nullptr;
}

// No skill row of the attack results makes the Bash, Cure, Haste or Heal effects: no
// packet names them (see the decisions).
TEST_F(AttackResults, NoSkillMakesTheBashCureHasteOrHealEffects) {
  const auto made = [&] {
    int n = 0;
    for (TreeNode* node = scene->EffectGroup->FirstChild; node != nullptr; node = node->NextSibling)
      n += dynamic_cast<KNSkillBash*>(node) != nullptr || dynamic_cast<KNSkillCure*>(node) != nullptr ||
           dynamic_cast<KNSkillHaste*>(node) != nullptr || dynamic_cast<KNSkillHeal*>(node) != nullptr;
    return n;
  };
  KNHuman* a = Human(5, kX + 1, kZ);
  Human(1001, kX + 2, kZ), Human(1002, kX + 2, kZ + 1);
  // 156 skills, two target kinds and four motions give 1248 records, so each number is tried on
  // both the direct and the area path. The answers are ignored, as just the effects matter here.
  for (int16_t skill = 0; skill <= 155; ++skill) {
    for (const int targetKind : {1, 3}) {
      SkillRow(skill, targetKind, 0, 3);
      for (const int8_t motion : {int8_t{4}, int8_t{-2}, int8_t{-3}, int8_t{-4}}) {
        AttackResultFields f = Attack(5, {{1001, 10}, {1002, 10}}, skill, kDouble);
        f.motion = motion;
        Send(f);
        EXPECT_EQ(made(), 0) << "skill " << skill << " kind " << targetKind << " motion " << int{motion};
        for (TreeNode* n = scene->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling) MarkRemoved(n);
        objects->PurgeRemovedNodes();
        ClearTexts();
        a->SetPositionAlias(kX + 1, 0, kZ);
        player->SetPositionAlias(kX, 0, kZ);  // skill 110 may have pushed it away
        Step(3000);
      }
    }
  }
}

// --- Skill 110's push-back ---

class MeteorRain : public AttackResults {
protected:
  void SetUp() override {
    AttackResults::SetUp();
    // Sets the origin of the move window close to the places used below: the first one, 2380 and
    // 3940, lies 130 and 140 cells from it.
    g_MoveOriginX = 2250, g_MoveOriginZ = 3800;
  }
  // Skill 110 from a monster three cells east of the player standing at (ox, oz).
  std::vector<uint8_t> Cast(float ox, float oz, bool hitsOwn) {
    player->SetPositionAlias(ox, 0, oz);
    LookAt(ox, oz);
    // The caster is created on the first call and moved on later ones, so a test with several
    // cases keeps one character 1001.
    caster = caster != nullptr ? caster : Human(1001, ox + 3, oz);
    caster->SetPositionAlias(ox + 3, 0, oz);
    caster->SlamTime = Now();
    AttackResultFields f = Attack(1001, {{static_cast<uint16_t>(hitsOwn ? 77 : 1001), 10}}, 110);
    f.pointX = static_cast<uint16_t>(ox), f.pointY = static_cast<uint16_t>(oz);
    return gameserver::Plain(gameserver::AttackResult(f));
  }
  // Casts with seed after seed until the push-back's own draw lets it go on (it clears
  // the automatic attack's target); the handler's answer, or -1.
  int Push(std::vector<uint8_t>& bytes) {
    // Whether the push goes on depends on a random draw, so up to 199 seeds are tried.
    // autoAttackTarget is set to 1001 before each try and becomes 0 when the draw succeeds.
    // Packets and texts are cleared before each try, so what remains belongs to the successful
    // one. If no seed works, -1 fails the caller's assertion.
    for (uint32_t seed = 1; seed < 200; ++seed) {
      platform::srand(seed);
      socket.Queued.clear();
      ClearTexts();
      scene->autoAttackTarget = 1001;
      player->LastPushBackTime = 0;
      const int answer = scene->OnPacketEvent(0x39D, bytes.data());
      if (scene->autoAttackTarget == 0) return answer;
    }
    return -1;
  }
  KNHuman* caster = nullptr;
};

TEST_F(MeteorRain, PushesThePlayerAwayFromTheArenaCentreWithinItsBox) {
  struct Case {
    float x, z;
    int toX, toZ;
  };
  // The first place lies above the centre cell (2365, 3930) on both axes and is pushed 5 cells
  // outwards on each, 2380 to 2385 and 3940 to 3945. The second lies level with the centre, so z
  // stays 3930, and x goes from 2343 to 2341, 2 cells instead of 5, where the box ends.
  for (const Case c : {Case{2380.5f, 3940.5f, 2385, 3945}, Case{2343.5f, 3930.5f, 2341, 3930}}) {
    std::vector<uint8_t> bytes = Cast(c.x, c.z, true);
    ASSERT_EQ(Push(bytes), 1);
    const auto moves = Sent(PacketType::Move);
    ASSERT_EQ(moves.size(), 1u) << c.x;
    const PacketMove move = PacketMove::Read(moves[0].data());
    // Start and destination are both the cell arrived at, so the packet names the new place and
    // not the way there.
    EXPECT_EQ(move.StartX, c.toX);
    EXPECT_EQ(move.StartZ, c.toZ);
    EXPECT_EQ(move.DestX, c.toX);
    EXPECT_EQ(move.DestZ, c.toZ);
    EXPECT_EQ(move.MoveKind, 2);
    EXPECT_EQ(player->LastPushBackTime, Now());
    EXPECT_EQ(scene->lastSentMoveEnd[0], c.toX);
    EXPECT_GE(Count<KNSkillMeteorStorm>(), 1);
  }
}

// No move is sent when the destination equals the player's own cell. The draw has still cleared
// the attack target, which is how Push() recognises the try, and the handler answers 1 before it
// gets to the damage texts.
TEST_F(MeteorRain, WithoutARouteTheHandlingEnds) {
  std::vector<uint8_t> bytes = Cast(2365.5f, 3930.5f, true);
  ASSERT_EQ(Push(bytes), 1) << "the centre: the destination is the player's own cell";
  EXPECT_TRUE(Sent(PacketType::Move).empty());
  EXPECT_EQ(scene->autoAttackTarget, 0);
  EXPECT_TRUE(Texts().empty()) << "no damage shown after the ended handling";
}

}  // namespace
