// The skill bar: the slot keys (with the swallowed digit), the quick-slot bytes and icons,
// the assignment record with its class-relative bytes, the stop before a cast while
// walking, the aim (twice casts, another slot cancels, the decal's point and cell), the
// range test with the clipped line cast and the walk toward a monster beyond range, the
// 15-second approach, the line search, the rotation during the automatic attack and the
// targets never attackable.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "SkillFixture.h"
#include "game/characters/movement/PacketMove.h"
#include "game/effects/skills/KNSkillAimDecal.h"
#include "game/field/combat/SkillSlots.h"
#include "game/ui/grids/ItemRequests.h"
#include "game/ui/grids/SGridControl.h"
#include "game/ui/grids/SGridControlItem.h"
#include "game/world/terrain/KNGround.h"

namespace {

using skill_testing::CellHuman;
using skill_testing::SkillFixture;

// Calls the scene's skill-bar methods directly and reads the outcome from the slot bytes and
// selection in ObjectManager, the scene's skillCastState and skillCastParams arrays, and the
// packets queued by the recording connection. The set-up hangs two grids and an aim decal into the
// scene made by the base fixture, so the base set-up has to run first. A test gives the player a
// skill, selects a slot by key and then casts; where time matters it moves the clock with Step,
// because the scene is handed the timer's server time. The slot byte and the bar icon are separate
// state, and a test that needs both must fill both.
class SkillBar : public SkillFixture {
protected:
  void SetUp() override {
    SkillFixture::SetUp();
    // Pins the attack interval to 500 ms, so a Step of a second or more always clears it and a
    // second cast is not held back by the interval.
    scene->AttackIntervalOverride = 500;
    for (int bar = 0; bar < 2; ++bar) {
      // Slot numbers run through both bars: slot / 10 picks the bar and slot % 10 the column, so
      // slot 14 is column 4 of the second bar.
      bars[bar] = new SGridControl(-2, 1, 10, 0, 0, 200, 20, 0);
      scene->ControlContainer->AddControl(bars[bar]);
      scene->skillBarGrids[bar] = bars[bar];
    }
    // The first bar is the shown one at the start of each test, which makes the digit keys mean
    // slots 0 to 9.
    bars[1]->visible = 0;
    decal = new KNSkillAimDecal;
    scene->EffectGroup->AddChild(decal);
    scene->skillAimDecal = decal;
  }
  // Puts a skill's icon into a bar cell and its byte into the slot.
  void Fill(int slot, int skill) {
    // The byte is the stored form of the skill, not always its number: skill 5 is stored as 5, but
    // skill 224 as 129.
    objects->SkillBar[slot] = SlotByteOfSkill(skill);
    auto* data = new ItemData;
    data->ItemIndex = static_cast<int16_t>(SkillIconItem(skill));
    bars[slot / 10]->PlaceItemAsIcon(new SGridControlItem(0, 0, data), slot % 10, 0);
  }
  // Aims through the touch offsets: the point is the player's position plus (dx, dz).
  void AimAt(float dx, float dz) {
    // A 1 in element 1 makes the scene take the aim from the two offsets after it. The array holds
    // int32 values, so the floats go in by their bits; a plain conversion would turn 3.3 into the
    // integer 3 and be read back as a different float.
    scene->skillAimState[1] = 1;
    scene->skillAimState[2] = std::bit_cast<int32_t>(dx);
    scene->skillAimState[3] = std::bit_cast<int32_t>(dz);
  }
  SGridControl* bars[2] = {};
  KNSkillAimDecal* decal = nullptr;
};

TEST_F(SkillBar, QuickSlotBytesAndIcons) {
  const struct {
    uint8_t byte;
    int skill;
  } bytes[] = {{0, 0},        {104, 104},      {105, 200},      {152, 247},     {153, kNoSkill},
               {170, kNoSkill}, {200, 200},    {247, 247},      {248, kNoSkill}, {255, kNoSkill}};
  for (const auto& b : bytes) EXPECT_EQ(SkillOfSlotByte(b.byte), b.skill) << int{b.byte};
  // Writing picks the low form of the two, 224 - 95 = 129, and a missing skill becomes 255, the
  // byte of an empty slot.
  EXPECT_EQ(SlotByteOfSkill(224), 129);
  EXPECT_EQ(SlotByteOfSkill(-1), 255);
  const struct {
    int skill, icon;
  } icons[] = {{0, 5000}, {102, 5102}, {103, 5103}, {104, 5105}, {200, 5400}, {247, 5447}, {150, 0}};
  for (const auto& i : icons) {
    EXPECT_EQ(SkillIconItem(i.skill), i.icon) << i.skill;
    if (i.icon != 0) {
      EXPECT_EQ(SkillOfIconItem(i.icon), i.skill);
    }
  }
  // The way back is not one to one: 5103 and 5104 both give skill 103, and 5105 and 5106 both give
  // 104.
  EXPECT_EQ(SkillOfIconItem(5104), 103);
  EXPECT_EQ(SkillOfIconItem(5106), 104);
  EXPECT_EQ(SkillOfIconItem(4999), kNoSkill);
}

TEST_F(SkillBar, SlotKeysSelectOnTheShownBar) {
  const struct {
    int key;
    bool second;
    // '1' to '9' are slots 0 to 8 and '0' is slot 9; with the second bar shown 10 is added, so '('
    // gives 8 + 10 = 18. A slot of -1 marks a key that is not taken.
    int answer, slot;
  } rows[] = {{'1', false, 1, 0}, {'9', false, 1, 8}, {'0', false, 1, 9},  {'0', true, 1, 19},
              {'?', false, 1, 5}, {'!', false, 1, 0}, {')', false, 1, 9},  {'^', false, 0, -1},
              {'a', false, 0, -1}, {'(', true, 1, 18}};
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<char>(row.key));
    // No row expects slot 3, so finding it afterwards proves that a refused key left the selection
    // alone.
    objects->SelectedSkillBarSlot = 3;
    bars[1]->visible = row.second ? 1 : 0;
    EXPECT_EQ(scene->SelectSkillBarSlot(row.key), row.answer);
    EXPECT_EQ(objects->SelectedSkillBarSlot, row.slot < 0 ? 3 : row.slot);
  }
}

