// The skill impact visuals and the signature visuals of skill 102: what each skill makes
// when its due time has passed, when nothing plays, the last-use stamp, and the class and
// variant rules of the signature with its closing burst.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../AttachedFixture.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/bursts/KNEffectParticle.h"
#include "game/effects/decals/KNShade.h"
#include "game/effects/meshes/KNEffectMesh.h"
#include "game/effects/meshes/KNEffectMeshRotate.h"
#include "game/effects/meshes/KNEffectSkinMesh.h"
#include "game/effects/skills/KNSkillDoubleSwing.h"
#include "game/effects/skills/KNSkillFreezeBlade.h"
#include "game/effects/skills/KNSkillIceSpear.h"
#include "game/effects/skills/KNSkillJudgement.h"
#include "game/effects/skills/KNSkillMagicArrow.h"
#include "game/effects/skills/KNSkillSpChange.h"
#include "game/effects/skills/KNSkillSpeedUp.h"
#include "game/effects/weapons/KNArrow.h"
#include "game/effects/weapons/KNEffectSWSwing.h"

namespace {

using character_testing::AttachedFixture;

// Drives a character's skill visuals by writing a pending-skill record on the caster, moving the
// clock and running one pass, then reads what landed in the effect layer, the strike sequences and
// the list of started sounds. Cast makes the record due and steps past that time, while Hold in
// the derived fixture keeps it 500 ms away so that skill 102 is seen while still pending. The
// table tests share one caster and one layer across their rows, so what a row left behind has to
// be cleared before the next row is counted.
class SkillVisuals : public AttachedFixture {
protected:
  void SetUp() override {
    AttachedFixture::SetUp();
    target = StandingHuman(8, 13.5f, 12.5f);
  }
  // Leaves skill `skill` pending on the caster against the target, due now, and runs the
  // pass once the due time has passed.
  void Cast(int skill, KNHuman* on = nullptr, int param = 1) {
    // Without `on` the fixture's own target is used; passing the caster makes it strike itself.
    KNHuman* t = on != nullptr ? on : target;
    caster->PendingSkill = skill, caster->PendingSkillParam = param;
    caster->PendingSkillTarget = t;
    caster->PendingSkillPointX = t->x, caster->PendingSkillPointY = t->height, caster->PendingSkillPointZ = t->z;
    caster->PendingSkillTime = Now();
    // The pass acts only once the clock is beyond the due time. With both equal the record stays
    // pending, hence the one millisecond.
    Step(1);
    Pass();
  }
  // What the layer holds now, by kind, for the tables.
  std::map<std::string, int> Made() {
    std::map<std::string, int> made;
    // Kinds with a count of 0 are left out of the map, so an empty map means that none of the
    // listed kinds exists.
    auto note = [&made](const char* kind, int n) {
      if (n > 0) made[kind] = n;
    };
    note("arrow", Count<KNArrow>());
    note("billboard", Count<KNEffectBillBoard>());
    note("double swing", Count<KNSkillDoubleSwing>());
    note("freeze blade", Count<KNSkillFreezeBlade>());
    note("ice spear", Count<KNSkillIceSpear>());
    note("magic arrow", Count<KNSkillMagicArrow>());
    note("mesh", Count<KNEffectMesh>());
    note("particles", Count<KNEffectParticle>());
    note("shade", Count<KNShade>());
    note("skinned", Count<KNEffectSkinMesh>());
    note("sp change", Count<KNSkillSpChange>());
    note("speed up", Count<KNSkillSpeedUp>());
    return made;
  }
  void Clear() {
    // Nodes are marked during the walk and freed afterwards by Purge, so NextSibling is not read
    // from a freed node.
    for (TreeNode* n = scene->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling) MarkRemoved(n);
    Purge();
    sounds.started.clear();
  }

