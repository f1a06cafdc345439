// What a character's fight sounds and shows: the blow, swing, whoosh and step sound tables,
// the swing sequence armed by the first attack frame, the attack options of each weapon,
// the pick-up refusals, the approach that Shift holds back, the hit reaction and dying.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "../CharacterFixture.h"
#include "../RecordingSounds.h"
#include "game/characters/combat/PacketAttack.h"
#include "game/characters/effects/HumanSoundRules.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/input/EventTranslator.h"
#include "game/core/sound/CSound.h"
#include "game/core/sound/SoundManager.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/sequences/FxSequence.h"
#include "game/effects/skills/KNSkillExplosion2.h"
#include "game/effects/skills/KNSkillJudgement.h"
#include "game/effects/skills/KNSkillThunderBolt.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/ui/controls/SText.h"
#include "game/ui/grids/SGridControl.h"
#include "game/world/KNCamera.h"
#include "game/world/items/KNItem.h"
#include "game/world/scenery/KNSea.h"
#include "game/world/terrain/KNGround.h"

namespace {

using character_testing::CharacterFixture;
using character_testing::Sounds;

// Each subject is skin, class and look, with a fourth value where a rule depends on it. The
// fallback passed in is 100, so an expected 100 means that no rule applied, while 110 is that same
// fallback plus 10.
TEST(HumanSoundRules, BlowSoundsTakeTheFirstMatchingRowAndTheLastRuleUnlessFinal) {
  const struct {
    BlowSubject who;
    BlowMotion motion;
    int32_t sound;
  } rows[] = {
      {{2, 25, 15}, BlowMotion::Hit, 110},        // t + 10, no further rule
      {{2, 1, 4}, BlowMotion::Attack, 226},
      {{2, 1, 4}, BlowMotion::Hit, 100},          // no cell: the key-frame sound
      {{2, 1, 6}, BlowMotion::Death, 224},
      {{21, 1, 3}, BlowMotion::Attack, 271},
      {{20, 1, 7, 0.5f}, BlowMotion::Death, 209},
      {{20, 1, 7, 0.6f}, BlowMotion::Death, 100},  // not below 0.6
      {{2, 1, 8}, BlowMotion::Death, 263},
      {{5, 35, 0}, BlowMotion::Hit, 11},
      {{5, 34, 0}, BlowMotion::Death, 259},
      {{5, 37, 0}, BlowMotion::Death, 264},
      {{5, 33, 2}, BlowMotion::Hit, 100},
      {{5, 60, 0}, BlowMotion::Hit, 364},
      {{5, 4, 15}, BlowMotion::Hit, 312},          // the last rule
      {{5, 4, 15}, BlowMotion::Death, 299},
      {{5, 4, 15}, BlowMotion::Attack, 100},
      {{5, 4, 14}, BlowMotion::Death, 100},
  };
  for (const auto& r : rows)
    EXPECT_EQ(BlowSound(r.who, r.motion, 100), r.sound)
        << "skin " << r.who.skinType << " class " << r.who.classCode << " look " << r.who.look;
}

// All three functions are pure lookups in which 0 means no sound.
TEST(HumanSoundRules, SwingWhooshAndFourLeggedSteps) {
  // hand, motion, special, hand kind, left kind, heavy, ability 17 of the right item
  EXPECT_EQ(SwingSound(0, 5, false, 1, 1, false, 0), 122);
  EXPECT_EQ(SwingSound(0, 4, false, 1, 1, true, 0), 124);  // heavy, even motion
  EXPECT_EQ(SwingSound(1, 5, false, 1, 1, true, 2), 122);  // heavy counts for the first hand only
  EXPECT_EQ(SwingSound(0, 5, false, 33, 33, false, 0), 132);
  // A marker rather than a sound number: kind 101 gives no swing sound of its own here.
  EXPECT_EQ(SwingSound(0, 5, false, 101, 101, false, 0), kKeepSwingHand);
  EXPECT_EQ(SwingSound(0, 5, false, 0, 0, false, 0), 0);      // empty first hand
  EXPECT_EQ(SwingSound(1, 5, false, 2, 2, false, 128), 0);    // a second hand that holds nothing to swing
  EXPECT_EQ(SwingSound(1, 5, true, 2, 2, false, 1), 121);
  EXPECT_EQ(WhooshSound(false, 2), 22);
  EXPECT_EQ(WhooshSound(false, 61), 25);
  EXPECT_EQ(WhooshSound(false, 41), 28);
  EXPECT_EQ(WhooshSound(false, 103), 0);
  // The flag alone makes the difference for kind 103: silent without it, 27 with it.
  EXPECT_EQ(WhooshSound(true, 103), 27);
  EXPECT_EQ(FourLeggedStepSound(0, 1), 184);
  EXPECT_EQ(FourLeggedStepSound(6, 82), 355);
  EXPECT_EQ(FourLeggedStepSound(14, 5), 195);
  EXPECT_EQ(FourLeggedStepSound(3, 1), 0);
}

// Records sounds instead of playing them, and drives a character's effects one key frame at a time
// without running an animation.
class Combat : public CharacterFixture {
protected:
  void SetUp() override {
    CharacterFixture::SetUp();
    // The global points at a member of this fixture, so TearDown has to clear it while that member
    // still exists.
    g_SoundManager = &sounds;
    objects->OwnCharacter = CharacterRecord{};
    savedOrigin[0] = g_MoveOriginX, savedOrigin[1] = g_MoveOriginZ;
    // With the origin at 0 the tests can use small coordinates such as 10.5 and 50.5.
    g_MoveOriginX = g_MoveOriginZ = 0;
  }
  void TearDown() override {
    g_MoveOriginX = savedOrigin[0], g_MoveOriginZ = savedOrigin[1];
    g_SoundManager = nullptr;
    CharacterFixture::TearDown();
  }
  // The skin number goes to both the mesh and the character. Hit points start at 100 of 100, so
  // damage in the tests reads as a percentage. The mesh is required by At, which writes its key
  // frame.
  KNHuman* Body(int32_t id, float px, float pz, int32_t skin = 0) {
    KNHuman* h = NewHuman(id);
    uint16_t look[16] = {};
    h->skinMesh = new KNSkinMesh(look, nullptr, skin, 0, nullptr, 1, 0, 0, 0);
    h->skinType = skin;
    h->Status.Hp = h->Status.MaxHp = 100;
    h->x = px, h->z = pz;
    h->CellX = static_cast<int32_t>(px), h->CellZ = static_cast<int32_t>(pz);
    return h;
  }
  // One motion-effect step at an animation frame.
  void At(KNHuman* h, int motion, uint32_t frame) {
    // Motion and key frame are set by hand before the step, so a test picks the exact frame whose
    // effects it wants to see.
    h->Motion = motion;
    h->skinMesh->currentKeyFrame = frame;
    h->UpdateMotionEffects(0);
  }
  Sounds sounds;
  int32_t savedOrigin[2] = {};
};

TEST_F(Combat, FourLeggedStepsSoundOnlyForTheCameraTarget) {
  KNHuman* horse = Body(2000, 50.5f, 50.5f, 31);
  At(horse, 2, 0);
  EXPECT_TRUE(sounds.started.empty()) << "the two-legged step plays only for the camera target";
  // The same frame 0 that was silent before now sounds. Of the three frames that follow, 0 and 5
  // give 192 and 193, and 3 gives nothing.
  objects->GetCamera()->SetTarget(horse);
  At(horse, 2, 0);
  At(horse, 2, 5);
  At(horse, 2, 3);
  EXPECT_EQ(sounds.started, (std::vector<int>{192, 193}));
  // Leaves the camera without a pointer to a character of this test.
  objects->GetCamera()->SetTarget(nullptr);
}

// The first swing frame only stores the time. A later one shows the sequence if more than 100 ms
// have passed: 50 ms is too soon, and the next step of 101 ms is long enough even when counted
// from the second frame.
TEST_F(Combat, TheFirstSwingArmsTheStampAndTheNextOneShowsTheSequence) {
  KNHuman* h = Body(2000, 50.5f, 50.5f, 0);
  h->LungePointX = 51, h->LungePointZ = 50;
  At(h, 5, 2);
  EXPECT_EQ(Count<FxSequence>(), 0);
  EXPECT_EQ(h->SwingTime, character_testing::kStartTime);
  Step(50);
  At(h, 5, 3);
  EXPECT_EQ(Count<FxSequence>(), 0) << "within 100 ms of the last swing frame";
  Step(101);
  At(h, 5, 4);
  EXPECT_EQ(Count<FxSequence>(), 1);
  // A first-hand weapon of kind 101 never shows the first swing.
  KNHuman* archer = Body(2001, 50.5f, 50.5f, 0);
  archer->LeftWeaponClass = 101;
  archer->LungePointX = 51, archer->LungePointZ = 50;
  At(archer, 5, 2);
  // Well past the 100 ms, so the weapon kind and not the wait keeps the count at 1. The stamp
  // stays 0 because this swing was never armed.
  Step(200);
  At(archer, 5, 3);
  EXPECT_EQ(Count<FxSequence>(), 1);
  EXPECT_EQ(archer->SwingTime, 0u);
}

// Steps in water throw a splash at most every 120 ms walking and every 80 ms running, on
// the water's surface; a character on dry ground or above the water throws none.
TEST_F(Combat, StepsInWaterSplashAtTheWalkOrRunCadence) {
  KNGround ground;
  KNSea sea;
  sea.height = 2;
  sea.waterRect[0] = 40, sea.waterRect[1] = 40, sea.waterRect[2] = 60, sea.waterRect[3] = 60;
  ground.seas[0] = &sea;
  scene->Ground = &ground;
  // Walks the scene's effect nodes and keeps the live billboards with texture 10, so other effects
  // cannot disturb the count.
  const auto splashes = [&] {
    std::vector<KNEffectBillBoard2*> found;
    for (TreeNode* node = scene->EffectGroup->FirstChild; node != nullptr; node = node->NextSibling)
      if (auto* b = dynamic_cast<KNEffectBillBoard2*>(node); b != nullptr && b->Removed == 0 && b->texture == 10)
        found.push_back(b);
    return found;
  };
  struct Case {
    int motion;
    float x, height;
    uint32_t gap;  // the cadence; 0: no splash at all
  };
  int id = 2000;
  // The water covers x 40 to 60 with its surface at height 2. The third case stands outside it at
  // x 70.5, and the fourth is inside but at height 3, above the surface.
  for (const Case c : {Case{2, 50.5f, 0, 120}, Case{3, 50.5f, 0, 80}, Case{3, 70.5f, 0, 0}, Case{2, 50.5f, 3, 0}}) {
    KNHuman* h = Body(id++, c.x, 50.5f, 0);
    h->height = c.height;
    h->Motion = c.motion;
    // Splashes of earlier cases may still be in the scene, so each case counts from here.
    const size_t before = splashes().size();
    // The times are passed in directly, so the test clock stands still and every case can reuse
    // the same start.
    const uint32_t t0 = character_testing::kStartTime + 1000;
    h->UpdateMotionEffects(0, t0);
    // The wait must exceed the gap. Walking, the calls come at 0, 120, 121 and 241 ms; the first
    // and third splash, while the second and fourth are exactly 120 ms after a splash and do not.
    h->UpdateMotionEffects(0, t0 + c.gap);
    if (c.gap == 0) {
      // 500 ms is beyond both cadences, so timing cannot be what keeps the splash away.
      h->UpdateMotionEffects(0, t0 + 500);
      EXPECT_EQ(splashes().size(), before) << "motion " << c.motion << " at " << c.x << " height " << c.height;
      continue;
    }
    EXPECT_EQ(splashes().size(), before + 1) << "not again within " << c.gap << " ms";
    h->UpdateMotionEffects(0, t0 + c.gap + 1);
    h->UpdateMotionEffects(0, t0 + 2 * c.gap + 1);
    EXPECT_EQ(splashes().size(), before + 2) << "motion " << c.motion;
    // Avoids reading a splash that is not there, yet goes on to the next case and to the cleanup
    // at the end.
    if (splashes().size() != before + 2) continue;
    const KNEffectBillBoard2& splash = *splashes().back();
    EXPECT_FLOAT_EQ(splash.x, 50.5f);
    // The surface at 2 plus 0.25, although the character itself stands at height 0.
    EXPECT_FLOAT_EQ(splash.height, 2.25f) << "on the surface";
    EXPECT_EQ(splash.life, 700);
    EXPECT_EQ(splash.additiveBlend, 1);
  }
  // The ground and the sea are locals, so the scene must not keep them.
  scene->Ground = nullptr;
}

TEST_F(Combat, HitAndDeathSoundsFollowTheTable) {
  KNHuman* h = Body(2000, 50.5f, 50.5f, 5);
  // Skin 5, class 4 and look 15 match the last rule of the blow table: 312 for the hit (motion 10)
  // and 299 for the death (motion 11). The two death frames give one sound between them.
  h->ClassCode = 4, h->LookParts[0].Mesh = 15;
  At(h, 10, 1);
  At(h, 11, 5);
  At(h, 11, 7);
  EXPECT_EQ(sounds.started, (std::vector<int>{312, 299}));
  sounds.playing.insert(312);
  At(h, 10, 0);
  EXPECT_EQ(sounds.started.size(), 2u) << "a playing sound is not started again";
}

TEST_F(Combat, AttackOptionsComeFromTheClassAndTheWeapon) {
  KNHuman* h = Body(2000, 50.5f, 50.5f);
  CharacterRecord record;
  // The three weapons differ in ability 21. For class 1 the values 102 and 103 become skills 152
  // and 153, while 104 stays 104.
  Item(500, 871, 0);
  Ability(500, 21, 102);
  Item(501, 908, 0);
  Ability(501, 21, 103);
  Item(502, 879, 0);
  Ability(502, 21, 104);
  const struct {
    int32_t classCode;
    int16_t weapon;
    int distance;
    int motion;
    int variant;
    int skill;
  } rows[] = {
      {40, 500, 1, 4, 0, -1}, {33, 0, 1, 4, 0, -1}, {33, 0, 2, 5, 2, 105},
      {1, 500, 1, 4, 0, 152}, {1, 501, 1, 4, 7, 153}, {1, 502, 1, 4, 1, 104},
  };
  for (const auto& r : rows) {
    h->ClassCode = r.classCode;
    record.Equipment[6].ItemIndex = r.weapon;
    // A fresh record for each row, so no option is left over from the row before.
    PacketAttack a;
    h->GetAttackParams(&a, &record, r.distance);
    EXPECT_EQ(a.Motion, r.motion) << r.classCode << " " << r.weapon;
    EXPECT_EQ(a.ProjectileKind, r.variant) << r.classCode << " " << r.weapon;
    EXPECT_EQ(a.SkillIndex, r.skill) << r.classCode << " " << r.weapon;
  }
}

// LastPickUpTime moves only when a pick-up goes through, and pendingPickUpItem is then cleared. A
// refusal leaves the time alone and the item's id pending.
TEST_F(Combat, PickUpsAreRefusedForSomeItemsAndWithinASecond) {
  KNHuman* player = Body(77, 10.5f, 10.5f);
  scene->Player = player;
  SGridControl page(0, 3, 5, 0, 0, 100, 60, 0);
  scene->inventoryGrids[0] = scene->currentInventoryGrid = &page;
  KNItem item;
  item.Id = 3001;
  item.x = 10.5f, item.z = 11.5f;
  for (const int16_t refused : {359, 1734, 1727, 773, 746}) {
    item.itemData.ItemIndex = refused;
    player->PickUpItem(&item);
    EXPECT_EQ(scene->LastPickUpTime, 0u) << refused;
    EXPECT_EQ(scene->pendingPickUpItem, 3001) << "the item stays the one walked to";
  }
  item.itemData.ItemIndex = 100;
  player->PickUpItem(&item);
  EXPECT_EQ(scene->LastPickUpTime, character_testing::kStartTime);
  EXPECT_EQ(scene->pendingPickUpItem, 0);
  // Exactly 1000 ms is still too early. The call puts the id back as pending and does not renew
  // the time of the last pick-up.
  Step(1000);
  player->PickUpItem(&item);
  EXPECT_EQ(scene->pendingPickUpItem, 3001) << "not within 1000 ms";
  EXPECT_EQ(scene->LastPickUpTime, character_testing::kStartTime);
  scene->inventoryGrids[0] = scene->currentInventoryGrid = nullptr;
}

TEST_F(Combat, AFarTargetIsWalkedToUnlessShiftIsHeld) {
  KNHuman* player = Body(77, 10.5f, 10.5f);
  scene->Player = player;
  KNHuman* monster = Body(1001, 20.5f, 10.5f);
  player->Motion = 0;
  EventTranslator input{nullptr};
  EventTranslator* saved = g_EventTranslator;
  // The translator is a local swapped in for the global one, which is put back at the end of the
  // test.
  g_EventTranslator = &input;
  input.Shift = 1;
  // Shift holds back only the walk: the monster still becomes the attack target, while the move
  // target stays 0.
  player->AttackOrApproach(monster, 1);
  EXPECT_EQ(scene->moveTargetX, 0);
  EXPECT_EQ(scene->AutoAttackHuman(), monster);
  input.Shift = 0;
  // Passes the 1000 ms attack interval, so that releasing Shift is what decides the second click.
  Step(1001);
  player->AttackOrApproach(monster, 1);
  EXPECT_EQ(scene->moveTargetX, 20) << "walks until within range 0 of the target";
  EXPECT_EQ(scene->moveTargetY, 10);
  g_EventTranslator = saved;
}

// ApplyHit does not subtract the damage: hit points are set to 50 beforehand and still read 50
// after a hit of 30. The damage decides on the reaction: 30 of 100 brings the motion and the
// splash, 10 of 100 does not.
TEST_F(Combat, AHeavyHitPlaysTheHitMotionAndShowsTheNumbers) {
  KNHuman* player = Body(77, 10.5f, 10.5f);
  scene->Player = player;
  SText hp(0, "", 0xFFFFFFFF, 0, 0, 10, 10, 0, 0, 0, 0), maxHp(0, "", 0xFFFFFFFF, 0, 0, 10, 10, 0, 0, 0, 0);
  scene->control65614 = &hp, scene->hudMaxHpText = &maxHp;
  player->Status.Hp = 50;
  player->Motion = 0;
  // Makes the current motion 601 ms old when the hit arrives.
  player->MotionStartTime = character_testing::kStartTime - 601;
  player->ApplyHit(30);
  EXPECT_EQ(player->Motion, 10);
  EXPECT_STREQ(hp.GetText(), "50");
  EXPECT_STREQ(maxHp.GetText(), "/ 100");
  EXPECT_EQ(Billboards(119), 1) << "the hit splash";
  // A negative value is raised to 0 in the character's status as well as in the text.
  player->Status.Hp = -5;
  player->ApplyHit(30);  // already in the hit motion: only the numbers
  EXPECT_EQ(player->Status.Hp, 0);
  EXPECT_STREQ(hp.GetText(), "0");
  EXPECT_EQ(Billboards(119), 1);
  // The text controls are locals, so the scene's pointers to them are cleared here.
  scene->control65614 = scene->hudMaxHpText = nullptr;
  KNHuman* monster = Body(1001, 12.5f, 10.5f);
  monster->ApplyHit(10);  // a tenth of its hit points: no motion, no splash
  EXPECT_NE(monster->Motion, 10);
  EXPECT_EQ(Billboards(119), 1);
}

TEST_F(Combat, DyingTwiceDiesOnceAndTheLargeBodyFallsWithItsEffects) {
  KNHuman* h = Body(1001, 2350.5f, 3900.5f);
  h->ClassCode = 56;
  h->Die();
  EXPECT_EQ(h->Motion, 11);
  EXPECT_EQ(scene->LargeBodyDeathFlag, 0) << "no marker: nothing spawned";
  // Resets the motion by hand: a second death would set it to 11 again, so a 0 afterwards shows
  // that Die did nothing.
  h->Motion = 0;
  h->Die();
  EXPECT_EQ(h->Motion, 0) << "the death motion plays once";
  // The large body's effects need this marker in the scene. It stands about 10 units from the body
  // on both axes.
  KNEffectBillBoard2 marker(232, 0, 1, 1, 1, 0, 0);
  marker.x = 2340, marker.z = 3890;
  scene->groundMarkerBillboard = &marker;
  // A new character is needed, because the first one has already died and would ignore the call.
  KNHuman* body = Body(1002, 2350.5f, 3900.5f);
  body->ClassCode = 56;
  body->Die();
  EXPECT_EQ(scene->LargeBodyDeathFlag, 1);
  EXPECT_EQ(scene->LargeBodyDeathTime, character_testing::kStartTime);
  EXPECT_EQ(Count<KNSkillThunderBolt>(), 1) << "kind 5 is outside the bolt's table and looks like kind 0";
  EXPECT_EQ(Count<KNSkillJudgement>(), 1);
  EXPECT_EQ(Billboards(423), 3) << "the three smoke plates";
  scene->groundMarkerBillboard = nullptr;
  // Class 44 dies with an explosion instead. Its sound is checked as the last one started,
  // whatever the earlier deaths have added.
  KNHuman* bomb = Body(1003, 20.5f, 20.5f);
  bomb->ClassCode = 44;
  bomb->Die();
  EXPECT_EQ(Count<KNSkillExplosion2>(), 1);
  EXPECT_EQ(sounds.started.back(), 309);
}

}  // namespace
