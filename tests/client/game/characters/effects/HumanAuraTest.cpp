// The render-time auras: the first matching rule, persistent aura effects moved onto the
// body points (never made here), the periods of the scattered sparks, the footprints, the
// darkness of class 67, and characters and scenes that go while their auras live.
#include <gtest/gtest.h>

#include "../CharacterFixture.h"
#include "game/characters/effects/AuraRules.h"
#include "game/core/data/Weather.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/decals/KNShade.h"
#include "game/effects/sequences/FxSequence.h"
#include "game/effects/weapons/KNEffectSWSwing.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/world/terrain/KNGround.h"

namespace {

using character_testing::CharacterFixture;

// Each subject names just the fields its case needs; the others keep the defaults of AuraSubject.
// Subjects that miss every special rule here come back as 23.
TEST(AuraRules, TheFirstMatchingRuleApplies) {
  auto rule = [](AuraSubject who) { return AuraRule(who); };
  EXPECT_EQ(rule({.classCode = 36, .hasBodyEffect = true}), 1);
  EXPECT_EQ(rule({.classCode = 36}), 23) << "class 36 without its effect falls through";
  EXPECT_EQ(rule({.classCode = 32, .affect31 = true}), 2);
  // The subject of the line above plus a body effect: rule 1 goes before rule 2, so the order of
  // the tests decides.
  EXPECT_EQ(rule({.classCode = 32, .hasBodyEffect = true, .affect31 = true}), 1);
  EXPECT_EQ(rule({.classCode = 23}), 3);
  EXPECT_EQ(rule({.classCode = 21, .look = 10}), 3);
  EXPECT_EQ(rule({.classCode = 16, .look = 0, .lookTexture = 1}), 5);
  EXPECT_EQ(rule({.classCode = 16, .look = 0}), 23);
  EXPECT_EQ(rule({.classCode = 30, .look = 2}), 6);
  EXPECT_EQ(rule({.classCode = 30, .look = 4}), 7);
  EXPECT_EQ(rule({.classCode = 30, .look = 5}), 12);
  EXPECT_EQ(rule({.classCode = 38, .thirdLook = 14, .side = 0}), 7);
  EXPECT_EQ(rule({.classCode = 38, .thirdLook = 14, .side = 2}), 15);
  EXPECT_EQ(rule({.classCode = 25, .look = 3, .lookTexture = 8, .scale = 1.5f}), 8);
  // The scale limit lies between these two values: 1.1752 still gets 12, while 1.175 drops to 23.
  EXPECT_EQ(rule({.classCode = 25, .look = 3, .scale = 1.1752f}), 12);
  EXPECT_EQ(rule({.classCode = 25, .look = 3, .scale = 1.175f}), 23);
  EXPECT_EQ(rule({.classCode = 18, .motion = 5}), 11);
  EXPECT_EQ(rule({.classCode = 33, .look = 1, .zoneType = 2}), 16);
  EXPECT_EQ(rule({.classCode = 33, .look = 1, .zoneType = 1}), 23);
  EXPECT_EQ(rule({.classCode = 56, .look = 0}), 19);
  EXPECT_EQ(rule({.classCode = 66, .invisible = true}), 23);
  EXPECT_EQ(rule({.classCode = 66}), 20);
  EXPECT_EQ(rule({.classCode = 1, .costumeItem = 4162}), 22);
}

class Auras : public CharacterFixture {
protected:
  // The body points stand in a row along x, point i at 20 + i, so an effect's x tells which point
  // it was put on. The creature's own place (20.5, 1, 30.5) matches none of them.
  KNHuman* Creature(int32_t classCode, int look) {
    KNHuman* h = NewHuman(2000);
    h->ClassCode = classCode;
    h->LookParts[0].Mesh = static_cast<uint16_t>(look);
    h->x = 20.5f, h->height = 1, h->z = 30.5f;
    for (int i = 0; i < kBodyPoints; ++i) h->BodyPoints[i] = {20.0f + static_cast<float>(i), 2.0f, 30.0f};
    return h;
  }
};

TEST_F(Auras, PersistentAurasOnlyFollowTheirPoints) {
  KNHuman* h = Creature(23, 0);
  // The test makes the effects itself, because SpawnAuras moves what the BodyEffectsA slots hold
  // and must not fill them.
  for (int i = 0; i < 2; ++i) h->BodyEffectsA[i] = CreateEffect<KNEffectBillBoard>(71, 0, 1, 1, 1, 0.0f, 1, 80);
  const int before = Billboards(71) + Billboards(0);
  h->SpawnAuras();
  EXPECT_EQ(Billboards(71) + Billboards(0), before) << "nothing new is made";
  auto* second = static_cast<KNEffectBillBoard*>(h->BodyEffectsA[1].get());
  // Slot 1 goes to body point 1: x = 20 + 1, height 2.
  EXPECT_FLOAT_EQ(second->x, 21.0f);
  EXPECT_FLOAT_EQ(second->height, 2.0f);
}

// The first call scatters seven at once. The call at exactly 300 ms adds none and must not restart
// the period, or the call 1 ms later would come too early. The first seven still live then, so the
// count is 7 + 7 = 14.
TEST_F(Auras, SparksKeepTheirPeriod) {
  KNHuman* h = Creature(16, 6);
  h->SpawnAuras();
  EXPECT_EQ(Billboards(0), 7);
  Step(300);
  h->SpawnAuras();
  EXPECT_EQ(Billboards(0), 7) << "strictly more than 300 ms";
  Step(1);
  h->SpawnAuras();
  EXPECT_EQ(Billboards(0), 14);
}

// Each due call leaves one shade and two billboards. The limit is strict here too: nothing at 1000
// ms, the second print at 1001.
TEST_F(Auras, FootprintsAreLeftEverySecondInTheEffectLayer) {
  KNHuman* h = Creature(25, 12);
  h->SpawnAuras();
  EXPECT_EQ(Billboards(89), 2);
  EXPECT_EQ(Count<KNShade>(), 1);
  Step(1000);
  h->SpawnAuras();
  EXPECT_EQ(Count<KNShade>(), 1);
  Step(1);
  h->SpawnAuras();
  EXPECT_EQ(Count<KNShade>(), 2);
  EXPECT_EQ(Billboards(89), 4);
}

TEST_F(Auras, Class67DarkensTheFieldAndMakesItADungeon) {
  const int zone = g_ZoneType, weather = g_WeatherType;
  // Both start away from the values expected below (1 and 0), so the checks prove that SpawnAuras
  // wrote them.
  g_ZoneType = 0, g_WeatherType = 2;
  KNHuman* h = Creature(67, 0);
  h->SpawnAuras();
  EXPECT_EQ(scene->DarkLightsFlag, 1);
  EXPECT_EQ(scene->ForcedHour, 12);
  EXPECT_EQ(g_ZoneType, 1);
  EXPECT_EQ(g_WeatherType, 0);
  EXPECT_EQ(Billboards(56), 2);
  EXPECT_EQ(Billboards(0), 1);
  // These globals outlive the fixture, so later tests would otherwise run in a dungeon. The checks
  // above are EXPECT, which lets a failing run still get here.
  g_ZoneType = zone, g_WeatherType = weather;
}

TEST_F(Auras, UnderAffect27TheTrailsGlowsRideOnTheHands) {
  KNHuman* h = Creature(1, 0);
  uint16_t look[16] = {};
  h->skinMesh = new KNSkinMesh(look, nullptr, 0, 0, nullptr, 1, 0, 0, 0);
  // The trails live on the stack while the mesh holds plain pointers to them.
  KNEffectSWSwing right, left;
  h->skinMesh->rightTrail = &right, h->skinMesh->leftTrail = &left;
  right.endlessGlow = CreateEffect<KNEffectBillBoard>(56, 0, 1, 1, 1, 0.0f, 1, 0);
  left.endlessGlow = CreateEffect<KNEffectBillBoard>(56, 0, 1, 1, 1, 0.0f, 1, 0);
  h->SpawnAuras();
  EXPECT_FLOAT_EQ(right.endlessGlow->x, 0) << "not without the affect";
  h->AffectFlag27 = 1;
  h->SpawnAuras();
  EXPECT_FLOAT_EQ(right.endlessGlow->x, 26.0f);  // point 6
  EXPECT_FLOAT_EQ(left.endlessGlow->x, 27.0f);   // point 7
  // The purge deletes the glow's node, and the trail's handle to it turns empty instead of
  // dangling.
  MarkRemoved(left.endlessGlow.get());
  objects->PurgeRemovedNodes();
  h->SpawnAuras();  // a glow that went is not followed
  EXPECT_FALSE(left.endlessGlow);
  // Unhooked before the trails go out of scope, since the character and its mesh outlive this
  // body.
  h->skinMesh->rightTrail = h->skinMesh->leftTrail = nullptr;
}

// Under the sanitizers: the character goes while its auras and persistent effects live,
// then the scene goes while a swing sequence plays.
TEST_F(Auras, CharactersAndScenesGoWithLiveEffects) {
  KNHuman* h = Creature(22, 0);
  h->BodyEffectsA[0] = CreateEffect<KNEffectBillBoard>(71, 0, 1, 1, 1, 0.0f, 1, 80);
  h->SpawnAuras();
  MarkRemoved(h);
  objects->PurgeRemovedNodes();
  // Moves the effects left in the group once their character is deleted; one still reaching for
  // its owner would touch freed memory here.
  for (TreeNode* node = scene->EffectGroup->FirstChild; node != nullptr; node = node->NextSibling)
    node->FrameMove(timer.GetServerTime());
  KNHuman* swinger = Creature(1, 0);
  const D3DXVECTOR3 arc(21, 2, 30);
  swinger->SpawnSwingFx(0, &arc);
  // The new scene takes over first; the purge then deletes the old one with the sequence playing
  // in it.
  auto* next = new KNFieldScene;
  objects->SetCurrentScene(next);
  objects->Root->AddChild(next);
  objects->PurgeRemovedNodes();
  // The fixture's pointer still names the deleted scene until this line.
  scene = next;
  EXPECT_EQ(g_FxSequenceCount, 0) << "the sequence went with its scene";
}

}  // namespace