  KNHuman* target = nullptr;
};

// Sequences must match the row exactly, but effects and sounds only have to include what the row
// names. Extra pieces of other kinds pass, except in rows that name neither sequences nor effects.
TEST_F(SkillVisuals, EachSkillMakesItsSequencesEffectsAndSounds) {
  struct Row {
    int skill;
    std::vector<int> sequences;  // newest first
    std::map<std::string, int> made;
    std::vector<int> sounds;
  } rows[] = {
      {3, {21}, {}, {}},
      {4, {16, 15}, {}, {}},
      {9, {}, {{"speed up", 1}}, {}},
      {11, {26}, {}, {168}},
      {16, {28}, {}, {}},
      {15, {}, {{"mesh", 1}}, {}},
      {20, {}, {{"skinned", 1}}, {153}},
      {21, {10}, {}, {}},
      {23, {}, {{"freeze blade", 4}}, {}},
      {25, {31}, {}, {}},
      {28, {}, {}, {}},
      {34, {}, {{"ice spear", 1}}, {}},
      {38, {}, {{"double swing", 1}, {"magic arrow", 1}}, {}},
      {42, {48, 47}, {}, {159}},
      {44, {33}, {}, {159}},
      {46, {}, {{"particles", 4}, {"shade", 1}}, {36}},
      {51, {35}, {}, {157}},
      {75, {37}, {}, {174}},
      {76, {}, {{"mesh", 5}}, {}},
      {85, {25}, {}, {37}},
      {87, {}, {{"sp change", 1}}, {}},
      {89, {}, {{"skinned", 5}}, {}},
      {90, {}, {}, {169}},
      {92, {61}, {}, {}},
      {151, {}, {{"arrow", 1}}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.skill);
    Cast(r.skill);
    EXPECT_EQ(caster->PendingSkillTime, 0u) << "the record is cleared";
    EXPECT_EQ(SequenceIds(), r.sequences);
    // The skill's own effects (they may make pieces and play sounds of their own).
    std::map<std::string, int> made = Made();
    // Looking up a missing kind inserts 0, so an effect that was not made fails as 0 against the
    // expected count.
    for (const auto& [kind, n] : r.made) EXPECT_EQ(made[kind], n) << kind;
    for (int sound : r.sounds)
      EXPECT_NE(std::find(sounds.started.begin(), sounds.started.end(), sound), sounds.started.end()) << sound;
    // These rows are strict: skill 90 must leave the layer empty and start exactly sound 169, and
    // skill 28 must start no sound either.
    if (r.sequences.empty() && r.made.empty()) {
      EXPECT_EQ(LayerSize(), 0u);
      EXPECT_EQ(sounds.started, r.sounds) << "a sound at most";
    }
    Clear();
  }
}

TEST_F(SkillVisuals, NothingPlaysWithoutATargetOrBeyondTwentyCellsAndTheRecordIsCleared) {
  // The record is filled by hand because Cast would supply a target; here the link stays null.
  caster->PendingSkill = 3, caster->PendingSkillTime = Now();
  Step(1);
  Pass();
  EXPECT_TRUE(SequenceIds().empty());
  EXPECT_EQ(caster->PendingSkillTime, 0u);
  KNHuman* far = StandingHuman(9, 40.5f, 10.5f);
  Cast(3, far);
  EXPECT_TRUE(SequenceIds().empty());
  EXPECT_EQ(caster->PendingSkill, 0);
  // Not before the due time.
  caster->PendingSkill = 3, caster->PendingSkillTarget = target, caster->PendingSkillTime = Now();
  // No Step comes before this pass, so the clock equals the due time and the record must survive.
  Pass();
  EXPECT_NE(caster->PendingSkillTime, 0u);
}

TEST_F(SkillVisuals, StrikeLinesAtTheCasterItselfPlayNothing) {
  for (int skill : {2, 12}) {
    // The self-cast goes first, while no sequences exist yet; the same skill at the real target
    // then proves that the skill does make them.
    Cast(skill, caster);
    EXPECT_TRUE(SequenceIds().empty()) << skill;
    Cast(skill);
    EXPECT_FALSE(SequenceIds().empty()) << skill;
    Clear();
  }
}

TEST_F(SkillVisuals, Skill17LightsTheHeldTrailsOrBothWhenNeitherHandHoldsOne) {
  KNEffectSWSwing right, left;
  caster->skinMesh->rightTrail = &right, caster->skinMesh->leftTrail = &left;
  Cast(17);
  // Neither hand is marked as holding a trail, so both light: 1 + 1 = 2. With LeftTrail set below,
  // only the left one may.
  EXPECT_EQ(right.fireAuraFlag + left.fireAuraFlag, 2);
  right.fireAuraFlag = left.fireAuraFlag = 0;
  caster->LeftTrail = 1;
  Cast(17);
  EXPECT_EQ(left.fireAuraFlag, 1);
  EXPECT_EQ(right.fireAuraFlag, 0);
  Cast(19);
  // Only the sum is checked: 8 on one trail and 4 on each would both pass.
  EXPECT_EQ(right.auraKind + left.auraKind, 8);
  // The trails are locals of this test, so the mesh has to let go of them before they are
  // destroyed.
  caster->skinMesh->rightTrail = caster->skinMesh->leftTrail = nullptr;
}

TEST_F(SkillVisuals, TheRingOfBoltsShootsThreeToSixByTheCastersValue) {
  // The expected numbers fit 3 + value / 80 with a ceiling of 6: 80 gives 4, 240 gives 6, and 4000
  // would give 53 but stays at 6.
  for (const auto& [value, bolts] : {std::pair{0, 3}, {80, 4}, {240, 6}, {4000, 6}}) {
    caster->Status.Attributes[3] = static_cast<uint16_t>(value);
    Cast(79);
    EXPECT_EQ(Count<KNArrow>(), bolts) << value;
    EXPECT_EQ(Billboards(231), bolts);
    Clear();
  }
}

TEST_F(SkillVisuals, Skill76sMeshesEndAfterTheirPeriod) {
  Cast(76);
  ASSERT_EQ(Count<KNEffectMesh>(), 5);
  // One millisecond beyond 1500; FrameMove is then called on each node so that it can notice its
  // time is over.
  Step(1501);
  for (TreeNode* n = scene->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling) n->FrameMove(Now());
  EXPECT_EQ(Count<KNEffectMesh>(), 0) << "no life would have kept them for good";
}

TEST_F(SkillVisuals, TheLocalPlayersCastIsStampedUnlessAnEarlierTimeStands) {
  uint32_t& used = scene->skillLastUseTime[11];
  const struct {
    uint32_t stored;
    // The rows fit a signed comparison: 0xFFFFFFFF read as signed is -1 and is overwritten like 0,
    // while a stored 1 blocks the stamp.
    bool stamped;
  } rows[] = {{0, true}, {1, false}, {0xFFFFFFFF, true}};
  for (const auto& r : rows) {
    used = r.stored;
    Cast(11);
    EXPECT_EQ(used, r.stamped ? Now() : r.stored) << r.stored;
  }
  used = 0;
  KNHuman* far = StandingHuman(9, 40.5f, 10.5f);
  Cast(11, far);
  EXPECT_EQ(used, 0u) << "no stamp when the target is out of sight";
}

TEST_F(SkillVisuals, ATargetThatLeftIsForgottenByThePendingRecord) {
  caster->PendingSkill = 3, caster->PendingSkillTarget = target, caster->PendingSkillTime = Now();
  // The link must read null right after BeginRemoval, before anything is purged, so the later pass
  // finds a due record with no target.
  target->BeginRemoval();
  EXPECT_EQ(caster->PendingSkillTarget, nullptr);
  Step(1);
  Pass();
  EXPECT_TRUE(SequenceIds().empty());
}

class SignatureFx : public SkillVisuals {
protected:
  // Leaves skill 102 pending (not yet due) and runs the pass.
  void Hold(int16_t face, uint8_t variant) {
    caster->FaceItem = face, caster->SignatureFxVariant = variant;
    caster->PendingSkill = 102, caster->PendingSkillTarget = target;
    // The due time lies ahead, so whatever this pass makes comes from the signature and not from
    // the skill's impact.
    caster->PendingSkillTime = Now() + 500;
    Pass();
  }
};

TEST_F(SignatureFx, TheFaceDigitPicksTheClassVisualAndEveryFaceIsMarkedShown) {
  const struct {
    int16_t face;
    int arrows, images, judgements, rotates;
  } rows[] = {
      {6, 4, 0, 0, 0}, {26, 4, 0, 0, 0}, {7, 0, 1, 0, 0}, {8, 0, 0, 10, 0}, {22, 0, 0, 10, 0},
      {25, 0, 0, 10, 0}, {32, 0, 0, 10, 0}, {9, 0, 0, 0, 2}, {5, 0, 0, 0, 0}, {11, 0, 0, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.face);
    Hold(r.face, 1);
    EXPECT_EQ(Count<KNArrow>(), r.arrows);
    EXPECT_EQ(Count<KNEffectSkinMesh>(), r.images);
    EXPECT_EQ(Count<KNSkillJudgement>(), r.judgements);
    EXPECT_EQ(Count<KNEffectMeshRotate>(), r.rotates);
    if (r.arrows + r.images + r.judgements + r.rotates == 0) {
      EXPECT_EQ(LayerSize(), 0u);
    }
    // The mark is set even for faces 5 and 11, which make nothing.
    EXPECT_EQ(caster->SignatureFxShown, 1);
    const size_t before = LayerSize();
    Step(10);
    Pass();
    EXPECT_EQ(LayerSize(), before) << "once while it stays shown";
    // Reset by hand, or the next face would count as already shown and make nothing.
    caster->SignatureFxShown = 0;
    Clear();
  }
}

TEST_F(SignatureFx, VariantsOutsideOneToThreePlayNothing) {
  for (uint8_t variant : {0, 4, 200}) {
    for (int16_t face : {6, 7, 8, 9}) {
      Hold(face, variant);
      EXPECT_EQ(LayerSize(), 0u) << face << " variant " << int{variant};
      // Without this reset a later pass could stay empty because of the mark, and the variant rule
      // would go untested.
      caster->SignatureFxShown = 0;
    }
  }
}

TEST_F(SignatureFx, TheClosingBurstComesOnlyWithAffect29AfterItsDelay) {
  // Face 5 has no class visual of its own, so billboards of texture 56 can only come from the
  // burst.
  Hold(5, 1);
  Step(1300);
  Pass();
  EXPECT_EQ(Billboards(56), 0) << "without affect 29 never";
  caster->AffectFlag29 = 1;
  // Moves the start back so that exactly 1250 ms have passed. One more millisecond makes 1251, and
  // the burst of three comes.
  caster->SignatureFxStart = Now() - 1250;
  Pass();
  EXPECT_EQ(Billboards(56), 0) << "not at 1250 ms";
  Step(1);
  Pass();
  EXPECT_EQ(Billboards(56), 3);
  EXPECT_EQ(caster->SignatureFxShown, 0);
}

}  // namespace
