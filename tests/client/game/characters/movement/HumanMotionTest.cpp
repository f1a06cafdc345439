// Motions: remaps by class and skin, the rows of walkers and riders and the face tiers,
// frame times from the move speed and the attack interval, trail starts, and the two
// attack tests of the local player and of everyone else.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "../CharacterFixture.h"
#include "game/core/data/GameTables.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/weapons/KNEffectSWSwing.h"
#include "game/render/skin/KNSkinMesh.h"

namespace {

using character_testing::CharacterFixture;

// Each test fills the animation tables, calls SetAnimation on a character and reads back its
// motion together with the mesh's animation slot and frame time. The attack tests then ask
// IsInAttackWindup and IsInAttackMotion about moments around the hit and the end of the attack.
// The tables are globals shared by every character, so a test fills its rows before the call that
// reads them, and the teardown zeroes them for the next test. The character needs a mesh, because
// without one SetAnimation changes nothing.
class HumanMotion : public CharacterFixture {
protected:
  void TearDown() override {
    std::memset(g_AniSound, 0, sizeof g_AniSound);
    std::memset(g_AniSoundVariants, 0, sizeof g_AniSoundVariants);
    std::memset(g_AnimationIndex, 0, sizeof g_AnimationIndex);
    CharacterFixture::TearDown();
  }
  KNHuman* WithBody(int32_t skin, int32_t id = 5) {
    KNHuman* h = NewHuman(id);
    h->skinType = skin;
    uint16_t look[16] = {};
    h->skinMesh = new KNSkinMesh(look, nullptr, skin, 0, nullptr, 1, 0, 0, 0);
    h->skinMesh->owner = h;
    return h;
  }
  // For skins such as 0 and 3 the animation number is no mesh slot yet: it is looked up in
  // g_AnimationIndex by skin, weapon motion type and number. Skins 9 and 31 play it directly.
  static void Row(int skin, int row, int animation, int frameTime, int sound = 0) {
    g_AniSound[skin][0][row] = frameTime;
    g_AniSound[skin][1][row] = animation;
    g_AniSound[skin][2][row] = sound;
  }
};

TEST_F(HumanMotion, ALocalPlayersAttackSplitsAtThirtyOrFortyPercent) {
  KNHuman* h = WithBody(0, 1);
  scene->Player = h;
  h->Motion = 4;
  h->MotionStartTime = 50000;
  // With the default interval of 1000 ms the hit falls at 30 %, so 299 ms is still windup and 300
  // ms is past it.
  EXPECT_TRUE(h->IsInAttackWindup(50299));
  EXPECT_FALSE(h->IsInAttackWindup(50300));
  EXPECT_TRUE(h->IsInAttackMotion(50300));
  EXPECT_TRUE(h->IsInAttackMotion(50999));
  EXPECT_FALSE(h->IsInAttackMotion(51000));

  Item(700, 1, 0);
  // Ability 21 with value 102 on the item in slot 6 moves the split to 40 %: 400 ms of the same
  // 1000.
  Ability(700, 21, 102);
  objects->OwnCharacter.Equipment[6].ItemIndex = 700;
  EXPECT_TRUE(h->IsInAttackWindup(50399));
  EXPECT_FALSE(h->IsInAttackWindup(50400));
  EXPECT_FALSE(h->IsInAttackMotion(50399)) << "never both at once";

  // The override replaces the interval, so 1999 ms after the start still lies inside the attack.
  scene->AttackIntervalOverride = 2000;
  EXPECT_TRUE(h->IsInAttackMotion(51999));
  // One millisecond after the start would be windup for motion 4; motion 10 counts as no attack at
  // all.
  h->Motion = 10;
  EXPECT_FALSE(h->IsInAttackWindup(50001));
  EXPECT_FALSE(h->IsInAttackMotion(50001));
}

TEST_F(HumanMotion, AnAttackLastsOneAttackInterval) {
  Row(0, 4, 3, 50);
  g_AnimationIndex[0][0][3] = 12;
  KNHuman* h = WithBody(0);
  h->AttackInterval = 1000;
  h->SetAnimation(4, 1);
  EXPECT_EQ(h->Motion, 4);
  EXPECT_EQ(h->skinMesh->currentMotion, 12);
  EXPECT_EQ(h->skinMesh->frameTime, 31) << "10 frames: 1000 / (4 x 8)";
  EXPECT_EQ(h->MotionStartTime, timer.GetServerTime());
  // Someone else's attack: the hit at 30 % of the animation's length, the end after it.
  const uint32_t start = h->MotionStartTime, length = 8 * 31 * 4;
  // The length is 8 x 31 x 4 = 992 ms and 30 % of it is 297 in whole numbers: windup lasts through
  // 296 ms, the attack from 297 through 991.
  EXPECT_TRUE(h->IsInAttackWindup(start + 30 * length / 100 - 1));
  EXPECT_TRUE(h->IsInAttackMotion(start + 30 * length / 100));
  EXPECT_FALSE(h->IsInAttackMotion(start + length));
  // The clock alone would still say windup at the start time; the key frame reached overrules it.
  h->skinMesh->currentKeyFrame = 5;
  EXPECT_FALSE(h->IsInAttackWindup(start)) << "past the fifth frame";
}

// Frame times come from "AniSound4.txt" and frame counts from the skin files: a motion made
// of huge ones lasts the longest time the clock can tell (2^31 - 1 ms) and overflows nothing.
TEST_F(HumanMotion, HugeFrameTimesAndCountsMakeTheLongestMotion) {
  struct Case {
    uint32_t frames;
    int32_t frameTime;
  };
  // The first case would be 8 x 2^29 x 4 = 2^34 ms, which wraps to 0 in 32 bits. All three must be
  // held at 2^31 - 1 instead.
  const Case cases[] = {{10, 1 << 29}, {INT32_MAX, 2}, {INT32_MAX, INT32_MAX}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case c = cases[i];
    SCOPED_TRACE(testing::Message() << c.frames << " frames of " << c.frameTime << " ms");
    meshes.skins[0].frameCounts[12] = c.frames;
    KNHuman* h = WithBody(0, 900 + static_cast<int32_t>(i));
    // Slot and frame time are set by hand, since SetAnimation would work the frame time out from
    // the attack interval.
    h->skinMesh->currentMotion = 12;
    h->skinMesh->frameTime = c.frameTime;
    h->Motion = 4;
    const uint32_t start = h->MotionStartTime = timer.GetServerTime();
    // 30 % of 2147483647 is 644245094, so 600000000 lies before the hit and 700000000 after it.
    EXPECT_TRUE(h->IsInAttackWindup(start + 600000000)) << "30 % of 2^31 - 1";
    EXPECT_TRUE(h->IsInAttackMotion(start + 700000000));
    EXPECT_FALSE(h->IsInAttackMotion(start + INT32_MAX));
  }
}

TEST_F(HumanMotion, AttacksStartTheTrailsLongerWhenRiding) {
  Row(0, 4, 3, 50);
  Row(0, 32, 4, 50);
  g_AnimationIndex[0][0][3] = 12;
  g_AnimationIndex[0][0][4] = 13;
  KNHuman* h = WithBody(0);
  KNEffectSWSwing left, right;
  h->skinMesh->leftTrail = &left, h->skinMesh->rightTrail = &right;
  h->LeftTrail = h->RightTrail = 1;
  h->LeftTrailLength = 1.0f, h->RightTrailLength = 2.0f;
  h->SkillMotionCount = 3;
  h->SetAnimation(4, 1);
  EXPECT_FLOAT_EQ(right.bladeLength, 2.0f);
  EXPECT_FLOAT_EQ(left.bladeLength, 1.0f);
  EXPECT_EQ(right.swingStart, timer.GetServerTime());
  EXPECT_EQ(h->SkillMotionCount, 3) << "an attack keeps the skill sequence";
  h->Mounted = 1;
  // The left length of 1.0 grows by a fifth in the saddle to 1.2, and the right trail's own 2.0 is
  // not used.
  h->LeftWeaponClass = 41;  // two-handed: the right trail takes the left length
  h->SetAnimation(4, 1);
  EXPECT_FLOAT_EQ(right.bladeLength, 1.2f);
  EXPECT_FLOAT_EQ(left.bladeLength, 1.2f);
  EXPECT_EQ(h->skinMesh->currentMotion, 13) << "a rider plays row 28 + motion";
  left.fireAuraFlag = right.sparkleFlag = 1;
  h->Mounted = 0;
  h->SetAnimation(2, 1);
  EXPECT_EQ(left.fireAuraFlag, 0) << "walking clears the trail flags";
  EXPECT_EQ(right.sparkleFlag, 0);
  EXPECT_EQ(h->SkillMotionCount, 0);
  // The trails are locals of this test, so the mesh must let go of them before they leave scope.
  h->skinMesh->leftTrail = h->skinMesh->rightTrail = nullptr;
}

TEST_F(HumanMotion, WalkAndRunTakeTheirSpeedFromTheMoveSpeed) {
  Row(0, 2, 1, 50);
  Row(0, 3, 2, 50);
  Row(2, 2, 1, 50);
  g_AnimationIndex[0][0][1] = 20, g_AnimationIndex[0][0][2] = 21, g_AnimationIndex[2][0][1] = 20;
  KNHuman* h = WithBody(0);
  h->MoveSpeed = 4.0f;
  h->scale = 1.5f;
  h->SetAnimation(2, 1);
  EXPECT_EQ(h->skinMesh->frameTime, 18) << "(36 - 12) / 2 x 1.5";
  h->SetAnimation(3, 1);
  // The halving is done in whole numbers before the scale: 23 / 2 gives 11, and 11 x 1.5 = 16.5 is
  // cut to 16. Halving exactly would give 17.
  EXPECT_EQ(h->skinMesh->frameTime, 16) << "(27 - 4) / 2 x 1.5, truncated";
  KNHuman* two = WithBody(2);
  two->SetAnimation(2, 1);
  EXPECT_EQ(two->skinMesh->frameTime, 17) << "(40 - 6) / 2";
}

TEST_F(HumanMotion, AWalkingRiderUsesRow30) {
  // Row 30 is 28 + motion 2, and the 3 in the index table below is the weapon motion type. Only
  // the row changes for a rider; Motion itself stays 2.
  Row(0, 30, 7, 45);
  g_AnimationIndex[0][3][7] = 77;
  KNHuman* h = WithBody(0);
  h->WeaponMotionType = 3;
  h->Mounted = 1;
  h->SetAnimation(2, 1);
  EXPECT_EQ(h->skinMesh->currentMotion, 77);
  EXPECT_EQ(h->Motion, 2);
}

TEST_F(HumanMotion, FaceTiersPickTheirOwnRows) {
  // The indices are tier, skin, column and motion, with column 0 the frame time and column 1 the
  // animation. No ordinary row is filled here, so 30 and 66 can only come from the tier's table.
  g_AniSoundVariants[1][0][1][1] = 9;  // tier 1, skin 0, animation row of motion 1
  g_AniSoundVariants[1][0][0][1] = 66;
  g_AnimationIndex[0][0][9] = 30;
  for (int16_t face : {11, 7}) {  // 11: tier 1 by tens; 7: tier 1 by the last digit
    KNHuman* h = WithBody(0);
    h->FaceItem = face;
    h->SetAnimation(1, 1);
    EXPECT_EQ(h->skinMesh->currentMotion, 30) << face;
    EXPECT_EQ(h->skinMesh->frameTime, 66) << face;
  }
}

TEST_F(HumanMotion, RemapsByClassAndSkin) {
  Row(8, 4, 3, 40);
  Row(31, 8, 5, 40);
  g_AnimationIndex[3][0][4] = 40;
  Row(3, 14, 4, 40);
  KNHuman* priest = WithBody(0);
  priest->ClassCode = 34;
  priest->SetAnimation(14, 1);
  EXPECT_EQ(priest->Motion, 1);
  KNHuman* eight = WithBody(8);
  eight->SetAnimation(23, 1);
  EXPECT_EQ(eight->Motion, 4);
  // The remap from 23 to 4 also leaves the flag at 0, although the call passes 1.
  EXPECT_EQ(eight->MotionFlag, 0);
  KNHuman* big = WithBody(31);
  big->SetAnimation(5, 1);
  EXPECT_EQ(big->Motion, 8);
  EXPECT_EQ(big->skinMesh->currentMotion, 5);
  KNHuman* three = WithBody(3);
  three->SetAnimation(19, 1);
  EXPECT_EQ(three->Motion, 14);
  EXPECT_EQ(three->skinMesh->currentMotion, 40);
  // The attribute map is not among the tables the teardown zeroes, so the test clears this cell
  // itself at the end.
  g_AttributeMap[0][0] |= 1;  // peaceful ground: standing without a stance idles
  KNHuman* idle = WithBody(0);
  idle->SetAnimation(1, 1);
  EXPECT_EQ(idle->Motion, 0);
  g_AttributeMap[0][0] = 0;
}

TEST_F(HumanMotion, AMonstersRepeatedWalkOnlyChangesItsSpeed) {
  Row(9, 2, 5, 33);
  KNHuman* h = WithBody(9);
  h->SetAnimation(2, 1);
  EXPECT_EQ(h->Motion, 2);
  EXPECT_EQ(h->skinMesh->currentMotion, 5);
  EXPECT_EQ(h->skinMesh->frameTime, 33);
  // The repeat is still recognised although Motion no longer says 2, and the new speed replaces
  // the row's 33 ms.
  h->Motion = 7;  // the walk goes on: a repeated walk leaves the motion as it is
  h->MoveSpeed = 4.0f;
  h->SetAnimation(2, 1);
  EXPECT_EQ(h->skinMesh->currentMotion, 5);
  EXPECT_EQ(h->skinMesh->frameTime, 9) << "(30 - 12) / 2";
  EXPECT_EQ(h->Motion, 7);
}

TEST_F(HumanMotion, WithoutABodyOrForMinusOneNothingChanges) {
  KNHuman* h = NewHuman();
  h->SetAnimation(4, 0);
  EXPECT_EQ(h->Motion, -1);
  EXPECT_EQ(h->MotionFlag, 1);
  KNHuman* body = WithBody(0);
  // Even with a body, -1 starts nothing: the start time stays 0.
  body->SetAnimation(-1, 0);
  EXPECT_EQ(body->Motion, -1);
  EXPECT_EQ(body->MotionStartTime, 0u);
}

}  // namespace
