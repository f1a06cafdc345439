// The skinned-mesh effect on a scripted clock: travel times and their caps, the end, a
// target that tracks its object, the companions, the hide-effects rule, the models made
// for a second skin kind (0 included), and the follow-ups, which come only from the purge
// of the effect's own scene (under ASan: deleted with its scene it leaves nothing).
#include <gtest/gtest.h>

#include <cmath>

#include "../skills/SkillFixture.h"
#include "game/effects/meshes/KNEffectSkinMesh.h"
#include "game/effects/skills/KNSkillFire.h"
#include "game/effects/skills/KNSkillPoison.h"
#include "game/render/skin/KNSkinMesh.h"

namespace {

using effect_testing::MakeEffect;

class SkinMeshEffect : public effect_testing::SkillFixture {
protected:
  void SetUp() override {
    SkillFixture::SetUp();
    PlaceMesh(kSkinMeshEffectType);  // the object's view-range test measures it
  }
  void TearDown() override {
    Clear();
    SkillFixture::TearDown();
  }
  KNEffectSkinMesh* Make(const float to[3], int kind = 0, int type = 0, TreeNode* followed = nullptr) {
    auto* e = MakeEffect<KNEffectSkinMesh>(50, origin, to, kind, followed);
    e->movementType = type;
    e->CreateModels(0);
    return e;
  }
  // Purges the ended effects as the frame's end does.
  void Purge() { objects->PurgeRemovedNodes(); }