TEST_F(SkillBar, TheSelectedCellIsMarkedAndADigitAfterANumpadMotionOnlyClearsTheFlag) {
  Learn(3, 2, 1);
  // Skill 5 is never learned here; slot 4 serves just to be selected. Skill 3 strikes the player
  // itself, so its cast later needs no target.
  Fill(0, 3), Fill(4, 5);
  ASSERT_EQ(scene->SelectSkillBarSlot('5'), 1);
  // Texture 200 marks the selected icon and 199 the others; selecting has to repaint both.
  EXPECT_EQ(bars[0]->GetItemByOrigin(4, 0)->sprite.textureIndex, 200);
  EXPECT_EQ(bars[0]->GetItemByOrigin(0, 0)->sprite.textureIndex, 199);

  scene->swallowNextDigit = 1;
  // The key still answers 1, so it counts as handled although neither selection nor cast follows.
  EXPECT_EQ(scene->OnSkillSlotKey('1'), 1);
  EXPECT_EQ(scene->swallowNextDigit, 0);
  EXPECT_EQ(objects->SelectedSkillBarSlot, 4) << "nothing selected";
  EXPECT_TRUE(Attacks().empty());
  EXPECT_EQ(scene->OnSkillSlotKey('1'), 1);
  EXPECT_EQ(objects->SelectedSkillBarSlot, 0);
  EXPECT_EQ(Attacks().size(), 1u) << "the next digit selects and casts";
}

