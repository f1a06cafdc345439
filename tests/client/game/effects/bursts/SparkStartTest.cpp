// The sparks (ribbons between the points, the exact last point and the -5..3 jitter steps,
// decals and following only with a character, the end of their life, pieces gone first),
// the bone-bound spark, and the start flash (kinds, textures, the endless kind 4, the ring
// that stays behind).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "../EffectFixture.h"
#include "game/characters/KNHuman.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/effects/billboards/KNEffectBillBoard3.h"
#include "game/effects/bursts/KNEffectSpark.h"
#include "game/effects/bursts/KNEffectSpark2.h"
#include "game/effects/bursts/KNEffectStart.h"
#include "game/effects/decals/KNShade.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/render/skin/SkinFrame.h"

namespace {

using effect_testing::MakeEffect;

using effect_testing::EffectFixture;
using effect_testing::kStartTime;

// The KNHuman a test targets is a local of its body and is already destroyed when TearDown runs.
// Clearing Target on the nodes still in the layer keeps the base teardown from following a
// dangling pointer.
class Spark : public EffectFixture {
protected:
  void TearDown() override {
    for (TreeNode* n : Layer()) n->Target = nullptr;
    EffectFixture::TearDown();
  }
  // The line is ten units long along x at height 1 and z 0, so an expected x divided by ten is the
  // fraction along the spark, and z is free to show the jitter alone.
  static constexpr float kFrom[3] = {0, 1, 0}, kTo[3] = {10, 1, 0};
  // Matches the exact dynamic type, so a node of a derived class is not counted as its base.
  size_t Count(const std::type_info& type) {
    size_t n = 0;
    for (TreeNode* node : Layer()) n += typeid(*node) == type;
    return n;
  }
};

TEST_F(Spark, WithoutACharacterItHasNoDecalsAndItsEndStaysFixed) {
  auto* s = MakeEffect<KNEffectSpark>(kFrom, nullptr, kTo, 0xFFFFFFFFu, 0xFF0000FFu, 0, 1.0f, 0);
  EXPECT_EQ(Count(typeid(KNEffectBillBoard3)), 5u);
  EXPECT_EQ(Count(typeid(KNShade)), 0u);
  KNEffectBillBoard3* first = s->ribbons[0].get();
  EXPECT_FLOAT_EQ(first->quadA[1].x, 2.0f) << "the first ribbon ends at the first fraction (0.2)";
  EXPECT_FLOAT_EQ(s->ribbons[4]->quadA[1].x, 8.0f) << "the fifth at four fifths until the first update";
  EXPECT_FLOAT_EQ(first->halfWidth, 0.8f);
  // The expectations above read the layout the constructor made, with ends at fractions of the
  // line. This update lays the ribbons anew from exact start to exact end, so it must come after
  // them.
  s->FrameMove(1);
  KNEffectBillBoard3* last = s->ribbons[4].get();
  EXPECT_FLOAT_EQ(last->quadA[1].x, 10.0f) << "the last point is the exact end";
  EXPECT_FLOAT_EQ(last->quadA[1].y, 1.0f - 0.8f) << "half the width below the end";
  EXPECT_FLOAT_EQ(first->quadA[0].x, 0.0f) << "and the first the exact start";
}

TEST_F(Spark, InnerPointsJumpBySevenStepsFromMinusFiveToThreeNeverFour) {
  auto* s = MakeEffect<KNEffectSpark>(kFrom, nullptr, kTo, 0xFFFFFFFFu, 0u, 0, 1.0f, 0);
  s->jitter = 2.0f;
  std::set<int> steps;
  // 200 frames give 800 samples of four inner points. The set is compared for equality, so the run
  // has to be long enough for each of the nine values to turn up, not just to stay within the
  // range.
  for (int frame = 0; frame < 200; ++frame) {
    s->FrameMove(1);
    // The fifth ribbon is left out because its end is the exact end point, which does not jump.
    for (int i = 0; i < 4; ++i) {
      // With a jitter of 2 the first three points move in steps of 1.0 and the fourth in steps of
      // 0.6, so a z of -3 on the fourth point is step -5.
      const float amplitude = (i < 3 ? 0.5f : 0.3f) * 2.0f;
      const float dz = s->ribbons[i]->quadA[1].z;  // the line runs along x at z 0
      const float step = dz / amplitude;
      // Checked before rounding, since lround would turn a fractional offset into a valid-looking
      // step.
      ASSERT_NEAR(step, std::round(step), 1e-4);
      steps.insert(static_cast<int>(std::lround(step)));
    }
  }
  EXPECT_EQ(steps, (std::set<int>{-5, -4, -3, -2, -1, 0, 1, 2, 3}));
}

TEST_F(Spark, OnACharacterItLaysDecalsFollowsAndKeepsTheLastEndWhenTheCharacterGoes) {
  KNHuman human;
  human.type = 3;
  // These values differ from kTo, so the end point checks show that the character's position
  // replaces the given end: x is 20, and the height is 2 + 1 = 3.
  human.x = 20, human.height = 2, human.z = 4;
  auto* s = MakeEffect<KNEffectSpark>(kFrom, &human, kTo, 0xFFFFFFFFu, 0xFF0000FFu, 0, 1.0f, 0);
  EXPECT_EQ(Count(typeid(KNShade)), 5u);
  EXPECT_FLOAT_EQ(s->endPoint[0], 20);
  EXPECT_FLOAT_EQ(s->endPoint[1], 3) << "the chest, a unit above";
  s->FrameMove(1);
  const KNEffectBillBoard3* r = s->ribbons[2].get();
  const KNShade* d = s->decals[2].get();
  EXPECT_FLOAT_EQ(d->x, (r->quadA[0].x + r->quadA[1].x) / 2) << "under the middle of its ribbon";
  human.scene = scene;
  objects->ForgetObject(&human);
  EXPECT_EQ(s->Target, nullptr);
  // The character moves after it was let go. An end of 20 instead of 50 shows that the spark now
  // uses its stored end point and no longer reads the character.
  human.x = 50;
  s->FrameMove(1);
  EXPECT_FLOAT_EQ(s->ribbons[4]->quadA[1].x, 20) << "the last end kept";
}

TEST_F(Spark, CracklesOnlyOnACharacterAndNotOverItself) {
  MakeEffect<KNEffectSpark>(kFrom, nullptr, kTo, 0xFFFFFFFFu, 0u, 0, 1.0f, 0);
  EXPECT_TRUE(sounds.played.empty()) << "a spark between two points is silent";
  KNHuman human;
  human.type = 3;
  MakeEffect<KNEffectSpark>(kFrom, &human, kTo, 0xFFFFFFFFu, 0u, 0, 1.0f, 0);
  // Makes the sound count as already playing, so the third spark adds nothing and the list holds
  // the single 178 of the second.
  sounds.playing = 1;
  MakeEffect<KNEffectSpark>(kFrom, &human, kTo, 0xFFFFFFFFu, 0u, 0, 1.0f, 0);
  EXPECT_EQ(sounds.played, std::vector<int>{178});
}

TEST_F(Spark, EndsAfterNineHundredMillisecondsItsPiecesAHundredLater) {
  auto* s = MakeEffect<KNEffectSpark>(kFrom, nullptr, kTo, 0xFFFFFFFFu, 0u, 0, 1.0f, 0);
  // The limit is exclusive: at exactly 900 ms the spark lives, at 901 ms it is removed.
  Step(900);
  s->FrameMove(1);
  EXPECT_EQ(s->Removed, 0);
  Step(1);
  s->FrameMove(1);
  EXPECT_EQ(s->Removed, 1);
  EXPECT_EQ(s->visible, 0);
  EXPECT_EQ(s->ribbons[0]->Removed, 0);
  // Deletes the spark but not its ribbons, so s must not be used from here on. The ribbons outlive
  // it until 1001 ms, when their own update ends them.
  objects->PurgeRemovedNodes();
  Step(100);
  for (TreeNode* n : Layer()) n->FrameMove(1);
  objects->PurgeRemovedNodes();
  EXPECT_TRUE(Layer().empty());
}

TEST_F(Spark, RibbonsAndDecalsGoneFirstAreSkipped) {
  KNHuman human;
  human.type = 3;
  auto* s = MakeEffect<KNEffectSpark>(kFrom, &human, kTo, 0xFFFFFFFFu, 0u, 0, 1.0f, 0);
  MarkRemoved(s->ribbons[1].get());
  MarkRemoved(s->decals[3].get());
  objects->PurgeRemovedNodes();
  // The purge clears the spark's handles to the deleted pieces, and the update relies on this to
  // skip them.
  EXPECT_FALSE(s->ribbons[1]);
  EXPECT_FALSE(s->decals[3]);
  s->FrameMove(1);  // under ASan: nothing freed is touched
  EXPECT_TRUE(s->ribbons[2]);
  s->Target = nullptr;
}

TEST_F(Spark, TheBoneBoundSparkRunsAlongItsBoneAndWaitsWithoutOne) {
  KNObject holder;
  holder.skinMesh = new KNSkinMesh(nullptr, nullptr, 0, 0, nullptr, 0, 0, 0, 0);
  SkinFrame root, hand;
  root.id = 1;
  hand.id = 9;
  root.firstChild = &hand;
  // The bone stands at (5, 6, 7) without rotation, so a point at z -1 in its space lands at (5, 6,
  // 6) and one at z 2 lands at z 9.
  D3DXMatrixTranslation(&hand.combined, 5, 6, 7);
  holder.skinMesh->root = &root;
  auto* s = MakeEffect<KNEffectSpark2>(&holder, 9, 2.0f, 0xFFFFFFFFu, 4, 1.0f, 1.0f);
  ASSERT_TRUE(s->ribbons[0]);
  EXPECT_EQ(s->ribbons[0]->fade, 1);
  EXPECT_FLOAT_EQ(s->ribbons[0]->quadA[0].z, -1.0f) << "in the bone's space until the first update";
  s->FrameMove(1);
  EXPECT_FLOAT_EQ(s->ribbons[0]->quadA[0].x, 5);
  EXPECT_FLOAT_EQ(s->ribbons[0]->quadA[0].z, 6);
  EXPECT_FLOAT_EQ(s->ribbons[4]->quadA[1].z, 9) << "from 7 - 1 to 7 + 2";
  // No frame of the skeleton has this id, so the lookup fails while the target and its mesh are
  // still there.
  s->boneId = 44;
  const float kept = s->ribbons[2]->quadA[1].y;
  s->FrameMove(1);
  EXPECT_FLOAT_EQ(s->ribbons[2]->quadA[1].y, kept) << "no such bone: the bolt stays";
  // The frames are locals declared after the holder and are destroyed before it, so the mesh must
  // let go of them first.
  holder.skinMesh->root = nullptr;
  s->Target = nullptr;
  Step(901);
  s->FrameMove(1);
  EXPECT_EQ(s->Removed, 1);
}

// The flash writes its texture, scale and colour into the shared mesh in slot 703, so these tests
// read most results from the mesh and not from the flash.
class StartFlash : public EffectFixture {
protected:
  void SetUp() override {
    EffectFixture::SetUp();
    mesh = PlaceMesh(703);
  }
  KNMesh* mesh = nullptr;
  const float at[3] = {3, 4, 5};
};

TEST_F(StartFlash, KindsPickTheirTextureAndNegativeKindsTheFirst) {
  const std::pair<int, int> table[] = {{0, 51}, {1, 52}, {2, 54}, {3, 20}, {4, 51}, {5, 152}, {6, 57}, {9, 60}, {-1, 51},
                                       {-7, 51}};
  for (const auto& [kind, texture] : table) EXPECT_EQ(StartFlashTexture(kind), texture) << kind;
  auto* flash = MakeEffect<KNEffectStart>(at, -3, nullptr);
  Step(1500);
  flash->FrameMove(1);
  system.ClearCalls();
  flash->Render();
  EXPECT_EQ(MeshDraws(), 1u);
  EXPECT_EQ(mesh->textureIndices[0], 51);
}

TEST_F(StartFlash, PulsesAndGrowsByKindAndEndsAfterThreeSeconds) {
  struct Case {
    int kind;
    float scale;  // at half the life, |sin| = 1
  };
  for (const Case c : {Case{1, 0.55f}, {3, 1.0f}, {5, 0.8f}}) {
    auto* flash = MakeEffect<KNEffectStart>(at, c.kind, nullptr);
    // Half of the 3000 ms life, where the sine is 1 and the scale is at its peak for the kind. The
    // step of 1501 below brings the total to 3001, just past the end.
    Step(1500);
    flash->FrameMove(1);
    EXPECT_NEAR(mesh->scaleXZ, c.scale, 1e-5) << c.kind;
    EXPECT_EQ(MeshVertex(*mesh, 0).colour, 0x00FFFFFFu) << "full grey, no alpha";
    Step(1501);
    flash->FrameMove(1);
    EXPECT_EQ(flash->Removed, 1) << c.kind;
    objects->PurgeRemovedNodes();
  }
}

TEST_F(StartFlash, KindFourPulsesEveryTwoSecondsForEver) {
  auto* flash = MakeEffect<KNEffectStart>(at, 4, nullptr);
  EXPECT_EQ(flash->life, 0u);
  // 1000500 ms is 500 whole cycles of 2000 ms and 500 ms more, so the progress is 500 / 2000 =
  // 0.25.
  Step(1000000 + 500);
  flash->FrameMove(1);
  EXPECT_EQ(flash->Removed, 0);
  EXPECT_FLOAT_EQ(flash->progress, 0.25f);
  // sin(pi / 4) x 255 is about 180.3, cut to 180. The alpha byte stays 0.
  const uint32_t grey = static_cast<uint32_t>(static_cast<int>(std::fabs(std::sin(0.25f * kEffectPi)) * 255));
  EXPECT_EQ(MeshVertex(*mesh, 0).colour, grey << 16 | grey << 8 | grey);
  Step(20);  // below a twentieth of a cycle nothing is drawn
  // Together with the 20 ms above this adds 1500 ms to the 500 already in the cycle, so the
  // progress wraps to its start.
  Step(1480);
  flash->FrameMove(1);
  EXPECT_LT(flash->progress, 0.05f);
  system.ClearCalls();
  flash->Render();
  EXPECT_EQ(MeshDraws(), 0u);
}

TEST_F(StartFlash, KindZerosRingStaysWhereTheFlashBeganWhileTheFlashFollows) {
  KNHuman human;
  human.type = 3;
  human.x = 3, human.height = 4, human.z = 5;
  auto* flash = MakeEffect<KNEffectStart>(at, 0, &human);
  std::vector<KNEffectBillBoard2*> rings;
  for (TreeNode* n : Layer())
    if (auto* r = dynamic_cast<KNEffectBillBoard2*>(n)) rings.push_back(r);
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_EQ(rings[0]->texture, 1);
  EXPECT_FLOAT_EQ(rings[0]->height, 4.05f);
  // The character began exactly at the flash's point. Moving it away is what tells the following
  // flash from the ring left behind.
  human.x = 30;
  Step(100);
  flash->FrameMove(1);
  rings[0]->FrameMove(1);
  EXPECT_FLOAT_EQ(flash->x, 30);
  EXPECT_FLOAT_EQ(rings[0]->x, 3);
  // This fixture has no TearDown that clears targets, so the test detaches its local character
  // itself.
  flash->Target = nullptr;
}

}  // namespace
