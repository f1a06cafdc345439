// The charge glow (its fade, what it draws, riders, its cycle), the dust puffs and falling
// stones (on ground and into water, the sound's reach), the inert firework node and the
// level-up burst (schemes, negative kinds, hidden effects, its shared timer).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "../EffectFixture.h"
#include "game/characters/KNHuman.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/bursts/KNEffectCharge.h"
#include "game/effects/bursts/KNEffectDust.h"
#include "game/effects/bursts/KNEffectFireWork.h"
#include "game/effects/bursts/KNEffectLevelUp.h"
#include "game/effects/decals/KNShade.h"
#include "game/world/scenery/KNSea.h"
#include "game/world/terrain/KNGround.h"

namespace {

using effect_testing::MakeEffect;

using effect_testing::EffectFixture;
using effect_testing::kStartTime;

// The tests make a burst, step the clock and look at what it has put into the effect layer, at its
// own fields and at the recorded mesh draws. This search picks out the layer's nodes of exactly
// one type, leaving out derived classes, so that each kind of child can be counted on its own.
// Tests with several cases share one scene and therefore mark the layer's nodes removed and purge
// them before the next count. Objects local to a test or fixture are detached from the camera,
// scene or effects before they go.
template <class T>
std::vector<T*> Of(const std::vector<TreeNode*>& nodes) {
  std::vector<T*> found;
  for (TreeNode* n : nodes)
    if (auto* t = dynamic_cast<T*>(n); t != nullptr && typeid(*n) == typeid(T)) found.push_back(t);
  return found;
}

class Charge : public EffectFixture {
protected:
  void SetUp() override {
    EffectFixture::SetUp();
    inner = PlaceMesh(704);
    outer = PlaceMesh(705);
    human.type = 3;
    human.x = 10, human.height = 2, human.z = 20;
  }
  // The effects point at the human, which is a member of this class and not part of the scene.
  // Clearing the targets first keeps the base TearDown from meeting those pointers.
  void TearDown() override {
    for (TreeNode* n : Layer()) n->Target = nullptr;
    EffectFixture::TearDown();
  }
  KNMesh* inner = nullptr;
  KNMesh* outer = nullptr;
  KNHuman human;
};

TEST_F(Charge, FadesInAndOutAndDrawsNothingBelowTheFirstTwentieth) {
  auto* c = MakeEffect<KNEffectCharge>(&human);
  c->SetColor(0xFF80C040);
  struct Case {
    int ms;
    size_t draws;
  };
  // The steps add up: 40, 60 and 500 ms of a 1000 ms cycle, so progress 0.04, 0.06 and 0.5.
  // Drawing begins between the first two.
  for (const Case s : {Case{40, 0}, {20, 2}, {440, 2}}) {
    Step(s.ms);
    c->FrameMove(1);
    system.ClearCalls();
    c->Render();
    EXPECT_EQ(MeshDraws(), s.draws) << c->progress;
    const float f = std::fabs(std::sin(c->progress * kEffectPi));
    // Fractions are cut off. At progress 0.04 the factor is about 0.125, so 0x80 becomes 16 and
    // 0xC0 becomes 24. The colours are written to the meshes even when nothing is drawn.
    const auto channel = [f](int v) { return static_cast<uint32_t>(static_cast<int>(static_cast<float>(v) * f)); };
    EXPECT_EQ(MeshVertices(*inner)[0].colour, channel(0x80) << 16 | channel(0xC0) << 8 | channel(0x40))
        << "no alpha, the channels by |sin(pi p)|";
    EXPECT_EQ(MeshVertices(*outer)[5].colour, MeshVertices(*inner)[0].colour);
  }
  EXPECT_FLOAT_EQ(inner->scaleXZ, 1.8f * 0.8f) << "around a character";
  EXPECT_EQ(outer->textureIndices[0], 57);
  Step(501);
  c->FrameMove(1);
  EXPECT_EQ(c->Removed, 1) << "one cycle of 1000 ms";
}

TEST_F(Charge, ARiderIsFollowedAtItsSeatAndModesMoveAndRepeat) {
  human.Mounted = 1;
  human.MountSeatX = 11, human.MountSeatY = 4, human.MountSeatZ = 21;
  auto* c = MakeEffect<KNEffectCharge>(&human);
  EXPECT_FLOAT_EQ(c->x, 10) << "made at the character's own place";
  Step(500);
  c->FrameMove(1);
  EXPECT_FLOAT_EQ(c->x, 11);
  EXPECT_FLOAT_EQ(c->height, 4);
  // The mode can change on a running effect. The clock has not moved since the last update, so the
  // bob is at its full 1 above the seat's 4.
  c->mode = 3;
  c->FrameMove(1);
  EXPECT_FLOAT_EQ(c->height, 5) << "mode 3 bobs by |sin| (1 at half the cycle)";
  EXPECT_EQ(outer->textureIndices[0], 99);
  c->mode = 2;
  Step(501);
  c->FrameMove(1);
  EXPECT_EQ(c->Removed, 0) << "mode 2 starts again";
  // The cycle restarts from the current clock, not from the end of the old cycle at 1000 ms.
  EXPECT_EQ(c->start, kStartTime + 1001);
  // From here on `outer` points at freed memory and must not be read.
  delete meshes.meshes[705].mesh;
  meshes.meshes[705].mesh = nullptr;
  meshes.meshes[705].name[0] = '\0';
  Step(100);
  g_MeshManager = nullptr;
  EXPECT_EQ(c->FrameMove(1), 0) << "a missing mesh stops the update";
  // The fixture's manager goes back before TearDown runs.
  g_MeshManager = &meshes;
}

class Dust : public EffectFixture {
protected:
  void SetUp() override {
    EffectFixture::SetUp();
    // One mesh for each of the four falling stones.
    for (int i = 0; i < 4; ++i) PlaceMesh(40 + i, 0.3f);
  }
  std::vector<KNEffectBillBoard*> Puffs(int texture) {
    std::vector<KNEffectBillBoard*> found;
    for (KNEffectBillBoard* b : Of<KNEffectBillBoard>(Layer()))
      if (b->texture == texture) found.push_back(b);
    return found;
  }
  const float at[3] = {30, 5, 40};
};

TEST_F(Dust, APuffSinksThenRestsAndOtherKindsOnlyRestAfterTheirHalfSecond) {
  for (const int kind : {0, 2}) {
    auto* d = MakeEffect<KNEffectDust>(at, kind, 50.f);
    // Kind 0 starts with four sinking puffs and kind 2 with none. Both add three resting puffs
    // when they end.
    const size_t first = kind == 0 ? 4 : 0;
    ASSERT_EQ(Puffs(119).size(), first) << kind;
    for (KNEffectBillBoard* b : Puffs(119)) {
      EXPECT_EQ(b->motionMode, 1);
      EXPECT_NEAR(b->height + b->motionHeight, 5.0f, 0.31f) << "sinks to the ground";
    }
    // The limit is strict: the effect is still there at 500 ms and goes at 501.
    Step(500);
    d->FrameMove(1);
    EXPECT_EQ(d->Removed, 0);
    Step(1);
    d->FrameMove(1);
    EXPECT_EQ(d->Removed, 1);
    const std::vector<KNEffectBillBoard*> all = Puffs(119);
    ASSERT_EQ(all.size(), first + 3);
    EXPECT_EQ(all[0]->anchorBottom, 1);
    EXPECT_FLOAT_EQ(all[0]->height, 4.6f);
    EXPECT_EQ(all[0]->life, 3200);
    // Without the purge the puffs of kind 0 would be counted again for kind 2.
    for (TreeNode* n : Layer()) MarkRemoved(n);
    objects->PurgeRemovedNodes();
  }
}

TEST_F(Dust, StonesLandOnceOnGroundAsDustAndInWaterAsARingAndStackedSplashes) {
  KNGround ground;
  KNSea sea;
  SeaOverTheCorner(sea, 8);
  g_MoveOriginX = g_MoveOriginZ = 0;
  for (const bool water : {false, true}) {
    // The ground is the same in both passes, and only the sea in its first slot decides between
    // dust and splashes.
    ground.seas[0] = water ? &sea : nullptr;
    scene->Ground = &ground;
    auto* d = MakeEffect<KNEffectDust>(at, 1, 50.f);
    EXPECT_EQ(d->life, 2700u);
    Step(2700);
    d->FrameMove(1);
    // The fourth stone, 21 units up, touches the ground only as the effect ends.
    for (int i = 0; i < 4; ++i) {
      // The height alone does not tell that a stone has landed: the fourth is at 5 too, but its
      // flag is still 0 and it has made no burst.
      EXPECT_EQ(d->landed[i], i < 3 ? 1 : 0) << i;
      EXPECT_FLOAT_EQ(d->stones[i][1], 5) << "on the ground";
    }
    const int splash = water ? 151 : 119;
    const std::vector<KNEffectBillBoard*> bursts = Puffs(splash);
    ASSERT_EQ(bursts.size(), 9u) << "three a landed stone";
    std::map<float, int> levels;
    // Grouping by exact height counts the layers: the nine bursts lie in three in water and in one
    // on dry ground.
    for (KNEffectBillBoard* b : bursts) ++levels[b->height];
    EXPECT_EQ(levels.size(), water ? 3u : 1u) << "stacked 0.2 a stone in water";
    EXPECT_EQ(Of<KNEffectBillBoard2>(Layer()).size(), water ? 3u : 0u) << "a ring a stone in water";
    Step(1);
    d->FrameMove(1);
    EXPECT_EQ(d->Removed, 1);
    EXPECT_EQ(Puffs(119).size(), water ? 0u : 9u) << "falling stones leave no resting puffs";
    for (TreeNode* n : Layer()) MarkRemoved(n);
    objects->PurgeRemovedNodes();
  }
  // The ground is a local, so the scene must not keep it beyond this test.
  scene->Ground = nullptr;
}

TEST_F(Dust, AStoneIsHeardOnlyWithinFiveUnitsOfTheFollowedObject) {
  KNObject player;
  camera().SetTarget(&player);
  struct Case {
    float distance;
    size_t sounds;
  };
  for (const Case c : {Case{1.0f, 3u}, {30.0f, 0u}}) {
    sounds.played.clear();
    player.x = at[0] + c.distance, player.z = at[2];
    auto* d = MakeEffect<KNEffectDust>(at, 1, 50.f);
    Step(2700);
    d->FrameMove(1);
    // One sound numbered 13 for each of the three landed stones, or an empty list when the
    // followed object is too far away.
    EXPECT_EQ(sounds.played, std::vector<int>(c.sounds, 13)) << c.distance;
    for (TreeNode* n : Layer()) MarkRemoved(n);
    objects->PurgeRemovedNodes();
  }
  // The camera must not keep the local player.
  camera().SetTarget(nullptr);
}

TEST_F(Dust, OnlyTheFallingStonesDrawAndNotWhileEffectsAreHidden) {
  auto* stones = MakeEffect<KNEffectDust>(at, 1, 50.f);
  auto* puff = MakeEffect<KNEffectDust>(at, 0, 50.f);
  system.ClearCalls();
  puff->Render();
  EXPECT_EQ(MeshDraws(), 0u);
  stones->Render();
  EXPECT_EQ(MeshDraws(), 4u);
  EXPECT_FLOAT_EQ(meshes.meshes[41].mesh->scaleY, 2.3f);
  EXPECT_EQ(RenderState(D3DRS_ZWRITEENABLE), 0u) << "depth write left off";
  g_HideEffects = 1;
  system.ClearCalls();
  stones->Render();
  EXPECT_EQ(MeshDraws(), 0u);
  stones->Tag = 66;
  // Hiding is switched off first, so the zeros below come from the area alone.
  g_HideEffects = 0;
  EXPECT_EQ(stones->Render(), 0) << "an area not shown";
  EXPECT_EQ(stones->FrameMove(1), 0);
}

// The stones are grey in zone types 0, 3 and 4; elsewhere lit by the main light and the
// ground's colour (white without a ground).
TEST_F(Dust, FallingStonesTakeTheirZonesMaterial) {
  auto* stones = MakeEffect<KNEffectDust>(at, 1, 50.f);
  D3DLIGHT9& light = g_RenderDevice->lights[0];
  // A copy, while `light` refers to the device's own entry. The changed light and zone are put
  // back at the end.
  const D3DLIGHT9 savedLight = light;
  light.Diffuse = {0.2f, 0.4f, 0.6f, 1}, light.Specular = {0.1f, 0.2f, 0.3f, 1};
  struct Case {
    int zone;
    D3DCOLORVALUE diffuse, emissive;
  };
  const D3DCOLORVALUE grey{0.7f, 0.7f, 0.7f, 0.7f}, greyGlow{0.3f, 0.3f, 0.3f, 0};
  // Each lit diffuse channel lies halfway between the light and the white ground: red is (0.2 + 1)
  // / 2 = 0.6.
  const D3DCOLORVALUE lit{0.6f, 0.7f, 0.8f, 1}, litGlow{0.27f, 0.3f, 0.33f, 1};
  const int savedZone = g_ZoneType;
  for (const Case& c : {Case{0, grey, greyGlow}, Case{3, grey, greyGlow}, Case{4, grey, greyGlow},
                        Case{1, lit, litGlow}, Case{2, lit, litGlow}}) {
    SCOPED_TRACE(c.zone);
    g_ZoneType = c.zone;
    stones->Render();
    // Reads back the material that the draw left on the device.
    D3DMATERIAL9 m{};
    device->device->GetMaterial(&m);
    for (const auto& [got, want] : {std::pair{m.Diffuse, c.diffuse}, std::pair{m.Emissive, c.emissive}}) {
      EXPECT_NEAR(got.r, want.r, 1e-5f);
      EXPECT_NEAR(got.g, want.g, 1e-5f);
      EXPECT_NEAR(got.b, want.b, 1e-5f);
      EXPECT_NEAR(got.a, want.a, 1e-5f);
    }
  }
  g_ZoneType = savedZone;
  light = savedLight;
}

TEST(FireWork, TheNodeNeitherMovesNorDrawsAndStaysUntilItsTreeGoes) {
  TreeNode tree;
  const float at[3] = {1, 2, 3};
  // The tree takes ownership with AddChild and frees the node, so the test has no delete.
  auto* node = new KNEffectFireWork(at, 7);
  tree.AddChild(node);
  EXPECT_EQ(node->FrameMove(123456), 0);
  EXPECT_EQ(node->Render(), 0);
  EXPECT_EQ(node->Removed, 0);
  EXPECT_EQ(node->Tag, -1);
}

class LevelUp : public EffectFixture {};

TEST_F(LevelUp, EachKindTakesItsSchemeAndNegativeKindsTheFirst) {
  struct Case {
    int kind;
    size_t sparks;
    int pillarTexture, ringTexture;
    uint32_t main;
  };
  // Kinds repeat every three, so 3 to 5 match 0 to 2. In C++ -5 % 3 is -2, which is no valid
  // scheme number, and so negative kinds take the first scheme.
  const Case cases[] = {{0, 0, 54, 55, 0xFF558833}, {1, 8, 122, 56, 0xFF666600}, {2, 8, 122, 56, 0xFF665566},
                        {3, 0, 54, 55, 0xFF558833}, {4, 8, 122, 56, 0xFF666600}, {5, 8, 122, 56, 0xFF665566},
                        {-1, 0, 54, 55, 0xFF558833}, {-5, 0, 54, 55, 0xFF558833}};
  const float at[3] = {10, 2, 10};
  for (const Case& c : cases) {
    // The constructor makes all the parts, so they can be checked without an update.
    MakeEffect<KNEffectLevelUp>(at, c.kind);
    size_t sparks = 0, pillars = 0;
    for (KNEffectBillBoard* b : Of<KNEffectBillBoard>(Layer())) {
      // In kinds 1 and 2 a ring uses texture 56 as well. It is a KNEffectBillBoard2, which the
      // exact type search leaves out, so the count stays at eight.
      if (b->texture == 56) {
        ++sparks;
        EXPECT_EQ(b->motionMode, 3);
      }
      if (b->texture == c.pillarTexture && b->anchorBottom == 1) {
        ++pillars;
        EXPECT_EQ(b->vertices[0].colour, c.main);
        EXPECT_FLOAT_EQ(b->growth[0], 0);
      }
    }
    EXPECT_EQ(sparks, c.sparks) << "kind " << c.kind;
    EXPECT_EQ(pillars, 4u) << "kind " << c.kind;
    const std::vector<KNEffectBillBoard2*> rings = Of<KNEffectBillBoard2>(Layer());
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[1]->texture, c.ringTexture) << "kind " << c.kind;
    EXPECT_EQ(Of<KNShade>(Layer()).size(), 1u);
    for (TreeNode* n : Layer()) MarkRemoved(n);
    objects->PurgeRemovedNodes();
  }
}

TEST_F(LevelUp, HiddenEffectsKeepTheRingsAndTheDecalAndTheTimerEndsItAfterASecond) {
  // Has to be set before the burst is made, since the constructor decides which parts to create.
  g_HideEffects = 1;
  const float at[3] = {10, 2, 10};
  auto* l = MakeEffect<KNEffectLevelUp>(at, 1);
  EXPECT_TRUE(Of<KNEffectBillBoard>(Layer()).empty());
  EXPECT_EQ(Of<KNEffectBillBoard2>(Layer()).size(), 2u);
  EXPECT_EQ(Of<KNShade>(Layer()).size(), 1u);
  // The decal has its own life of 3000 ms and so lasts longer than the burst, which ends after
  // 1000.
  EXPECT_EQ(Of<KNShade>(Layer())[0]->life, 3000);
  EXPECT_EQ(l->Render(), 1) << "draws nothing itself";
  Step(1000);
  l->FrameMove(1);
  EXPECT_EQ(l->Removed, 0);
  Step(1);
  l->FrameMove(1);
  EXPECT_EQ(l->Removed, 1);
  EXPECT_EQ(l->visible, 0);
}

}  // namespace