TEST_F(SkillBar, AWalkingPlayerStopsOnceAndCastsWhenItStands) {
  Learn(3, 2, 1);
  player->Motion = 2;
  // The position lies in cell (2103, 2100) at fractions 0.25 and 0.75. Offsets are sent in 1/256
  // of a cell from the centre: (0.25 - 0.5) * 256 = -64 and (0.75 - 0.5) * 256 = 64.
  player->x = 2103.25f, player->z = 2100.75f;
  scene->lastSentMoveEnd[0] = 2108, scene->lastSentMoveEnd[1] = 2100;
  ASSERT_EQ(scene->OnSkillSlotKey('1'), 1);
  const auto stops = Sent(PacketType::MoveTo);
  ASSERT_EQ(stops.size(), 1u);
  const PacketMove stop = PacketMove::Read(stops[0].data());
  EXPECT_EQ(stop.StartX, 2108) << "from the pending move's end";
  EXPECT_EQ(stop.DestX, 2103);
  EXPECT_EQ(stop.DestZ, 2100);
  EXPECT_EQ(stop.DestOffsetX, -64) << "a quarter cell left of the centre";
  EXPECT_EQ(stop.DestOffsetZ, 64);
  // State 2 means the slot is waiting; the frame step below picks it up once Motion is back at 0.
  EXPECT_EQ(scene->skillCastState[0], 2);
  EXPECT_TRUE(Attacks().empty());
  ASSERT_EQ(scene->OnSkillSlotKey('1'), 1);
  EXPECT_EQ(Sent(PacketType::MoveTo).size(), 1u) << "the last move was already a stop";

  player->Motion = 0;
  scene->UpdateAutoAttackState(Now());
  EXPECT_EQ(Attacks().size(), 1u) << "cast once the player stands";
}

TEST_F(SkillBar, TheAssignmentRecordCarriesClassRelativeBytes) {
  objects->OwnCharacter.Class = 2;
  // The slot keeps the full number 48 in memory; the packet carries 48 - 2 * 24 = 0. Bytes for
  // skills 200 and up do not depend on the class and go out as stored.
  objects->SkillBar[0] = 48;
  SGridControlItem icon(0, 0, new ItemData{5424, {}});  // skill 224
  scene->AssignSkillToBar(1, &icon);
  const auto sent = Sent(0x378);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), static_cast<size_t>(kPacketQuickSlotSize));
  EXPECT_EQ(ReadU16(sent[0].data() + 6), 77);
  // The slot bytes start at offset 12, so slot n travels at 12 + n.
  EXPECT_EQ(sent[0][12], 0) << "skill 48 of class 2";
  EXPECT_EQ(sent[0][13], 129) << "skill 224 sent unchanged";
  EXPECT_EQ(objects->SkillBar[1], 129);
  ASSERT_NE(bars[0]->GetItemByOrigin(1, 0), nullptr);
  EXPECT_EQ(bars[0]->GetItemByOrigin(1, 0)->GetItemData()->ItemIndex, 5424);

  g_SkillData[224].Passive = 1;
  scene->AssignSkillToBar(2, &icon);
  EXPECT_EQ(Sent(0x378).size(), 1u) << "a skill not castable is not assigned";
}

