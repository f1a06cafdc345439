// Arrows on a scripted clock: flights, meshes, trails and sounds by kind, variants and
// tints, arrival and the bursts (the sequences of kind 151, the general burst with its
// white and strike colours, nothing for kind 10000), the characters they mark, the kind
// 153 spin, a zero spin axis, the view tests, drawing (the second stage's glow is looked
// at in the pixel test), and under ASan a trail ended early or after the
// clock steps back and an arrow whose mesh is missing, which still arrives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../skills/SkillFixture.h"
#include "game/characters/KNHuman.h"
#include "game/effects/billboards/KNEffectBillBoard3.h"
#include "game/effects/bursts/KNEffectParticle.h"
#include "game/effects/decals/KNShade.h"
#include "game/effects/meshes/KNEffectMesh.h"
#include "game/effects/sequences/FxSequence.h"
#include "game/effects/skills/SkillPieces.h"
#include "game/effects/weapons/KNArrow.h"

namespace {

using effect_testing::MakeEffect;

class Arrow : public effect_testing::SkillFixture {
protected:
  void SetUp() override {
    SkillFixture::SetUp();
    for (int index : {28, 531, 800, 863, 871, 879, 919, 2840, 2921}) PlaceMesh(index);
    sounds.played.clear();
  }
  void TearDown() override {
    scene->Player = nullptr;
    Clear();
    g_FxSequenceCount = 0;
    SkillFixture::TearDown();
  }
  // An arrow from (0, 1, 0) to (distance, 1, 0) in the effect layer.
  KNArrow* Shoot(int kind, int subKind, float distance = 10, int variant = 0, int white = 0, int target = 0) {
    return MakeEffect<KNArrow>(0.f, 1.f, 0.f, distance, 1.f, 0.f, subKind, kind, white, variant, target);
  }
  // Steps the arrow until it has arrived; the number of updates.
  int FlyOut(KNArrow* a, int step = 10) {
    int updates = 0;
    while (a->Removed == 0 && updates < 1000) a->FrameMove(1), Step(step), ++updates;
    return updates;
  }
  std::vector<FxSequence*> SequencesOf(int id) const {
    std::vector<FxSequence*> found;
    for (FxSequence* s : Of<FxSequence>())
      if (s->definition.steps == g_FxSequenceDefs[id].steps) found.push_back(s);
    return found;
  }
};

TEST_F(Arrow, FlightsMeshesTrailsAndSoundsByKind) {
  struct Case {
    int kind, subKind;
    float distance;
    uint32_t flight;
    int32_t mesh;
    float trailWidth;  // 0: none
    int sound;         // 0: none
    bool carried;
  };
  // Every kind but 10002 and 10003 arrives within 125 ms; from = to flies 1 ms.
  const Case cases[] = {
      {104, 0, 10, 125, 879, 0, 0, false},     {104, 0, 0.5f, 1, 879, 0, 0, false},
      {105, 1, 1, 100, 919, 0, 0, false},      {105, 7, 1, 100, 0, 0, 0, false},
      {151, 1, 0, 1, 800, 0.05f, 133, true},   {151, 0, 2, 100, 800, 0.05f, 133, false},
      {152, 2, 1, 70, 863, 0.1f, 134, true},   {152, 5, 1, 50, 0, 0.1f, 134, false},
      {153, 99, 1, 100, 2921, 0.4f, 0, false}, {153, 12, 1, 100, 0, 0.4f, 0, false},
      {10000, 0, 2, 100, 0, 0.05f, 0, false},  {10001, 0, 3, 125, 2840, 0.5f, 0, false},
      {10002, 0, 30, 1000, 2840, 0, 0, false}, {10003, 0, 30, 800, 800, 0, 0, false},
      {777, 0, 10, 1, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    KNArrow* a = Shoot(c.kind, c.subKind, c.distance);
    const std::string name = std::to_string(c.kind) + "/" + std::to_string(c.subKind);
    EXPECT_EQ(c.flight, a->flightTime) << name;
    EXPECT_EQ(c.mesh, a->meshIndex) << name;
    EXPECT_EQ(c.trailWidth != 0, static_cast<bool>(a->trail)) << name;
    if (a->trail) {
      EXPECT_FLOAT_EQ(c.trailWidth, a->trail->halfWidth) << name;
      EXPECT_EQ(c.flight + 2000, a->trail->life) << name;
      EXPECT_EQ(410, a->trail->texture);
    }
    EXPECT_EQ(c.sound != 0 ? std::vector<int>{c.sound} : std::vector<int>{}, sounds.played) << name;
    EXPECT_EQ(c.carried, a->meshEffect != nullptr) << name;
    sounds.played.clear();
    Clear();
  }
}

TEST_F(Arrow, VariantsTintsAndTrailColours) {
  struct Case {
    int kind, variant;
    int32_t stored;
    uint32_t trail;
  };
  const Case cases[] = {{152, 6, 6, 0x338843},   {152, 9, 0, 0x777777},     {151, 0, 0, 0xB8D4FF},
                        {151, 8, 8, 0x883333},   {10000, 7, 7, 0xFFAAAAFF}, {10001, 0, 5, 0xFF7777FF}};
  for (const Case& c : cases) {
    KNArrow* a = Shoot(c.kind, 0, 5, c.variant);
    EXPECT_EQ(c.stored, a->variant) << c.kind << "/" << c.variant;
    ASSERT_TRUE(a->trail);
    const int32_t* ch = a->trail->channels;
    EXPECT_EQ(c.trail, PackArgb(ch[0], ch[1], ch[2], ch[3])) << c.kind << "/" << c.variant;
  }
  KNArrow* tinted = Shoot(151, 0);
  tinted->SetTint(6, 1);
  EXPECT_EQ(2, tinted->tintIndex);
  EXPECT_EQ(0x38u, static_cast<uint32_t>(tinted->trail->channels[1]));
  EXPECT_EQ(0xC0u, static_cast<uint32_t>(tinted->trail->channels[2]));
  EXPECT_EQ(0x60u, static_cast<uint32_t>(tinted->trail->channels[3]));
}

TEST_F(Arrow, ArrivalBurstsByKind) {
  struct Case {
    int kind, subKind;
    std::vector<int> sounds;  // at arrival
    size_t bursts;            // general-burst meshes (531)
    size_t sparks;            // texture-0 billboards shed in flight
  };
  // From = to: the first update 1 ms after creation bursts.
  const Case cases[] = {{777, 0, {24}, 1, 1},        {104, 0, {24}, 1, 1},  {10000, 0, {}, 0, 0},
                        {105, 0, {26}, 0, 1},        {152, 2, {24}, 1, 1},  {10003, 0, {}, 0, 0}};
  for (const Case& c : cases) {
    KNArrow* a = Shoot(c.kind, c.subKind, 0);
    sounds.played.clear();
    a->FrameMove(1);
    EXPECT_EQ(0, a->Removed) << c.kind;
    Step(c.kind == 10003 ? 801 : 1);
    a->FrameMove(1);
    EXPECT_EQ(1, a->Removed) << c.kind;
    EXPECT_EQ(c.sounds, sounds.played) << c.kind;
    size_t bursts = 0;
    for (KNEffectMesh* m : Of<KNEffectMesh>()) bursts += m->meshIndex == 531;
    EXPECT_EQ(c.bursts, bursts) << c.kind;
    EXPECT_EQ(c.sparks, Boards(0).size()) << c.kind;
    Clear();
  }
}

TEST_F(Arrow, TheGeneralBurstIsWhiteOnRequestAndRedWhileThePlayerStrikes) {
  auto* player = new KNHuman;
  scene->CharacterGroup->AddChild(player);
  scene->Player = player;
  struct Case {
    int white, strike;
    uint32_t mesh, decal;
    size_t strikePieces;
  };
  const Case cases[] = {{0, 0, 0x80CCFFCC, 0x338843, 0},
                        {1, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0},
                        {1, 1, 0xFFFFFFFF, 0x883333, 3}};
  for (const Case& c : cases) {
    player->StrikeFlag = c.strike;
    KNArrow* a = Shoot(104, 0, 0, 6, c.white);
    Step(1);
    a->FrameMove(1);
    std::vector<KNEffectMesh*> burst = Of<KNEffectMesh>();
    ASSERT_EQ(1u, burst.size());
    EXPECT_EQ(c.mesh, burst[0]->colour);
    EXPECT_EQ(229, burst[0]->texture);
    KNShade* decal = nullptr;
    for (KNShade* s : Of<KNShade>()) decal = s->texture == 118 ? s : decal;
    ASSERT_NE(nullptr, decal);
    EXPECT_EQ(7, decal->gridCells);
    EXPECT_EQ(c.decal & 0xFFFFFF, PackArgb(0, decal->channels[1], decal->channels[2], decal->channels[3]));
    EXPECT_EQ(c.strikePieces, Count<KNEffectParticle>() + Boards(230).size());
    Clear();
  }
}

TEST_F(Arrow, Kind151StartsItsTintsSequenceAtTheGroundAndMarksItsTarget) {
  auto* struck = new KNHuman;
  struck->Id = 55;
  scene->CharacterGroup->AddChild(struck);
  auto* other = new TreeNode;  // not a character
  other->Id = 56;
  scene->CharacterGroup->AddChild(other);
  struct Case {
    int tint;  // -1: none
    uint8_t flag;
    int firstId;
    size_t followUps;  // sequence 44
  };
  for (const Case& c : {Case{1, 0, 41, 0}, Case{2, 1, 42, 1}, Case{-1, 0, 30, 0}}) {
    struck->HitFlash = 0;
    KNArrow* a = Shoot(151, 0, 1, 0, 0, 55);
    if (c.tint >= 0) a->SetTint(c.tint, c.flag);
    a->FrameMove(1);
    Step(60);
    a->FrameMove(1);
    EXPECT_TRUE(Boards(0).empty()) << "kind 151 sheds no sparks";
    const std::vector<FxSequence*> first = SequencesOf(c.firstId);
    ASSERT_EQ(1u, first.size()) << c.tint;
    EXPECT_EQ(c.followUps, SequencesOf(44).size()) << c.tint;
    EXPECT_EQ(1, struck->HitFlash) << c.tint;
    EXPECT_EQ(EffectClock(), struck->HitFlashTime);
    Clear();
  }
  // An arrow marking a node that is no character leaves it alone.
  KNArrow* a = Shoot(104, 0, 0, 0, 0, 56);
  Step(1);
  a->FrameMove(1);
  EXPECT_EQ(1, a->Removed);
}

// The strike boards turn about the burst's direction, which is zero on the target point:
// a zero axis turns nothing (rather than a matrix of NaNs, or one scaled by the cosine).
TEST_F(Arrow, AZeroSpinAxisTurnsNothing) {
  PlaceEffectTexture(230);
  KNEffectBillBoard* turning = AddSkillBillboard(230, 600, 3.0f, 0.0005f, 1, 1, 1);
  KNEffectBillBoard* still = AddSkillBillboard(230, 600, 3.0f, 0.0005f, 1, 1, 1);
  for (KNEffectBillBoard* b : {turning, still}) b->facing = 0, b->spinAngle = 0.3f;
  turning->motionMode = 14;
  for (int i = 0; i < 3; ++i, Step(100)) turning->FrameMove(1), still->FrameMove(1);
  ASSERT_GT(turning->axisAngle, 0.0f);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(still->world.Data()[i], turning->world.Data()[i]) << i;
}

TEST_F(Arrow, Kind153SpinsInFlightButItsBurstFacesTheFlight) {
  KNArrow* a = Shoot(153, 0, 0.5f);
  Step(-static_cast<int>(EffectClock() % 300) + 75);  // a quarter into a turn
  a->start = EffectClock();
  a->flightTime = 100;
  a->FrameMove(1);
  EXPECT_NEAR(kEffectPi / 2, a->heading, 1e-5);
  Step(101);
  a->FrameMove(1);
  ASSERT_EQ(1, a->Removed);
  std::vector<KNEffectMesh*> burst = Of<KNEffectMesh>();
  ASSERT_EQ(1u, burst.size());
  EXPECT_FLOAT_EQ(std::atan2(0.5f, 0.f) + kEffectPi / 2, burst[0]->yaw);
}

TEST_F(Arrow, TheRibbonFollowsFromAThirdOfTheWayAndClosesOnArrival) {
  KNArrow* a = Shoot(152, 0, 3);  // 125 ms
  KNEffectBillBoard3* ribbon = a->trail.get();
  ASSERT_NE(nullptr, ribbon);
  Step(50);  // p = 0.4
  a->FrameMove(1);
  EXPECT_NEAR(1.2f, a->position[0], 1e-5);
  // From the arrow back to 0.4 of the way from the start to the point a third along (x 1).
  float low = 100, high = -100;
  for (const EffectVertex& v : ribbon->quadA) low = std::min(low, v.x), high = std::max(high, v.x);
  EXPECT_NEAR(0.4f, low, 1e-4);
  EXPECT_NEAR(1.2f, high, 1e-4);
  Step(100);
  a->FrameMove(1);
  ASSERT_EQ(1, a->Removed);
  EXPECT_EQ(EffectClock(), ribbon->shrinkStart);
  EXPECT_EQ(EffectClock() - ribbon->start + 100, ribbon->life);
  EXPECT_FALSE(a->trail) << "the arrow lets go of it";
}

TEST_F(Arrow, ATrailEndedFirstOrAClockSteppingBackNeverHarmsTheArrow) {
  KNArrow* early = Shoot(152, 0, 3);
  ASSERT_TRUE(early->trail);
  MarkRemoved(early->trail.get());
  objects->PurgeRemovedNodes();
  EXPECT_GT(FlyOut(early, 50), 0);
  // The clock steps back: the trail ends by its own (unsigned) age while the arrow flies on.
  KNArrow* back = Shoot(152, 0, 3);
  back->FrameMove(1);
  Step(-5000);
  StepLayer();
  objects->PurgeRemovedNodes();
  EXPECT_FALSE(back->trail);
  back->FrameMove(1);
  Step(5200);
  back->FrameMove(1);
  EXPECT_EQ(1, back->Removed);
}

TEST_F(Arrow, AnArrowWithoutItsMeshFliesAndArrivesUnseen) {
  delete meshes.meshes[879].mesh;
  meshes.meshes[879].mesh = nullptr;
  KNArrow* a = Shoot(104, 0, 10);
  Step(60);
  EXPECT_EQ(1, a->FrameMove(1));
  EXPECT_GT(a->position[0], 0.0f);
  system.ClearCalls();
  EXPECT_EQ(1, a->Render());
  EXPECT_EQ(0u, MeshDraws());
  Step(100);
  a->FrameMove(1);
  EXPECT_EQ(1, a->Removed);
}

TEST_F(Arrow, VisibleOutsideTheFieldAlwaysAndInItInsideTheViewWindow) {
  KNArrow* a = Shoot(152, 2, 1);
  EXPECT_EQ(1, a->IsVisible());
  a->position[0] = 200;
  EXPECT_EQ(0, a->IsVisible());
  scene->Kind = kKindSelectChar;
  EXPECT_EQ(1, a->IsVisible());
}

TEST_F(Arrow, DrawsItsMeshWithTheVariantsGlowThenItsCarriedMesh) {
  camera().eye[1] = 1;  // the carried mesh is drawn while the eye is inside it
  KNArrow* a = Shoot(152, 2, 1, 6);
  Step(30);
  a->FrameMove(1);
  system.ClearCalls();
  ASSERT_EQ(1, a->Render());
  EXPECT_EQ(2u, MeshDraws()) << "its mesh and the carried one";
  EXPECT_EQ(static_cast<uint32_t>(D3DTOP_DISABLE), StageState(1, D3DTSS_COLOROP));
  EXPECT_EQ(static_cast<uint32_t>(D3DTOP_MODULATE), StageState(0, D3DTSS_COLOROP));
  EXPECT_EQ(1u, StageState(1, D3DTSS_TEXCOORDINDEX));
  EXPECT_EQ(1u, RenderState(D3DRS_ALPHATESTENABLE));
  // Kind 10000 draws nothing of its own.
  KNArrow* plain = Shoot(10000, 0, 1);
  plain->FrameMove(1);
  system.ClearCalls();
  plain->Render();
  EXPECT_EQ(0u, MeshDraws());
  // The circling pieces: three draws.
  KNArrow* pieces = Shoot(10002, 0, 1);
  Step(10);
  pieces->FrameMove(1);
  system.ClearCalls();
  pieces->Render();
  EXPECT_EQ(3u, MeshDraws());
}

}  // namespace
