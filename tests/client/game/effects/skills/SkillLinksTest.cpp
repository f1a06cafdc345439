// Kept pieces and follow-ups under ASan: every holder and its pieces deleted in either
// order, pieces that end first, a clock that steps back, and a scene switch with skills in
// flight, which must leave nothing in the next scene.
#include <gtest/gtest.h>

#include <functional>

#include "SkillFixture.h"
#include "game/effects/skills/KNSkillBash.h"
#include "game/effects/skills/KNSkillDoubleSwing.h"
#include "game/effects/skills/KNSkillFire.h"
#include "game/effects/skills/KNSkillIceSpear.h"
#include "game/effects/skills/KNSkillJudgement.h"
#include "game/effects/skills/KNSkillMagicArrow.h"
#include "game/effects/skills/KNSkillMeteorStorm.h"

namespace {

using effect_testing::MakeEffect;

class SkillLinks : public effect_testing::SkillFixture {
protected:
  const float from[3] = {0, 1, 0};
  const float to[3] = {10, 1, 0};

  // A holder and the pieces it keeps, made fresh for each order.
  struct Pair {
    const char* name;
    std::function<KNEffect*(SkillLinks&)> make;
  };
  std::vector<Pair> Pairs() {
    return {
        {"swing",
         [](SkillLinks& t) { return MakeEffect<KNSkillDoubleSwing>(t.from, t.to, 2, nullptr); }},
        {"fire",
         [](SkillLinks& t) { return MakeEffect<KNSkillFire>(t.from, 0, nullptr, 0u, 0u); }},
        {"judgement",
         [](SkillLinks& t) { return MakeEffect<KNSkillJudgement>(t.from, 1, 1.0f); }},
        {"meteor",
         [](SkillLinks& t) { return MakeEffect<KNSkillMeteorStorm>(t.from, t.to, 6, 0); }},
    };
  }
  // Every node of the layer but the holder.
  std::vector<TreeNode*> Pieces(const KNEffect* holder) const {
    std::vector<TreeNode*> pieces;
    for (TreeNode* n : Layer())
      if (n != holder) pieces.push_back(n);
    return pieces;
  }
};

TEST_F(SkillLinks, PiecesDeletedFirstAreNeverTouchedByTheirHolder) {
  for (const Pair& pair : Pairs()) {
    KNEffect* holder = pair.make(*this);
    ASSERT_FALSE(Pieces(holder).empty()) << pair.name;
    for (TreeNode* piece : Pieces(holder)) MarkRemoved(piece);
    objects->PurgeRemovedNodes();
    ASSERT_EQ(Layer().size(), 1u) << pair.name;
    Step(10);
    holder->FrameMove(1);
    holder->Render();
    Clear();  // the holder's destructor with every piece gone
  }
}

TEST_F(SkillLinks, HoldersDeletedFirstEndTheirPiecesInTheSamePurge) {
  for (const Pair& pair : Pairs()) {
    KNEffect* holder = pair.make(*this);
    const size_t pieces = Pieces(holder).size();
    EndEffect(holder);
    objects->PurgeRemovedNodes();
    EXPECT_LT(Layer().size(), pieces) << pair.name;
    for (TreeNode* n : Layer())
      EXPECT_EQ(n->Removed, 0) << pair.name << ": only pieces it does not keep stay";
    Clear();
  }
}

TEST_F(SkillLinks, AClockSteppingBackEndsPiecesOnTheirOwnWithoutHarmingTheHolders) {
  std::vector<KNEffect*> holders;
  for (const Pair& pair : Pairs()) holders.push_back(pair.make(*this));
  StepLayer();
  Step(-5000);
  StepLayer();  // pieces and holders that age unsigned end here
  objects->PurgeRemovedNodes();
  for (TreeNode* n : Layer()) n->FrameMove(1), n->Render();
  Step(10000);
  StepLayer();
  Clear();
}

TEST_F(SkillLinks, WithoutAnEffectLayerNoPiecesAreMadeAndNoneLeak) {
  KNScene* current = g_CurrentScene;
  g_CurrentScene = nullptr;
  {
    KNSkillMeteorStorm meteor(from, to, 6, 0);
    EXPECT_FALSE(meteor.keptDecal);
    for (auto& b : meteor.keptBillboards) EXPECT_FALSE(b);
    KNSkillDoubleSwing swing(from, to, 3, nullptr);
    EXPECT_FALSE(swing.decal);
    KNSkillFire fire(from, 0, nullptr, 0u, 0u);
    EXPECT_FALSE(fire.decal);
  }
  g_CurrentScene = current;
  EXPECT_TRUE(Layer().empty());
}

TEST_F(SkillLinks, APieceEndedDuringThePurgeIsPurgedByTheNextOne) {
  // A billboard's shade is linked after it, so the purge has passed it when the billboard
  // ends it.
  auto* b = MakeEffect<KNEffectBillBoard>(1, 0, 1.f, 1.f, 1.f, 0.f, 1, 80);
  b->AttachShade(0xFFFFFFFF, 2);
  ASSERT_EQ(Layer().size(), 2u);
  MarkRemoved(b);
  objects->PurgeRemovedNodes();
  ASSERT_EQ(Layer().size(), 1u);
  EXPECT_EQ(Layer()[0]->Removed, 1);
  EXPECT_EQ(objects->PendingPurge, 1) << "the next frame purges it";
  objects->PurgeRemovedNodes();
  EXPECT_TRUE(Layer().empty());
  EXPECT_EQ(objects->PendingPurge, 0);
}

TEST_F(SkillLinks, ASceneSwitchWithSkillsInFlightLeavesNothingInTheNextScene) {
  const float p[3] = {5, 1, 5};
  MakeEffect<KNSkillMeteorStorm>(from, to, 0, 0);
  MakeEffect<KNSkillIceSpear>(from, to, 0, 0);
  MakeEffect<KNSkillMagicArrow>(from, to, 1, 0);
  MakeEffect<KNSkillBash>(p, 0);
  MakeEffect<KNSkillDoubleSwing>(from, to, 4, nullptr);
  // One of each already ended, waiting for the purge, as well.
  EndEffect(MakeEffect<KNSkillMeteorStorm>(from, to, 0, 0));
  EndEffect(MakeEffect<KNSkillIceSpear>(from, to, 0, 0));
  EndEffect(MakeEffect<KNSkillMagicArrow>(from, to, 2, 0));
  EndEffect(MakeEffect<KNSkillBash>(p, 0));
  EndEffect(MakeEffect<KNSkillDoubleSwing>(from, to, 4, nullptr));
  sounds.played.clear();
  auto* next = new KNScene;
  next->Kind = kKindSelectChar;
  objects->SetCurrentScene(next);
  objects->Root->AddChild(next);
  scene = next;
  objects->PurgeRemovedNodes();
  EXPECT_TRUE(Layer().empty());
  EXPECT_TRUE(sounds.played.empty()) << "no impact sounds either";
}

}  // namespace