TEST_F(SkillBar, AimingTwiceCastsAndAnotherSlotCancels) {
  objects->OwnCharacter.LearnedSkills |= 1u << 7;
  g_SkillData[7] = SkillDataEntry{};
  g_SkillData[7].TargetKind = 4, g_SkillData[7].MaxTargets = 5, g_SkillData[7].Range = 8, g_SkillData[7].Aggressive = 1;
  Fill(0, 7);
  Learn(3, 2, 1);
  // Learn always writes its skill into slot 0, so skill 3 has to be moved to slot 1 and skill 7
  // put back into slot 0.
  objects->SkillBar[1] = 3;
  objects->SkillBar[0] = 7;
  AimAt(3.3f, 0.0f);
  ASSERT_EQ(scene->SelectSkillBarSlot('1'), 1);
  ASSERT_EQ(scene->CastSelectedSkill(Now()), 1);
  // Element 10 holds the slot being aimed, -1 for none; 13 tells whether the aim is valid and 11
  // is the aimed cell's x: 2100.5 + 3.3 = 2103.8, cell 2103.
  EXPECT_EQ(scene->skillCastState[10], 0) << "aiming";
  EXPECT_EQ(scene->skillCastState[13], 1);
  EXPECT_EQ(scene->skillCastState[11], 2103);
  EXPECT_EQ(decal->ready, 1);
  EXPECT_TRUE(Attacks().empty());
  ASSERT_EQ(scene->CastSelectedSkill(Now()), 1);
  EXPECT_EQ(scene->skillCastState[10], -1);
  ASSERT_EQ(Attacks().size(), 1u);
  EXPECT_EQ(ReadU16(Attacks()[0].data() + 38), 2103) << "cast at the aimed cell";

  Step(5000);
  AimAt(2.0f, 0.0f);
  scene->SelectSkillBarSlot('1');
  scene->CastSelectedSkill(Now());
  ASSERT_EQ(scene->skillCastState[10], 0);
  scene->SelectSkillBarSlot('2');
  scene->CastSelectedSkill(Now());
  EXPECT_EQ(scene->skillCastState[10], -1) << "the other slot cancelled the aim";
  EXPECT_EQ(decal->ready, 0);
  EXPECT_EQ(Attacks().size(), 2u) << "and cast its own skill";
}

TEST_F(SkillBar, TheAimedPointKeepsInsideItsCellAndTheConeNeedsADirection) {
  objects->OwnCharacter.LearnedSkills |= 1u << (86 % 24);
  objects->OwnCharacter.Class = 3;
  g_SkillData[86] = SkillDataEntry{};
  g_SkillData[86].TargetKind = 5, g_SkillData[86].MaxTargets = 5;
  objects->SkillBar[0] = 86;
  scene->skillCastState[10] = 0;
  // 2100.5 + 2.5 is exactly 2103.0, so the point is moved 0.002 inward. Floats near 2103 lie about
  // 0.00024 apart, and the comparison allows four such steps, so it still tells 2103.002 from
  // 2103.0.
  AimAt(2.5f, 0.0f);  // exactly on the edge of cell 2103
  EXPECT_EQ(scene->UpdateSkillAimDecal(), 2103);
  EXPECT_FLOAT_EQ(scene->skillCastParams[3], 2103.002f);
  EXPECT_EQ(scene->skillCastState[13], 1);
  AimAt(0, 0);
  scene->UpdateSkillAimDecal();
  EXPECT_EQ(scene->skillCastState[13], 0) << "a cone aimed at the player's own spot";
  EXPECT_EQ(decal->ready, 0);
  EXPECT_EQ(scene->CastAimedSkill(Now()), 1) << "refused with the sound; the aim stays";
  EXPECT_EQ(scene->skillCastState[10], 0);
  EXPECT_TRUE(Attacks().empty());
  int32_t radius = 0;
  EXPECT_EQ(KNFieldScene::GetSkillAimKind(86, &radius), 2);
  EXPECT_EQ(radius, 7);
  // The radius still holds 7 from the call before, so reading 0 proves that it was written.
  EXPECT_EQ(KNFieldScene::GetSkillAimKind(98, &radius), 1);
  EXPECT_EQ(radius, 0);
  EXPECT_EQ(KNFieldScene::GetSkillAimKind(300, &radius), 0);
}