  const float origin[3] = {0, 0, 0};
};

TEST_F(SkinMeshEffect, TravelTimeIs200MsAWholeUnitFrom1To5000AndLifeEndsBy10000) {
  struct Case {
    float distance;
    uint32_t travel;
  };
  for (const Case& c : {Case{0, 1}, Case{0.99f, 1}, Case{3.7f, 600}, Case{25, 5000}, Case{30, 5000}}) {
    const float to[3] = {0, c.distance, 0};
    EXPECT_EQ(c.travel, Make(to)->travelTime) << c.distance;
  }
  Clear();
  // 1 ms: still there 1 ms in, gone the update after.
  KNEffectSkinMesh* quick = Make(origin);
  quick->FrameMove(1);
  Step(1);
  quick->FrameMove(1);
  EXPECT_EQ(0, quick->Removed);
  Step(1);
  quick->FrameMove(1);
  EXPECT_EQ(1, quick->Removed);
  // A travel time above 10000 ms ends at 10000.
  KNEffectSkinMesh* slow = Make(origin);
  slow->travelTime = 20000;
  slow->FrameMove(1);
  Step(10000);
  slow->FrameMove(1);
  EXPECT_EQ(0, slow->Removed);
  Step(1);
  slow->FrameMove(1);
  EXPECT_EQ(1, slow->Removed);
  // A start still ahead of the clock changes nothing; travel time 0 is endless.
  KNEffectSkinMesh* later = Make(origin, 0, 1);
  later->startTime = EffectClock() + 500;
  later->FrameMove(1);
  EXPECT_FLOAT_EQ(0, later->height);
  KNEffectSkinMesh* endless = Make(origin, 0, 1);
  endless->travelTime = 0;
  endless->FrameMove(1);
  Step(60000);
  endless->FrameMove(1);
  EXPECT_EQ(0, endless->Removed);
  EXPECT_FLOAT_EQ(60.0f, endless->height) << "type 1 rises a unit a second";
}

TEST_F(SkinMeshEffect, AFlightTracksItsObjectUntilItArrivesAndPuffsUnlessToldNot) {
  KNObject walker;
  walker.x = 10;
  const float to[3] = {10, 0, 0};
  KNEffectSkinMesh* e = Make(to, 0, 2, &walker);
  ASSERT_EQ(2000u, e->travelTime);
  e->FrameMove(1);
  walker.z = 10;
  Step(1000);
  e->FrameMove(1);
  EXPECT_FLOAT_EQ(5.0f, e->x);
  EXPECT_FLOAT_EQ(5.0f, e->z) << "the target moved with the object";
  EXPECT_NEAR(std::atan2(10.0f, 10.0f) + kEffectPi / 2, e->yaw, 1e-5);
  EXPECT_EQ(1u, Count<KNSkillPoison>());
  walker.z = 20;
  Step(1000);  // progress 1: the target stays
  e->FrameMove(1);
  EXPECT_FLOAT_EQ(10.0f, e->targetPosition[2]);
  // The no-trail flag: no puffs.
  KNEffectSkinMesh* quiet = Make(to, 0, 2);
  quiet->noTrail = 1;
  quiet->FrameMove(1);
  Step(500);
  quiet->FrameMove(1);
  EXPECT_EQ(1u, Count<KNSkillPoison>());
  e->Target = quiet->Target = nullptr;
}

TEST_F(SkinMeshEffect, CompanionsStayBesideTheirObjectAndNeedOne) {
  KNEffectSkinMesh* alone = Make(origin, 3, 5);
  alone->travelTime = 0;
  alone->SetPositionAlias(4, 0, 4);
  alone->FrameMove(1);
  Step(10);
  alone->FrameMove(1);
  EXPECT_FLOAT_EQ(4.0f, alone->x);
  EXPECT_TRUE(Boards(0).empty()) << "no billboards without an object";
  KNObject owner;
  owner.x = 2, owner.height = 1, owner.scale = 1.5f, owner.angle = 0.3f;
  KNEffectSkinMesh* pet = Make(origin, 3, 5, &owner);
  pet->travelTime = 0;
  pet->FrameMove(1);
  Step(10);
  pet->FrameMove(1);
  EXPECT_NEAR(2.0f, pet->x, 0.41f);
  EXPECT_NEAR(1 + 2.0f * 1.5f, pet->height, 0.051f);
  EXPECT_FLOAT_EQ(0.3f, pet->yaw);
  const std::vector<KNEffectBillBoard*> boards = Boards(0);
  ASSERT_EQ(2u, boards.size()) << "one a frame";
  ASSERT_NE(nullptr, boards[0]);
  EXPECT_EQ(0xFF, boards[0]->channels[1]);
  EXPECT_EQ(0xAA, boards[0]->channels[2]) << "kind 3: 0xFFFFAAFF";
  pet->Target = nullptr;
}

TEST_F(SkinMeshEffect, HiddenEffectsDrawOnlyKindsThreeToSixButEverythingMovesAndEnds) {
  struct Case {
    int kind;
    bool drawn;
  };
  g_HideEffects = 1;
  for (const Case& c : {Case{2, false}, Case{3, true}, Case{6, true}, Case{7, false}}) {
    KNEffectSkinMesh* e = Make(origin, c.kind);
    e->currentColour[0] = 0.25f;
    e->FrameMove(1);
    e->Render();
    ASSERT_NE(nullptr, e->skinMesh) << c.kind;
    EXPECT_EQ(c.drawn, e->skinMesh->material.Diffuse.r == 0.25f) << c.kind;
  }
  // A kind-0 flight hidden still ends and leaves its fire.
  const float to[3] = {2, 0, 0};
  KNEffectSkinMesh* e = Make(to, 0, 2);
  e->FrameMove(1);
  Step(401);
  e->FrameMove(1);
  ASSERT_EQ(1, e->Removed);
  Purge();
  EXPECT_EQ(1u, Count<KNSkillFire>());
}

TEST_F(SkinMeshEffect, ASecondSkinKindOfZeroOrMoreMakesASecondModel) {
  for (int second : {-1, 0, 29}) {
    auto* e = MakeEffect<KNEffectSkinMesh>(20, origin, origin, 0, nullptr);
    e->secondSkinKind = second;
    e->CreateModels(0);
    ASSERT_NE(nullptr, e->skinMesh);
    EXPECT_EQ(second >= 0, e->secondModel != nullptr) << second;
    if (second >= 0) {
      EXPECT_EQ(e, e->skinMesh->owner);
      EXPECT_EQ(3, e->secondModel->poseType) << "seated on a mount of kind 20";
      EXPECT_EQ(80, e->secondModel->frameTime);
    }
    e->InvalidateDeviceObjects();
    delete e->secondModel;
    e->secondModel = nullptr;
    e->RestoreDeviceObjects();
    EXPECT_EQ(second >= 0, e->secondModel != nullptr) << "restored: " << second;
  }
}

// The movement types not covered above, each half-way through a one-second travel from
// the origin toward (5, 0, 0) (type 3 circles its object, type 10 swells on it).
TEST_F(SkinMeshEffect, MovementTypesPlaceTheFigureAsTheyShould) {
  const float to[3] = {5, 0, 0};
  KNObject host;
  host.x = 10, host.height = 2, host.z = 10, host.angle = 0.4f;
  host.BodyPoints[1] = {1, 2, 3};
  host.BodyPoints[2] = {3, 4, 5};
  struct Case {
    int type;
    uint32_t at;  // ms after the start
    bool hosted;
    float x, height, z;
    size_t puffs, smoke;
  };
  const Case cases[] = {
      {3, 250, true, 10, 2.5f, 11, 1, 0},  // a quarter turn about the host, 0.5 above it
      {4, 500, false, 2.3f, 0, 0, 1, 0},   // half-way, 0.2 off the line at half a turn
      {6, 500, false, 2.5f, 0, 0, 0, 1},   // half-way, one smoke board
      {8, 500, false, 0, -1, 0, 0, 0},     // sinks two units a second
      {9, 250, false, 0, 2.25f, 0, 0, 0},  // drops from three above
      {10, 785, true, 2, 2, 4, 0, 0},      // between the host's second and third points
  };
  // The smoke's brown boards (the puffs' boards are white).
  const auto smokeBoards = [&] {
    size_t n = 0;
    for (const KNEffectBillBoard* b : Boards(0)) n += b->channels[1] == 0xAA && b->channels[2] == 0x88;
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    KNEffectSkinMesh* e = Make(to, 0, c.type, c.hosted ? &host : nullptr);
    ASSERT_EQ(1000u, e->travelTime);
    e->currentColour[0] = 1;
    e->FrameMove(1);
    Step(static_cast<int>(c.at));
    e->FrameMove(1);
    EXPECT_NEAR(c.x, e->x, 1e-4f);
    EXPECT_NEAR(c.height, e->height, 1e-4f);
    EXPECT_NEAR(c.z, e->z, 1e-4f);
    EXPECT_EQ(c.puffs, Count<KNSkillPoison>());
    EXPECT_EQ(c.smoke, smokeBoards());
    if (c.type == 10) {
      ASSERT_NE(nullptr, e->skinMesh);
      EXPECT_NEAR(0.785f - 0.56999f + 1, e->skinMesh->scaleX, 1e-4f) << "it swells";
      EXPECT_NEAR(std::cos(0.21501f * kEffectPi / 0.86002f), e->currentColour[0], 1e-3f) << "while it fades";
      EXPECT_FLOAT_EQ(0.4f, e->yaw);
    }
    e->Target = nullptr;
    Clear();
  }
}

// Each blend mode's destination blend, fog and glow.
TEST_F(SkinMeshEffect, BlendModesSetTheirStatesAndGlow) {
  struct Case {
    int mode;
    uint32_t destination, fog;
    float glow[3];
  };
  const Case cases[] = {
      {0, D3DBLEND_INVSRCALPHA, 1, {0, 0, 0}},
      {1, D3DBLEND_ONE, 0, {0.3f, 0.3f, 0.3f}},
      {2, D3DBLEND_ONE, 0, {0.5f * 0.69f, 0.4f * 0.69f, 0.2f * 0.69f}},
      {3, D3DBLEND_DESTCOLOR, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    g_RenderDevice->SetRenderState(D3DRS_FOGENABLE, 0);
    KNEffectSkinMesh* e = Make(origin, 3);
    e->blendMode = c.mode;
    e->currentColour[0] = 0.5f, e->currentColour[1] = 0.4f, e->currentColour[2] = 0.2f, e->currentColour[3] = 1;
    e->FrameMove(1);
    ASSERT_EQ(1, e->Render());
    ASSERT_NE(nullptr, e->skinMesh);
    EXPECT_EQ(c.destination, g_RenderDevice->CachedRenderState(D3DRS_DESTBLEND));
    EXPECT_EQ(c.fog, g_RenderDevice->CachedRenderState(D3DRS_FOGENABLE));
    const D3DCOLORVALUE& glow = e->skinMesh->material.Emissive;
    EXPECT_NEAR(c.glow[0], glow.r, 1e-5f);
    EXPECT_NEAR(c.glow[1], glow.g, 1e-5f);
    EXPECT_NEAR(c.glow[2], glow.b, 1e-5f);
    EXPECT_EQ(1u, g_RenderDevice->CachedRenderState(D3DRS_ZWRITEENABLE)) << "depth writes back on";
    EXPECT_EQ(1u, g_RenderDevice->CachedRenderState(D3DRS_ALPHATESTENABLE));
    Clear();
  }
}

// A rider of look 7 on a mount of kind 20 lies in pose 4.
TEST_F(SkinMeshEffect, ALookSevenRiderOfKindTwentyTakesPoseFour) {
  for (const uint16_t look : {uint16_t{7}, uint16_t{2}}) {
    auto* e = MakeEffect<KNEffectSkinMesh>(20, origin, origin, 0, nullptr);
    e->secondSkinKind = 29;
    e->secondAppearance[0] = look;
    e->CreateModels(0);
    ASSERT_NE(nullptr, e->secondModel);
    EXPECT_EQ(look == 7 ? 4 : 3, e->secondModel->poseType) << look;
    if (look == 7) {
      D3DXMATRIX expected;
      D3DXMatrixRotationYawPitchRoll(&expected, kEffectPi / 2, -1.3707963f, 0);
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(expected(i, j), e->secondModel->baseRotation(i, j), 1e-5f);
    }
    Clear();
  }
}

TEST_F(SkinMeshEffect, FollowUpsComeFromTheOwnScenesPurgeOnly) {
  KNObject owner;
  const float to[3] = {3, 1, 3};
  KNEffectSkinMesh* flight = Make(to, 0, 2);
  KNEffectSkinMesh* summon = Make(to, 1, 0, &owner);
  summon->yaw = 0.7f;
  KNEffectSkinMesh* quiet = Make(to, 0, 2);
  quiet->noTrail = 1;
  for (KNEffectSkinMesh* e : {flight, summon, quiet}) MarkRemoved(e);
  Purge();
  EXPECT_EQ(1u, Count<KNSkillFire>()) << "the flight's fire; none for the no-trail one";
  const std::vector<KNEffectSkinMesh*> orbits = Of<KNEffectSkinMesh>();
  ASSERT_EQ(1u, orbits.size());
  KNEffectSkinMesh* orbit = orbits[0];
  EXPECT_EQ(20, orbit->skinType);
  EXPECT_EQ(3, orbit->movementType);
  EXPECT_EQ(3000u, orbit->travelTime);
  EXPECT_FLOAT_EQ(0.7f, orbit->phase);
  EXPECT_FLOAT_EQ(0.2f, orbit->skinMesh->scaleX);
  EXPECT_EQ(&owner, orbit->Target);
  EXPECT_FLOAT_EQ(3.0f, orbit->startPosition[0]);
  orbit->FrameMove(1);
  Step(100);
  orbit->FrameMove(1);
  EXPECT_NEAR(0.5f, orbit->height, 1e-5) << "half a unit above its object";
  orbit->Target = nullptr;
  Clear();
  // Deleted with its scene: nothing in the next one.
  Make(to, 0, 2);
  Make(to, 1, 0);
  auto* next = new KNScene;
  next->Kind = kKindSelectChar;
  objects->SetCurrentScene(next);
  objects->Root->AddChild(next);
  scene = next;
  Purge();
  EXPECT_TRUE(Layer().empty());
}

}  // namespace
