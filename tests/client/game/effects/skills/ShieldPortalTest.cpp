// The shield flash (retrigger, heights by mode, sizes on a mount, colours, hidden while
// effects are hidden), the transformation (three figures one after the other, its mark
// from blue to red, one burst or a burst a frame) and the town portal (ring cadence,
// colours by kind, the column's scales) on a scripted clock.
#include <gtest/gtest.h>

#include <cmath>

#include "SkillFixture.h"
#include "game/characters/KNHuman.h"
#include "game/effects/bursts/KNEffectParticle.h"
#include "game/effects/meshes/KNEffectSkinMesh.h"
#include "game/effects/skills/KNSkillMagicShield.h"
#include "game/effects/skills/KNSkillSpChange.h"
#include "game/effects/skills/KNSkillTownPortal.h"
#include "game/render/mesh/KNMesh.h"

namespace {

using effect_testing::MakeEffect;

class ShieldPortal : public effect_testing::SkillFixture {
protected:
  void SetUp() override {
    SkillFixture::SetUp();
    for (int index : {501, 502, 703, 704, 705, kSkinMeshEffectType}) PlaceMesh(index);
    owner.type = 3;
    owner.height = 1;
  }
  void TearDown() override {
    Clear();
    SkillFixture::TearDown();
  }
  KNSkillMagicShield* Shield(int mode) { return MakeEffect<KNSkillMagicShield>(mode, &owner, 0.f, 1.f, 0.f); }
  KNMesh& Mesh(int index) { return *meshes.meshes[static_cast<size_t>(index)].mesh; }