TEST_F(SkillBar, ALineAimedBeyondItsRangeAtEmptyGroundIsClippedAndAMonsterBeyondIsWalkedTo) {
  // Skill 12 as an area skill, so that the clipped point shows in the record's centre.
  Learn(12, 4, 5, 4);
  Fill(0, 12);
  scene->skillCastParams[5] = 2110.5f, scene->skillCastParams[6] = 2100.5f;
  EXPECT_TRUE(scene->IsAimInRange(0, 2110, 2100)) << "nothing on the line";
  // The aim is ten cells away and the range four, so the cast lands at 2100.5 + 4 = 2104.5, cell
  // 2104.
  ASSERT_EQ(scene->CastSkillAt(0, 2110, 2100, Now()), 1);
  ASSERT_EQ(Attacks().size(), 1u);
  EXPECT_EQ(ReadU16(Attacks()[0].data() + 38), 2104) << "four cells from the player";

  Monster(2108.5f, 2100.5f);
  EXPECT_FALSE(scene->IsAimInRange(0, 2110, 2100)) << "a monster beyond the range on the line";
  KNGround ground;
  scene->Ground = &ground;
  // Sets up a pending approach by hand: the slot in 5, the aimed cell in 6 and 7, the start time
  // in 8, and in 9 the time of the walk order, 0 while none was given.
  scene->skillCastState[5] = 0, scene->skillCastState[6] = 2110, scene->skillCastState[7] = 2100;
  scene->skillCastState[8] = static_cast<int32_t>(Now()), scene->skillCastState[9] = 0;
  scene->ApproachAimedSkill(Now());
  EXPECT_EQ(scene->skillCastState[9], static_cast<int32_t>(Now())) << "the walk ordered";
  EXPECT_EQ(scene->skillCastState[5], 0);
  Step(499);
  scene->ApproachAimedSkill(Now());
  EXPECT_EQ(scene->skillCastState[5], 0);
  Step(1);
  scene->ApproachAimedSkill(Now());
  EXPECT_EQ(scene->skillCastState[5], -1) << "stopped short of range";

  scene->skillCastState[5] = 0, scene->skillCastState[9] = 0;
  scene->skillCastState[8] = static_cast<int32_t>(Now());
  // Motion 2 keeps the player walking, so the age of the approach ends it and not the standing
  // still tested above.
  player->Motion = 2;
  Step(15001);
  scene->ApproachAimedSkill(Now());
  EXPECT_EQ(scene->skillCastState[5], -1) << "an approach lives 15000 ms";
  // The ground is a local object, so the scene must let go of it before this scope ends.
  scene->Ground = nullptr;
}

TEST_F(SkillBar, LineTargetsAreSortedAlongTheLineAndTheFurtherOnesStored) {
  const struct {
    int32_t id;
    float x, z;
  } on[] = {{1003, 2104.5f, 2100.5f}, {1001, 2102.5f, 2100.5f}, {1002, 2103.5f, 2101.0f},
            {1004, 2103.5f, 2101.2f}, {1005, 2099.5f, 2100.5f}, {1006, 2108.5f, 2100.5f}};
  for (const auto& o : on) Place(o.id, o.x, o.z);
  KNHuman* nearest = scene->FindLineTargets(2100.5f, 2100.5f, 2101.5f, 2100.5f, 5, true);
  ASSERT_NE(nearest, nullptr);
  EXPECT_EQ(nearest->Id, 1001);
  ASSERT_EQ(scene->skillCastCount, 2) << "1004 is 0.7 across, 1005 behind, 1006 past 5 + 1.5";
  EXPECT_EQ(scene->skillCastScratch[0], 1002);
  EXPECT_EQ(scene->skillCastScratch[1], 1003);
  EXPECT_EQ(scene->FindLineTargets(2100.5f, 2100.5f, 2100.505f, 2100.5f, 5, true), nullptr) << "no direction";
  // 1001 stands 2 cells along, so a range of 1 finds nobody here, though the 1.5 of slack would
  // have reached it.
  EXPECT_EQ(scene->FindLineTargets(2100.5f, 2100.5f, 2101.5f, 2100.5f, 1, false), nullptr)
      << "the nearest lies beyond the range";

  // Fifteen more between 1 and 2.4 cells along make eighteen candidates; one is returned and
  // twelve are stored.
  for (int i = 0; i < 15; ++i) Place(1100 + i, 2101.5f + 0.1f * i, 2100.5f);
  scene->FindLineTargets(2100.5f, 2100.5f, 2101.5f, 2100.5f, 5, true);
  EXPECT_EQ(scene->skillCastCount, 12) << "thirteen at most";
}

