// The attached-effect pass: persistent effects made once, moved, released when their state
// goes; timed ones at their intervals; the hide rules; companions; and the links that read
// null once an effect ended by itself, went with its character or with its scene.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../AttachedFixture.h"
#include "game/characters/drawing/HumanSizeTable.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/meshes/KNEffectMesh.h"
#include "game/effects/meshes/KNEffectMeshRotate.h"
#include "game/effects/meshes/KNEffectSkinMesh.h"
#include "game/effects/skills/KNSkillMagicShield.h"
#include "game/effects/skills/KNSkillSlowSlash.h"
#include "game/effects/weapons/KNEffectSWSwing.h"
#include "game/render/skin/KNSkinMesh.h"

namespace {

using character_testing::AttachedFixture;
using character_testing::MakeEffect;

// Sets state on a character, runs the attached-effect pass and follows the links through which the
// character reaches its effects. The effects themselves live in the scene's effect layer, so a
// test can end them from either side: by dropping the state, by marking and purging the nodes, or
// by deleting the character or the scene. Time passes only through Step, which lets the interval
// tests probe the exact millisecond. Purge frees marked nodes, so raw pointers to effects are read
// before it and only links after it.
class AttachedEffects : public AttachedFixture {
protected:
  // The fifth shield pulse a character's skin build makes, kept in its slot.
  static KNSkillMagicShield* MakeShield(KNHuman* h) {
    auto* shield = MakeEffect<KNSkillMagicShield>(4, static_cast<TreeNode*>(h), h->x, h->height, h->z);
    h->ShieldEffects[4] = shield;
    return shield;
  }
  static KNEffectBillBoard* MakeBoard() { return MakeEffect<KNEffectBillBoard>(1, 0, 1, 1, 1, 0.0f, 1, 80); }
};

// The place of a kept effect or effect object.
float PlaceX(TreeNode* n) {
  // KNEffect and KNObject each carry their own x, so both casts are tried; -1 stands for a node
  // that is neither.
  if (auto* e = dynamic_cast<KNEffect*>(n)) return e->x;
  if (auto* o = dynamic_cast<KNObject*>(n)) return o->x;
  return -1;
}

// One kept effect: `set` switches its state on with 1 and off with 0, `link` reads the character's
// slot, and `looksRight` checks type and look of the node found there. Rows with `movedByThePass`
// false skip the position check.
struct PersistentRow {
  std::string name;
  std::function<void(KNHuman&, uint8_t)> set;
  std::function<TreeNode*(KNHuman&)> link;
  std::function<bool(TreeNode*)> looksRight;
  bool movedByThePass;
};

// Turns a check on a concrete type into one on any node. A node of another type, or null, yields
// false, so a wrong effect fails the test instead of being misread. The check is captured by value
// because the returned function outlives this call.
template <class T>
std::function<bool(TreeNode*)> Is(std::function<bool(const T&)> check) {
  return [check](TreeNode* n) {
    const auto* e = dynamic_cast<const T*>(n);
    return e != nullptr && check(*e);
  };
}

std::vector<PersistentRow> PersistentRows() {
  // Of the colour only the red byte is compared, with channel 1: 0xFFFF4400 gives 255, 0xFFAAEEFF
  // gives 170 and 0x33333333 gives 51.
  auto ring = [](int texture, uint32_t colour) {
    return Is<KNEffectBillBoard2>([=](const KNEffectBillBoard2& b) {
      return b.texture == texture && b.additiveBlend == 1 && b.life == 0 && b.channels[1] == int((colour >> 16) & 255);
    });
  };
  // Some states fill several slots and so have several rows: affect 57 makes two rings, and flags
  // 30 and 39 together lead to a third head mark in a slot of its own.
  return {
      {"halo", [](KNHuman& h, uint8_t v) { h.AffectFlag17 = v; }, [](KNHuman& h) { return h.HaloEffect.get(); },
       ring(94, 0x33333333), true},
      {"fire aura", [](KNHuman& h, uint8_t v) { h.AffectFlag57 = v; }, [](KNHuman& h) { return h.Affect57AuraA.get(); },
       ring(33, 0xFFFF4400), true},
      {"fire aura core", [](KNHuman& h, uint8_t v) { h.AffectFlag57 = v; },
       [](KNHuman& h) { return h.Affect57AuraB.get(); }, ring(56, 0xFFFFAA00), true},
      {"frost aura", [](KNHuman& h, uint8_t v) { h.AffectFlag58 = v; }, [](KNHuman& h) { return h.Affect58Aura.get(); },
       ring(94, 0xFFAAEEFF), true},
      {"stealth marker", [](KNHuman& h, uint8_t v) { h.Invisible = v; }, [](KNHuman& h) { return h.StealthMarker.get(); },
       ring(94, 0xAAAA0000), true},
      {"head mark 30", [](KNHuman& h, uint8_t v) { h.AffectFlag30 = v; }, [](KNHuman& h) { return h.HeadMarks[0].get(); },
       Is<KNEffectBillBoard>([](const KNEffectBillBoard& b) { return b.texture == 438 && b.motionMode == 10; }), true},
      {"head mark 39", [](KNHuman& h, uint8_t v) { h.AffectFlag39 = v; }, [](KNHuman& h) { return h.HeadMarks[1].get(); },
       Is<KNEffectBillBoard>([](const KNEffectBillBoard& b) { return b.texture == 439; }), true},
      {"head mark 30 and 39", [](KNHuman& h, uint8_t v) { h.AffectFlag30 = h.AffectFlag39 = v; },
       [](KNHuman& h) { return h.HeadMarks[2].get(); },
       Is<KNEffectBillBoard>([](const KNEffectBillBoard& b) { return b.texture == 440; }), true},
      {"head mesh", [](KNHuman& h, uint8_t v) { h.AffectFlag24 = v; }, [](KNHuman& h) { return h.HeadMeshEffect.get(); },
       Is<KNEffectMesh>([](const KNEffectMesh& m) { return m.meshIndex == 2838 && m.texture == 413 && m.life == 1500; }),
       true},
      {"orbit mesh", [](KNHuman& h, uint8_t v) { h.AffectFlag19 = v; }, [](KNHuman& h) { return h.OrbitMeshes[1].get(); },
       Is<KNEffectMesh>([](const KNEffectMesh& m) { return m.meshIndex == 12 && m.colour == 0xFF00FFAA; }), true},
      {"orbit effect", [](KNHuman& h, uint8_t v) { h.AffectFlag37 = v; }, [](KNHuman& h) { return h.OrbitEffects[1].get(); },
       Is<KNEffectMeshRotate>([](const KNEffectMeshRotate& m) { return m.meshIndex == 2839 && m.size == 1.4f; }), false},
      {"hover model", [](KNHuman& h, uint8_t v) { h.AffectFlag25 = v; },
       [](KNHuman& h) { return h.HoverModelEffect.get(); },
       Is<KNEffectSkinMesh>([](const KNEffectSkinMesh& m) { return m.skinType == 32 && m.movementType == 5; }), false},
  };
}

TEST_F(AttachedEffects, PersistentEffectsAreMadeOnceMovedAndReleasedWhenTheirStateGoes) {
  for (const PersistentRow& row : PersistentRows()) {
    SCOPED_TRACE(row.name);
    row.set(*caster, 1);
    Pass();
    TreeNode* made = row.link(*caster);
    // Asserted rather than expected, since the raw pointer is used from here on.
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(row.looksRight(made));
    // Moves the character between two passes: the link must still hold the same node, now at the
    // new x.
    caster->x += 1;
    Step(10);
    Pass();
    EXPECT_EQ(row.link(*caster), made) << "made once";
    if (row.movedByThePass) {
      EXPECT_FLOAT_EQ(PlaceX(made), caster->x);
    }
    row.set(*caster, 0);
    Pass();
    EXPECT_EQ(row.link(*caster), nullptr);
    // Release only marks the node, so it can still be read here; the Purge below frees it and
    // leaves the layer empty for the next row.
    EXPECT_EQ(made->Removed, 1);
    Purge();
  }
}

// One repeating effect: `set` starts it, `period` is its interval in milliseconds, and `count`
// tells how many are in the layer.
struct TimedRow {
  std::string name;
  std::function<void(KNHuman&)> set;
  uint32_t period;
  std::function<int()> count;
};

TEST_F(AttachedEffects, TimedEffectsComeOnlyAfterTheirIntervals) {
  const TimedRow rows[] = {
      {"slash 10", [](KNHuman& h) { h.AffectFlag10 = 1; }, 1000,
       [this] { return Count<KNSkillSlowSlash>(); }},
      {"shield slash 23", [](KNHuman& h) { h.AffectFlag23 = 1; }, 250,
       [this] { return Count<KNSkillSlowSlash>(); }},
      {"slow slash 61", [](KNHuman& h) { h.AffectFlag61 = 1; }, 500,
       [this] { return Count<KNSkillSlowSlash>(); }},
      {"fire sparks 57", [](KNHuman& h) { h.AffectFlag57 = 1; }, 350,
       [this] { return Billboards(33); }},
      {"walk images 26", [](KNHuman& h) { h.AffectFlag26 = 1, h.Motion = 2; }, 80,
       [this] { return Count<KNEffectSkinMesh>(); }},
      {"dash images", [](KNHuman& h) { h.DashActive = 1, h.DashStartTime = g_TimerManager->GetServerTime(); }, 300,
       [this] { return Count<KNEffectSkinMesh>(); }},
  };
  for (const TimedRow& row : rows) {
    SCOPED_TRACE(row.name);
    // A new character for each row brings timers that have not run yet, so the first pass makes an
    // effect at once.
    KNHuman* h = StandingHuman(40, 5.5f, 5.5f);
    row.set(*h);
    Pass(h);
    EXPECT_EQ(row.count(), 1);
    // The interval has to be exceeded, not just reached: with 250, the pass at 250 ms adds nothing
    // and the one at 251 ms makes the second.
    Step(static_cast<int>(row.period));
    Pass(h);
    EXPECT_EQ(row.count(), 1) << "not before more than the period passed";
    Step(1);
    Pass(h);
    EXPECT_EQ(row.count(), 2);
    h->BeginRemoval();
    // Several rows count the same class, so leftovers of one row would spoil the numbers of the
    // next.
    for (TreeNode* n = scene->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling) MarkRemoved(n);
    Purge();
  }
}

TEST_F(AttachedEffects, DashImagesStopAfterOneAndAHalfSecondsAndSoundOnlyWhenIdle) {
  caster->DashActive = 1, caster->DashStartTime = Now();
  Pass();
  EXPECT_EQ(sounds.started, std::vector<int>{160});
  // Pretends the sound is still running, so the second image must come without starting it again.
  sounds.playing.insert(160);
  Step(301);
  Pass();
  EXPECT_EQ(Count<KNEffectSkinMesh>(), 2);
  EXPECT_EQ(sounds.started.size(), 1u) << "sound 160 only when it is idle";
  // 301 + 1200 = 1501 ms since the start. An image would be due as well, but the end of the dash
  // is handled first and none is made.
  Step(1200);
  Pass();
  EXPECT_EQ(caster->DashActive, 0);
  EXPECT_EQ(Count<KNEffectSkinMesh>(), 2) << "cleared without an image that frame";
}

TEST_F(AttachedEffects, TheShieldPulsesEverySecondOrEveryThreeWithJitterForClass56) {
  for (const auto& [classCode, period] : {std::pair{1, 1000}, {56, 3000}}) {
    SCOPED_TRACE(classCode);
    KNHuman* h = StandingHuman(41, 3.5f, 3.5f);
    h->ClassCode = classCode;
    // A scale other than 1 shows that the shield's size takes it into account: the radius from the
    // size table times 2.
    h->scale = 2;
    h->AffectFlag32 = 1;
    Pass(h);
    // The pulse timer must not start while the slot is empty, so that the shield pulses in the
    // first pass after it appears.
    EXPECT_EQ(h->ShieldPulseTime, 0u) << "without the shield nothing happens";
    auto* shield = MakeShield(h);
    Pass(h);
    EXPECT_EQ(shield->active, 1);
    EXPECT_EQ(shield->start, Now());
    EXPECT_FLOAT_EQ(shield->shieldScale, SkinSizeOf(h->skinType).Radius * 2);
    if (classCode == 56) {
      // The offset is random for class 56, so only its range is checked: above -0.5 and at most 0.
      EXPECT_TRUE(shield->heightOffset <= 0 && shield->heightOffset > -0.5f);
    }
    const uint32_t first = Now();
    Step(period);
    Pass(h);
    // At exactly the period the old start still stands; one millisecond later the pulse begins
    // anew.
    EXPECT_EQ(shield->start, first);
    Step(1);
    Pass(h);
    EXPECT_EQ(shield->start, Now());
    h->BeginRemoval();
    Purge();
  }
}

TEST_F(AttachedEffects, ConcealedCharactersHideEverythingKeepTheirLinksAndWaitWithTheirImpact) {
  // The effects are made first, while the character is still in view, so that there is something
  // to hide.
  caster->AffectFlag17 = caster->AffectFlag24 = caster->AffectFlag25 = 1;
  Pass();
  KNEffectSWSwing right, left;
  caster->skinMesh->rightTrail = &right, caster->skinMesh->leftTrail = &left;
  // Lit by hand, 1 + 1 + 4 + 1 = 7 in total; the sum checked below must be 0 after the concealed
  // pass.
  right.fireAuraFlag = left.violetFlag = 1, right.auraKind = 4, left.smokeFlag = 1;
  caster->Concealed = 1;
  // The skill falls due during the concealed pass, 100 ms later, yet its record must be kept for
  // when the character shows again.
  caster->PendingSkill = 9, caster->PendingSkillTime = Now();
  caster->PendingSkillTarget = caster;
  const size_t before = LayerSize();
  Step(100);
  Pass();
  EXPECT_EQ(LayerSize(), before) << "nothing made, nothing released";
  ASSERT_TRUE(caster->HaloEffect && caster->HeadMeshEffect && caster->HoverModelEffect);
  EXPECT_EQ(caster->HaloEffect->enabled, 0);
  EXPECT_EQ(caster->HeadMeshEffect->enabled, 0);
  // Skinned effects are hidden through `hidden` = 1, the others through `enabled` = 0.
  EXPECT_EQ(caster->HoverModelEffect->hidden, 1);
  EXPECT_EQ(right.fireAuraFlag + left.violetFlag + left.smokeFlag + right.auraKind, 0);
  EXPECT_NE(caster->PendingSkillTime, 0u) << "the impact waits";
  caster->skinMesh->rightTrail = caster->skinMesh->leftTrail = nullptr;
}

TEST_F(AttachedEffects, AnInvisibleStrangerLosesItsCompanionAndShowsNothingTheLocalPlayerGetsItsMarker) {
  KNHuman* other = StandingHuman(42, 4.5f, 4.5f);
  other->Slot13Item = 769;
  Pass(other);
  ASSERT_TRUE(other->CompanionEffect);
  // The same flag is later set on the caster: for another character it takes the companion away,
  // for the local player it adds the marker and leaves the companion.
  other->Invisible = 1;
  Pass(other);
  EXPECT_FALSE(other->CompanionEffect);
  EXPECT_FALSE(other->StealthMarker);
  caster->Invisible = 1;
  caster->Slot13Item = 769;
  Pass();
  EXPECT_TRUE(caster->StealthMarker) << "the local player sees its own marker";
  EXPECT_TRUE(caster->CompanionEffect) << "and keeps its companion";
}

TEST_F(AttachedEffects, HidingSkillEffectsDisablesTheSubsetOnceAndShowingThemDoesNotBringThemBack) {
  caster->AffectFlag17 = caster->AffectFlag58 = 1;
  caster->AffectFlag30 = 1;
  Pass();
  // Disabling acts on the live effects and keeps their links. Nothing sets `enabled` back when the
  // option is cleared, because the slot is still filled and no new effect is made.
  g_HideSkillEffects2 = 1;
  Pass();
  EXPECT_EQ(caster->HaloEffect->enabled, 0);
  EXPECT_EQ(caster->Affect58Aura->enabled, 0);
  EXPECT_EQ(caster->HeadMarks[0]->enabled, 1) << "head marks are not in the subset";
  g_HideSkillEffects2 = 0;
  Pass();
  EXPECT_EQ(caster->HaloEffect->enabled, 0) << "until the affect ends and starts again";
  caster->AffectFlag17 = 0;
  // This pass with the flag off empties the slot; only then can the next one make a new halo,
  // which starts enabled.
  Pass();
  caster->AffectFlag17 = 1;
  Pass();
  EXPECT_EQ(caster->HaloEffect->enabled, 1);
}

TEST_F(AttachedEffects, ClearingEitherAuraReleasesTheSwitchPair) {
  caster->AffectFlag57 = caster->AffectFlag58 = 1;
  Pass();
  EXPECT_TRUE(caster->Affect57AuraA && caster->Affect58Aura) << "both show";
  // The slot is filled by hand. Ending affect 58 alone must release it, although affect 57 and its
  // aura go on.
  caster->SpareFxA = MakeBoard();
  caster->AffectFlag58 = 0;
  Pass();
  EXPECT_FALSE(caster->SpareFxA);
  EXPECT_TRUE(caster->Affect57AuraA);
}

TEST_F(AttachedEffects, CompanionsFollowTheirTable) {
  // What an item must produce: model and look of the companion, whether it is tied to the
  // character as its target, how it moves, and whether its start height leaves out the character's
  // own height.
  struct Row {
    uint16_t item;
    int32_t skin, kind;
    uint16_t look, variant;
    float modelScale;
    bool follows;
    int32_t movement;
    bool groundFree;
  } rows[] = {
      {753, 20, 3, 2, 0, 0.09f, false, 7, true}, {769, 32, 4, 1, 0, 1.2f, true, 5, false},
      {1726, 32, 5, 2, 0, 1.0f, false, 5, false}, {3900, 32, 6, 3, 0, 1.0f, true, 5, false},
      {3905, 32, 6, 3, 2, 1.0f, true, 5, false}, {3914, 32, 6, 3, 3, 1.0f, true, 5, false},
      {3916, 32, 6, 3, 4, 1.0f, true, 5, false}, {4060, 32, 6, 3, 1, 1.0f, true, 5, false},
  };
  // A height other than 0 tells the two start heights apart: item 753 expects the lift alone, the
  // others 4 plus the lift.
  caster->height = 4;
  const float lift = (SkinSizeOf(caster->skinType).Height + 0.3f) * caster->scale;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.item);
    caster->Slot13Item = r.item;
    Pass();
    KNEffectSkinMesh* c = caster->CompanionEffect.get();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->skinType, r.skin);
    EXPECT_EQ(c->kind, r.kind);
    EXPECT_EQ(c->appearance[0], r.look);
    EXPECT_EQ(c->appearance[3], r.variant);
    EXPECT_EQ(c->Target == caster, r.follows);
    EXPECT_EQ(c->movementType, r.movement);
    EXPECT_FLOAT_EQ(c->startPosition[1], r.groundFree ? lift : 4 + lift);
    // The model may be absent, and then its scale is not checked.
    if (c->skinMesh != nullptr) {
      EXPECT_FLOAT_EQ(c->skinMesh->scaleX, r.modelScale);
    }
    // 3909 lies between 3905 and 3914 but has no companion, so a plain range over these numbers
    // would be wrong. The pass also empties the slot, so the next row gets a new companion.
    caster->Slot13Item = 3909;  // no companion
    Pass();
    EXPECT_FALSE(caster->CompanionEffect);
    Purge();
  }
}