  KNHuman owner;
};

TEST_F(ShieldPortal, AShieldFlashesASecondAndARetriggerStartsItAgain) {
  KNSkillMagicShield* s = Shield(0);
  EXPECT_EQ(1, s->FrameMove(1));
  EXPECT_EQ(0, s->active) << "idle until triggered";
  s->Trigger(0);
  Step(500);
  s->FrameMove(1);
  EXPECT_FLOAT_EQ(0.5f, s->progress);
  EXPECT_FLOAT_EQ(kEffectPi, s->spinAngle);
  s->Trigger(0);
  Step(100);
  s->FrameMove(1);
  EXPECT_FLOAT_EQ(0.1f, s->progress) << "from 0 again at the second trigger";
  Step(901);
  s->FrameMove(1);
  EXPECT_EQ(0, s->active);
  EXPECT_EQ(0, s->visible);
}

TEST_F(ShieldPortal, ShieldHeightsSizesAndColoursByModeAndMount) {
  struct Case {
    int mode;
    uint8_t mounted;
    float height;    // at half the flash
    float firstXZ;   // the scale of the first mesh drawn
    size_t draws;
    int32_t texture;
  };
  // Mode 2 is drawn 0.3 lower, mode 3 bobs up by |sin(pi t)|; riding draws modes 0..3 at
  // 1.5 times the size and mode 4 at 1.3 whatever its scale.
  const Case cases[] = {{0, 0, 1.0f, 1.0f, 10, 57}, {1, 0, 1.0f, 1.0f, 10, 45}, {2, 0, 0.7f, 1.0f, 10, 99},
                        {3, 0, 2.0f, 1.0f, 10, 99}, {0, 1, 1.0f, 1.5f, 10, 57}, {4, 0, 1.0f, 2.6f, 2, 202},
                        {4, 1, 1.0f, 1.3f, 2, 202}};
  for (const Case& c : cases) {
    owner.Mounted = c.mounted;
    owner.MountSeatX = 0, owner.MountSeatY = 1, owner.MountSeatZ = 0;
    KNSkillMagicShield* s = Shield(c.mode);
    s->shieldScale = 2.0f;
    s->SetColor(0xFF8040FF);
    s->Trigger(0);
    Step(500);
    s->FrameMove(1);
    EXPECT_FLOAT_EQ(c.height, s->height) << c.mode;
    system.ClearCalls();
    ASSERT_EQ(1, s->Render());
    EXPECT_EQ(c.draws, MeshDraws()) << c.mode;
    const int inner = c.mode == 4 ? 501 : 704;
    // Modes 0..3 end with the largest layer but one (1.5); mode 4 draws once at its size.
    EXPECT_FLOAT_EQ(c.mode == 4 ? c.firstXZ : 1.5f * c.firstXZ, Mesh(inner).scaleXZ) << c.mode;
    EXPECT_EQ(c.texture, Mesh(inner).textureIndices[0]) << c.mode;
    EXPECT_EQ(c.mode == 4 ? 0x7F40207Fu : 0x008040FFu, MeshVertices(Mesh(inner))[0].colour) << c.mode;
    EXPECT_EQ(static_cast<uint32_t>(D3DBLEND_INVSRCALPHA), RenderState(D3DRS_DESTBLEND));
    Clear();
  }
}

TEST_F(ShieldPortal, HiddenEffectsLetTheFlashRunButDrawNothing) {
  g_HideEffects = 1;
  KNSkillMagicShield* s = Shield(1);
  s->Trigger(0);
  Step(300);
  s->FrameMove(1);
  EXPECT_FLOAT_EQ(0.3f, s->progress);
  system.ClearCalls();
  s->Render();
  EXPECT_EQ(0u, MeshDraws());
  // A missing mesh makes the frame's update fail and changes nothing else.
  g_HideEffects = 0;
  delete meshes.meshes[705].mesh;
  meshes.meshes[705].mesh = nullptr;
  EXPECT_EQ(0, s->FrameMove(1));
  EXPECT_EQ(0, s->Render());
}

TEST_F(ShieldPortal, ATransformationsFiguresComeOneAfterTheOtherOverABlueToRedMark) {
  owner.angle = 0.4f;
  const float at[3] = {2, 0, 3};
  auto* t = MakeEffect<KNSkillSpChange>(at, 0, &owner);
  const std::vector<KNEffectSkinMesh*> figures = Of<KNEffectSkinMesh>();
  ASSERT_EQ(3u, figures.size());
  for (int i = 0; i < 3; ++i) {
    const KNEffectSkinMesh* f = figures[static_cast<size_t>(2 - i)];  // newest first
    EXPECT_EQ(86, f->skinType);
    EXPECT_EQ(t->start + 400u * static_cast<uint32_t>(i), f->startTime);
    EXPECT_EQ(2000u - 200u * static_cast<uint32_t>(i), f->travelTime);
    EXPECT_FLOAT_EQ(0.2f + 0.4f * static_cast<float>(i), f->colourB[1]);
    EXPECT_EQ(10, f->movementType);
    EXPECT_EQ(2, f->blendMode);
    EXPECT_FLOAT_EQ(0.4f, f->yaw);
  }
  KNShade* mark = t->decal.get();
  ASSERT_NE(nullptr, mark);
  EXPECT_EQ(6, mark->gridCells);
  t->FrameMove(1);
  EXPECT_EQ(255, mark->channels[3]) << "blue at the start";
  EXPECT_EQ(0, mark->channels[1]);
  Step(900);
  t->FrameMove(1);
  EXPECT_EQ(0u, Count<KNEffectParticle>());
  Step(200);  // past half: the one burst
  t->FrameMove(1);
  Step(100);
  t->FrameMove(1);
  EXPECT_EQ(1u, Count<KNEffectParticle>());
  Step(500);  // 0.85: red, fading over the last 30 %
  t->FrameMove(1);
  EXPECT_NEAR(128, mark->channels[0], 1);
  EXPECT_NEAR(108, mark->channels[1], 1);
  EXPECT_NEAR(19, mark->channels[3], 1);
  Step(301);
  t->FrameMove(1);
  EXPECT_EQ(1, t->Removed);
  const EffectLink<KNShade> kept(mark);
  objects->PurgeRemovedNodes();
  EXPECT_TRUE(!kept || kept->Removed == 1) << "the mark ends with it";
  for (KNEffectSkinMesh* f : Of<KNEffectSkinMesh>()) f->Target = nullptr;
}

TEST_F(ShieldPortal, AKindOneTransformationBurstsEveryFrame) {
  const float at[3] = {0, 0, 0};
  auto* t = MakeEffect<KNSkillSpChange>(at, 1, nullptr);
  EXPECT_EQ(1500u, t->life);
  EXPECT_TRUE(Of<KNEffectSkinMesh>().empty());
  ASSERT_TRUE(t->decal);
  EXPECT_EQ(3, t->decal->gridCells);
  for (int i = 0; i < 3; ++i, Step(30)) t->FrameMove(1);
  EXPECT_EQ(3u, Count<KNEffectParticle>());
}

TEST_F(ShieldPortal, APortalRingsEveryHundredMsInItsKindsColour) {
  struct Case {
    int kind;
    uint32_t ring, column;
    float scaleXZ;  // at half its life
  };
  const Case cases[] = {{2, 0x000055FF, 0x000055FF, 1.0f},
                        {3, 0x00FF5500, 0x00FF5500, 1.0f},
                        {0, 0xFFFFFFFF, 0x00FFFFFF, 1.0f},
                        {1, 0xFFFFFFFF, 0x00FFFFFF, 0.55f}};
  const float at[3] = {0, 0, 0};
  for (const Case& c : cases) {
    auto* p = MakeEffect<KNSkillTownPortal>(at, c.kind);
    EXPECT_EQ(159, sounds.played.back());
    size_t rings = 0;
    for (int ms = 0; ms < 1000; ms += 10, Step(10)) {
      p->FrameMove(1);
      if (ms == 500) {
        p->Render();
        const KNMesh& column = Mesh(703);
        EXPECT_EQ(c.column, MeshVertex(column, 0).colour) << c.kind;
        EXPECT_FLOAT_EQ(c.scaleXZ, column.scaleXZ) << c.kind;
        EXPECT_FLOAT_EQ(kEffectPi / 2, column.scaleY);
        EXPECT_EQ(58, column.textureIndices[0]);
      }
    }
    for (KNEffectBillBoard2* ring : Of<KNEffectBillBoard2>()) {
      ++rings;
      EXPECT_EQ(c.ring, PackArgb(ring->channels[0], ring->channels[1], ring->channels[2], ring->channels[3]));
    }
    EXPECT_EQ(10u, rings) << "one on the first update, then one each 100 ms";
    Step(10);
    p->FrameMove(1);
    EXPECT_EQ(1, p->Removed);
    Clear();
  }
  // Without its column the portal's update fails.
  delete meshes.meshes[703].mesh;
  meshes.meshes[703].mesh = nullptr;
  EXPECT_EQ(0, MakeEffect<KNSkillTownPortal>(at, 0)->FrameMove(1));
}

}  // namespace