TEST_F(SkillBar, TheRotationVisitsTheLastSlotsOfTheShownBarSkippingEmptyOnes) {
  scene->autoAttackOn = 1;
  scene->autoAttackLevel = 4;
  // Slot 8 stays empty, so the selection goes from 7 to 9 and then wraps to 6. Skill 3 is not
  // learned here: the rotation goes by the slot bytes.
  for (const int slot : {6, 7, 9}) Fill(slot, 3);
  objects->SelectedSkillBarSlot = 0;
  std::vector<int> visited;
  for (int i = 0; i < 4; ++i) {
    scene->AdvanceAutoSkill();
    visited.push_back(objects->SelectedSkillBarSlot);
  }
  EXPECT_EQ(visited, (std::vector<int>{6, 7, 9, 6}));
  EXPECT_EQ(bars[0]->GetItemByOrigin(6, 0)->sprite.textureIndex, 200);
  scene->autoAttackOn = 0;
  EXPECT_EQ(scene->AdvanceAutoSkill(), 0);
  EXPECT_EQ(objects->SelectedSkillBarSlot, 6);
}

TEST_F(SkillBar, OwnAndAlliedGuildsAreNeverAttackable) {
  objects->OwnCharacter.GuildId = 7;
  objects->allyGuildId = 8;
  const struct {
    int32_t id;
    uint16_t guild;
    int combat;
    bool attackable;
  } rows[] = {{1001, 0, 0, true}, {1002, 7, 1, false}, {1003, 8, 1, false}, {5, 7, 1, false},
              {6, 9, 1, true},    {7, 9, 0, false}};
  for (const auto& row : rows) {
    CellHuman* t = Place(row.id, 2102.5f, 2100.5f);
    t->GuildId = row.guild, t->combat = row.combat;
    EXPECT_EQ(scene->IsAttackableTarget(t), row.attackable) << row.id;
  }
}

TEST_F(SkillBar, SpaceLocksTheAttackOnTheSelectedTargetAndReleasesIt) {
  CellHuman* m = Monster(2102.5f, 2100.5f);
  scene->selectedTargetId = m->Id;
  EXPECT_EQ(scene->OnSpaceAttack('x'), 0);
  EXPECT_EQ(scene->OnSpaceAttack(' '), 1);
  EXPECT_EQ(scene->attackLock, 1);
  EXPECT_EQ(scene->OnSpaceAttack(' '), 1);
  EXPECT_EQ(scene->attackLock, 0);
  m->Dying = 1;
  EXPECT_EQ(scene->OnSpaceAttack(' '), 1);
  EXPECT_EQ(scene->selectedTargetId, 0) << "a dead target ends the selection";
}

TEST_F(SkillBar, TheCommonSkillCellUnderTheCursorAndAGridWithoutSize) {
  const struct {
    float width, height, x, y;
    bool found;
    int column, row;
  } rows[] = {{120, 40, 0, 0, true, 0, 0},   {120, 40, 119, 39, true, 5, 1}, {120, 40, 45, 25, true, 2, 1},
              {0, 40, 10, 10, false, 0, 0},  {120, 0, 10, 10, false, 0, 0},  {0.5f, 40, 0, 0, false, 0, 0}};
  for (const auto& r : rows) {
    int column = 0, row = 0;
    EXPECT_EQ(CommonSkillCell(r.width, r.height, r.x, r.y, &column, &row), r.found) << r.width << "x" << r.height;
    if (r.found) {
      EXPECT_EQ(column, r.column);
      EXPECT_EQ(row, r.row);
    }
  }
}

}  // namespace