TEST_F(AttachedEffects, TheHeadMeshEndsByItselfAndIsMadeAnewWhileTheAffectHolds) {
  caster->AffectFlag24 = 1;
  Pass();
  KNEffectMesh* first = caster->HeadMeshEffect.get();
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->height, caster->height + SkinSizeOf(caster->skinType).Height * caster->scale + 1.3f);
  // The mesh lives 1500 ms; at 1501 its FrameMove ends it, without the pass having any part in it.
  Step(1501);
  first->FrameMove(Now());
  Purge();  // the mesh ended and is freed
  EXPECT_FALSE(caster->HeadMeshEffect) << "the link reads null";
  // The affect still holds and the slot is empty, so this pass makes a new mesh.
  Pass();
  ASSERT_TRUE(caster->HeadMeshEffect);
}

// Every slot's effect ends by itself (or goes with another holder) and is freed; the pass
// then moves and releases nothing of it. Run under ASan, a stale pointer would be a fault.
TEST_F(AttachedEffects, EverySlotsEffectMayEndFirst) {
  caster->AffectFlag17 = caster->AffectFlag57 = caster->AffectFlag58 = caster->AffectFlag24 = 1;
  caster->AffectFlag30 = caster->AffectFlag39 = caster->AffectFlag19 = caster->AffectFlag37 = 1;
  caster->AffectFlag25 = 1, caster->Slot13Item = 769, caster->Invisible = 0;
  MakeShield(caster);
  // These slots are filled by hand so that they too hold an effect that ends first.
  caster->AuxEffectA = MakeBoard(), caster->StatusEffects[2] = MakeBoard(), caster->BodyEffectsA[0] = MakeBoard();
  Pass();
  for (TreeNode* n = scene->EffectGroup->FirstChild; n != nullptr; n = n->NextSibling) MarkRemoved(n);
  Purge();
  EXPECT_FALSE(caster->HaloEffect || caster->Affect57AuraA || caster->HeadMeshEffect || caster->CompanionEffect ||
               caster->OrbitEffects[0] || caster->OrbitMeshes[0] || caster->AuxEffectA || caster->BodyEffectsA[0]);
  g_HideSkillEffects = 1;
  caster->Concealed = 1;
  Pass();  // hide-all over empty links
  caster->Concealed = 0;
  g_HideSkillEffects = 0;
  Pass();  // every persistent effect made anew
  EXPECT_TRUE(caster->HaloEffect && caster->CompanionEffect && caster->OrbitEffects[1]);
  caster->AffectFlag17 = caster->AffectFlag57 = caster->AffectFlag58 = 0;
  Pass();
}

TEST_F(AttachedEffects, ACharacterRemovedOrDeletedWithLiveEffectsLeavesNoLinkBehind) {
  KNHuman* h = StandingHuman(43, 2.5f, 2.5f);
  h->AffectFlag17 = h->AffectFlag37 = 1, h->Slot13Item = 753;
  Pass(h);
  ASSERT_TRUE(h->HaloEffect);
  // The reference reaches the halo without the link. It stays valid until the Purge below, since
  // removal only marks the node.
  const KNEffect& halo = *h->HaloEffect;
  h->BeginRemoval();
  EXPECT_EQ(halo.Removed, 1);
  Pass(h);  // a removed character does nothing
  Purge();
  // Deleted before its effects: they stay in the layer, their links die with the character.
  KNHuman* g = StandingHuman(44, 2.5f, 2.5f);
  g->AffectFlag17 = 1, g->Slot13Item = 769;
  Pass(g);
  ASSERT_TRUE(g->HaloEffect);
  KNEffect& kept = *g->HaloEffect;
  // Deleting differs from BeginRemoval: the effects are not marked and stay in the layer, so the
  // test has to mark the halo itself. Purging it must then not touch the deleted character.
  delete g;
  EXPECT_EQ(kept.Removed, 0);
  MarkRemoved(&kept);
  Purge();
}

TEST_F(AttachedEffects, AScenesEffectsGoWithItAndTheLinksReadNull) {
  KNHuman* survivor = new KNHuman(nullptr);  // held outside both scenes
  // With no model at all, the pass must still make and move its effects.
  survivor->skinMesh = nullptr;
  survivor->AffectFlag17 = survivor->AffectFlag58 = survivor->AffectFlag24 = 1;
  survivor->UpdateAttachedEffects(Now());
  ASSERT_TRUE(survivor->HaloEffect && survivor->HeadMeshEffect);
  auto* next = new KNFieldScene;
  objects->Root->AddChild(next);
  // The new scene becomes current before the old one is removed, so the later pass has a layer to
  // put its effects in.
  objects->SetCurrentScene(next);
  scene->Removed = 1;
  objects->PurgeRemovedNodes();
  // The fixture's pointer would otherwise refer to the freed scene.
  scene = next;
  EXPECT_FALSE(survivor->HaloEffect || survivor->Affect58Aura || survivor->HeadMeshEffect);
  survivor->UpdateAttachedEffects(Now());  // made anew in the new scene
  EXPECT_TRUE(survivor->HaloEffect);
  // No scene holds this character, so the test has to delete it.
  delete survivor;
}

}  // namespace
