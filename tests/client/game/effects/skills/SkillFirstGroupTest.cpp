// The first group of skill effects on a scripted clock, rand and frame rate: the thrown
// swing's timing and follow-up, the explosion's rings through the camera and screen tests,
// fire kinds and spawn intervals, rows of rocks and delayed blades, the flame ring's
// schedule and thinning, and what hidden effects leave.
#include <gtest/gtest.h>

#include <cmath>

#include "SkillFixture.h"
#include "game/effects/bursts/KNEffectParticle.h"
#include "game/effects/skills/KNSkillBash.h"
#include "game/effects/skills/KNSkillCure.h"
#include "game/effects/skills/KNSkillDoubleSwing.h"
#include "game/effects/skills/KNSkillExplosion2.h"
#include "game/effects/skills/KNSkillFire.h"
#include "game/effects/skills/KNSkillFlameRing.h"
#include "game/effects/skills/KNSkillFlash.h"
#include "game/effects/skills/KNSkillFreezeBlade.h"
#include "game/effects/skills/KNSkillSpeedUp.h"
#include "game/render/mesh/KNMesh.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNObject.h"
#include "platform/Random.h"

namespace {

using effect_testing::MakeEffect;

using effect_testing::kStartTime;

// Checks skill effects that go on working after they are made: they fly, spawn fires, rocks or
// flames on a schedule, write to shared meshes, or leave a follow-up effect behind. Tests step the
// scripted clock and call FrameMove on one effect, or step the whole layer where new pieces must
// run too, then count what has appeared by type or texture. Some follow-ups are made by a
// destructor, so they show only after removed nodes are purged. A puff time and a count of flame
// rings are globals shared between effects, so tests set them before they start.
class SkillFirstGroup : public effect_testing::SkillFixture {
protected:
  void SetUp() override {
    SkillFixture::SetUp();
    // All rocks share this time to limit their dust, so a value left by an earlier test could hold
    // back the first puffs.
    g_FreezeBladePuffTime = 0;
  }
  const float at[3] = {10, 2, 20};
};

TEST_F(SkillFirstGroup, ASwingReachesItsTargetAfter125MsWhateverTheDistance) {
  struct Case {
    float distance;
    uint32_t travel;
  };
  // Below one unit the travel time is 1 ms, from 17 units it is 5000 ms, and between them it is
  // 300 ms for each whole unit. A distance of 16.9 counts as 16 and gives 4800, not 5070.
  for (const Case c :
       {Case{0, 1}, {0.9f, 1}, {1, 300}, {4, 1200}, {16.9f, 4800}, {17, 5000}, {400, 5000}}) {
    const float from[3] = {0, 0, 0}, to[3] = {c.distance, 0, 0};
    auto* s = MakeEffect<KNSkillDoubleSwing>(from, to, 0, nullptr);
    EXPECT_EQ(s->travelTime, c.travel) << c.distance;
    Clear();
  }
  const float from[3] = {0, 1, 0}, to[3] = {17, 1, 0};
  auto* s = MakeEffect<KNSkillDoubleSwing>(from, to, 0, nullptr);
  Step(125);
  s->FrameMove(1);
  EXPECT_FLOAT_EQ(s->progress, 0.25f) << "on target";
  EXPECT_NEAR(s->x, 17.0f, 1e-3f) << "the target lies at a quarter of the way";
  Step(1000);
  s->FrameMove(1);
  // After 125 ms the progress is the time flown plus a quarter of the travel time less those 125
  // ms: (1125 + 1125) / 5000 = 0.45.
  EXPECT_FLOAT_EQ(s->progress, (1125.0f + 1250 - 125) / 5000) << "then at its own speed";
  EXPECT_EQ(sounds.played, std::vector<int>{160});
  // That makes 3874 ms, so the progress is 4999 / 5000 and the swing is still flying. One more ms
  // brings it to exactly 1, which ends it.
  Step(2749);
  s->FrameMove(1);
  EXPECT_EQ(s->Removed, 0);
  Step(1);
  s->FrameMove(1);
  EXPECT_EQ(s->Removed, 1) << "at progress 1";
  Clear();
  // Two points that coincide: travel 1 ms, ended by the first update a ms later.
  auto* still = MakeEffect<KNSkillDoubleSwing>(from, from, 1, nullptr);
  still->FrameMove(1);
  EXPECT_EQ(still->Removed, 0);
  Step(1);
  still->FrameMove(1);
  EXPECT_EQ(still->Removed, 1);
}

TEST_F(SkillFirstGroup, ASwingFollowsItsTargetUntilHalfWayAndKindFourLeavesAFireOnlyWhenPurged) {
  KNObject victim;
  victim.x = 8, victim.height = 0, victim.z = 0;
  const float from[3] = {0, 1, 0}, to[3] = {4, 1, 0};
  auto* s = MakeEffect<KNSkillDoubleSwing>(from, to, 4, &victim);
  s->FrameMove(1);
  EXPECT_FLOAT_EQ(s->target[0], 8) << "retargets to the followed object";
  // The aim point is one unit above the followed object's height of 0.
  EXPECT_FLOAT_EQ(s->target[1], 1);
  // Kind 4 reaches its target at a third of the way, 400 of 1200 ms, where kind 0 does so at a
  // quarter. Exactly at 0.5 it still follows its object; one ms later it lets go and ends.
  Step(325);  // progress 0.5: 325 + 400 - 125 of 1200 ms
  victim.x = 9;
  s->FrameMove(1);
  EXPECT_FLOAT_EQ(s->target[0], 9);
  EXPECT_EQ(s->Removed, 0) << "kind 4 goes on to progress 0.5";
  victim.x = 12;
  Step(1);
  s->FrameMove(1);
  EXPECT_EQ(s->Target, nullptr) << "past half way the target point stays";
  EXPECT_FLOAT_EQ(s->target[0], 9);
  EXPECT_EQ(s->Removed, 1);
  EXPECT_EQ(Count<KNSkillFire>(), 0u);
  // The purge runs the swing's destructor, which makes the fire at the last target point, 9, and
  // not where the object has moved since. The swing's pointer is dead after this.
  objects->PurgeRemovedNodes();
  ASSERT_EQ(Count<KNSkillFire>(), 1u) << "the purge leaves a fire at the target";
  EXPECT_FLOAT_EQ(Of<KNSkillFire>()[0]->x, 9);
  EXPECT_EQ(Count<KNShade>(), 1u) << "only the fire's decal: the swing ended its own";
  Clear();
  // Kinds 0..3 stop at progress 1; a kind past the table flies as kind 0.
  auto* odd = MakeEffect<KNSkillDoubleSwing>(from, to, 9, nullptr);
  EXPECT_EQ(odd->kind, 0);
  EXPECT_EQ(odd->meshIndex, 702);
  EXPECT_EQ(odd->decal->gridCells, 3);
}

TEST_F(SkillFirstGroup, ASwingRecolouringOnlyWritesMeshesOfTheEffectsOwnLayout) {
  // The stride of 40 bytes does not match the effect's own vertex. A colour written there at the
  // usual offset would land on other data, so the bytes are copied before the first update and
  // compared after it.
  KNMesh* wide = PlaceMesh(702, 1.0f, 40);
  const std::vector<uint8_t> before = wide->vertexBuffer->Bytes();
  KNMesh* blade = PlaceMesh(12);
  const float from[3] = {0, 1, 0}, to[3] = {4, 1, 0};
  auto* red = MakeEffect<KNSkillDoubleSwing>(from, to, 1, nullptr);
  auto* blue = MakeEffect<KNSkillDoubleSwing>(from, to, 2, nullptr);
  red->FrameMove(1), blue->FrameMove(1);
  EXPECT_EQ(wide->vertexBuffer->Bytes(), before)
      << "positions and normals of the widened mesh kept";
  EXPECT_EQ(MeshVertices(*blade)[0].colour, 0xFFAAAAAAu);
  EXPECT_EQ(blade->textureIndices[0], 91);
  // Only the colour write is skipped for the wide mesh; it still gets its texture.
  EXPECT_EQ(wide->textureIndices[0], 91);
}

TEST_F(SkillFirstGroup, AnExplosionThrowsAtMostFourRingsOfEightFiresWhereTheyCanBeSeen) {
  platform::srand(3);
  auto* e = MakeEffect<KNSkillExplosion2>(at, 0, 250, 0xFFFFFFFFu, 0.5f);
  EXPECT_EQ(sounds.played, std::vector<int>{155});
  // A ring is thrown when more than 250 ms have passed since the last one. With steps of 10 ms
  // that happens after 260, so four rings of eight fires fit into the 800 ms.
  for (int ms = 0; ms <= 800; ms += 10) {
    e->FrameMove(1);
    Step(10);
  }
  EXPECT_EQ(Count<KNSkillFire>(), 32u) << "rings at 0, 260, 520 and 780 ms";
  e->FrameMove(1);
  EXPECT_EQ(e->Removed, 1);
  const KNSkillFire& fire = *Of<KNSkillFire>()[0];
  EXPECT_EQ(fire.kind, 2);
  EXPECT_EQ(fire.flameColour, 0xFFFFFFFFu);
  // On a diagonal both axes are off by the scale of 0.5 times 0.975, so the two offsets add up to
  // 0.975 whichever corner the fire took.
  EXPECT_NEAR(std::fabs(fire.x - at[0]) + std::fabs(fire.z - at[2]), 2 * 0.5f * 0.975f, 1e-3f)
      << "the last, diagonal";
  Clear();

  struct Case {
    const char* what;
    int kind;
    bool cardinal;
    float ahead;  // x of the point ahead
    float pitch;
    size_t fires;
  };
  // The blast stands at x 10, so an ahead point at 20 is 10 away and one at -8 is exactly 18 away,
  // which already counts as too far. One update can throw one ring at most, so each row gives 8
  // fires or none.
  for (const Case c : {Case{"another kind", 3, false, 0, 0, 0},
                       {"ahead, within 18", 1, true, 20, 0, 8},
                       {"ahead, 18 away", 1, true, -8, 0, 0},
                       {"off screen", 2, false, 0, -1.0f, 0}}) {
    camera().viewIsCardinal = c.cardinal ? 1 : 0;
    camera().viewAhead[0] = c.ahead, camera().viewAhead[1] = at[2];
    screen.CameraPitch = c.pitch;  // looking down: the (empty) view tests every point
    auto* one = MakeEffect<KNSkillExplosion2>(at, c.kind, 250, 0u, 0.5f);
    one->FrameMove(1);
    EXPECT_EQ(Count<KNSkillFire>(), c.fires) << c.what;
    Clear();
  }
}

TEST_F(SkillFirstGroup, FireKindsPickTheirLivesAndFlamesAndSpawnLessOftenWhenSlow) {
  struct Case {
    int kind;
    uint32_t life;
    bool decal;
    int texture;  // -1 no flames
    float fps;
    size_t flames;  // over the first half of the life, stepped every 10 ms: one a 110 ms at 100
  };
  // Kind 0 lights a flame at 0, 110, 220 and so on up to 1100 ms, which makes 11 within the first
  // 1200. Kind 9 keeps the long life and the decal but shows no flames, and kind -3 burns like
  // kind 0.
  for (const Case c : {Case{0, 2400, true, 33, 60, 11},
                       {0, 2400, true, 33, 25, 4},
                       {0, 2400, true, 33, 5, 2},
                       {1, 2400, true, 33, 60, 4},
                       {3, 800, true, 33, 60, 1},
                       {6, 800, true, 71, 60, 1},
                       {7, 1000, false, 2, 60, 1},
                       {9, 2400, true, -1, 60, 0},
                       {-3, 2400, true, 33, 60, 11}}) {
    device->measuredFrameRate = c.fps;
    auto* f = MakeEffect<KNSkillFire>(at, c.kind, nullptr, 0xFF112233u, 0x22331100u);
    EXPECT_EQ(f->life, c.life) << c.kind;
    EXPECT_EQ(Count<KNShade>(), c.decal ? 1u : 0u) << c.kind;
    if (c.decal) {
      // The decal is given 1000 ms more than the fire, so that it does not vanish first.
      EXPECT_EQ(Of<KNShade>()[0]->life, static_cast<int32_t>(c.life + 1000));
    }
    // Only the fire is updated here, not the flames it makes, so none of them can expire before
    // they are counted.
    for (uint32_t ms = 0; ms <= c.life / 2; ms += 10) {
      f->FrameMove(1);
      Step(10);
    }
    const size_t flames = Of<KNEffectBillBoard>().size();
    EXPECT_EQ(flames, c.flames) << c.kind << " at " << c.fps << " fps";
    if (flames > 0) {
      const KNEffectBillBoard& b = *Of<KNEffectBillBoard>()[0];
      EXPECT_EQ(b.texture, c.texture);
      EXPECT_EQ(b.motionMode, 1) << "rising";
      // 0x33 is the blue of the first colour passed in; the second colour has 0 there, so the
      // check shows which of the two the flames take.
      EXPECT_EQ(b.channels[3], 0x33);
    }
    Clear();
  }
}

TEST_F(SkillFirstGroup, AFireBurnsOnItsObjectForHalfItsLifeAndEndsItsDecal) {
  KNObject torch;
  torch.x = 30, torch.height = 4, torch.z = 40;
  auto* f = MakeEffect<KNSkillFire>(at, 0, &torch, 0xFFFFFFFFu, 0x22331100u);
  KNShade* decal = f->decal.get();
  Step(100);
  f->FrameMove(1);
  EXPECT_FLOAT_EQ(f->x, 30);
  torch.x = 50;
  // At 1300 ms the fire is past half of its 2400 ms, so it drops the object and stays at 30
  // instead of following it to 50.
  Step(1200);
  f->FrameMove(1);
  EXPECT_EQ(f->Target, nullptr);
  EXPECT_FLOAT_EQ(f->x, 30);
  EXPECT_EQ(decal->life, 3400);
  MarkRemoved(f);
  objects->PurgeRemovedNodes();
  EXPECT_EQ(Count<KNShade>(), 0u) << "the fire's destructor ends its decal";
}

TEST_F(SkillFirstGroup, AKindTwoRockStartsARowOfSevenOneStepApart) {
  auto* first = MakeEffect<KNSkillFreezeBlade>(at, 2, 0, 0);
  // The step is set after the rock is made and before its first update, because each rock hands it
  // on when it makes the next one.
  first->stepX = 1;
  EXPECT_EQ(first->life, 1500u);
  EXPECT_EQ(first->meshIndex, 712);
  // The whole layer is stepped so that each new rock can start its own successor. Six gaps of at
  // most 22 ms take 132 ms, well inside the 400, and with a life of 1500 ms the first rock is
  // still there at the end.
  for (int ms = 0; ms < 400; ++ms) {
    StepLayer();
    Step(1);
  }
  std::vector<KNSkillFreezeBlade*> rocks = Of<KNSkillFreezeBlade>();
  ASSERT_EQ(rocks.size(), 7u);
  std::reverse(rocks.begin(), rocks.end());  // oldest first
  for (int i = 0; i < 7; ++i) {
    EXPECT_FLOAT_EQ(rocks[i]->x, at[0] + static_cast<float>(i)) << i;
    // Each rock makes the next with its own kind plus one, so the kind also serves as the place in
    // the row: 2 to 8, with meshes 712 to 718.
    EXPECT_EQ(rocks[i]->kind, 2 + i);
    EXPECT_EQ(rocks[i]->meshIndex, 712 + i);
    if (i > 0) {
      const uint32_t gap = rocks[i]->start - rocks[i - 1]->start;
      EXPECT_TRUE(gap == 21 || gap == 22)
          << "made by the previous rock's first update after 125/6 ms: " << gap;
    }
  }
  EXPECT_EQ(sounds.played, std::vector<int>(7, 160));
  // One puff per 100 ms for all of them together, alpha-blended dust.
  EXPECT_EQ(Boards(0).size(), 4u);
  EXPECT_EQ(Boards(0)[0]->additiveBlend, 0);
}

TEST_F(SkillFirstGroup, AFallingBladeWaitsUpTo207MsSilentlyWithoutAgeing) {
  uint32_t longest = 0;
  platform::srand(5);  // one sequence: the game's generator draws alike first values from near seeds
  for (int blade = 0; blade < 64; ++blade) {
    auto* b = MakeEffect<KNSkillFreezeBlade>(at, 0, 1, 0);
    EXPECT_EQ(b->meshIndex, 2818);
    EXPECT_EQ(b->chained, 1);
    // The difference is unsigned, so a start before the present would wrap to a huge number and
    // break the bound of 207 below.
    longest = std::max(longest, b->start - kStartTime);
    Clear();
  }
  EXPECT_LE(longest, 207u);
  EXPECT_GT(longest, 150u);
  EXPECT_EQ(Count<KNEffectBillBoard2>(), 0u) << "no ring either";
  platform::srand(1);
  auto* b = MakeEffect<KNSkillFreezeBlade>(at, 0, 1, 0);
  const uint32_t delay = b->start - kStartTime;
  // A delay of 0 would make the step below run the clock backwards.
  ASSERT_GT(delay, 0u);
  // One ms before its start the blade has to notice that the start still lies ahead; taken as an
  // unsigned age, that ms would look like a very long time.
  Step(static_cast<int>(delay) - 1);
  EXPECT_EQ(b->FrameMove(1), 1);
  EXPECT_FLOAT_EQ(b->progress, 0) << "waits";
  EXPECT_TRUE(sounds.played.empty());
}

TEST_F(SkillFirstGroup, AnIceBladeRisesFadesAndSpinsOnTheSharedMesh) {
  KNMesh* ice = PlaceMesh(706);
  auto* b = MakeEffect<KNSkillFreezeBlade>(at, 0, 0, 0);
  ASSERT_EQ(Count<KNEffectBillBoard2>(), 1u);
  Step(100);  // progress 0.05
  b->FrameMove(1);
  // 100 ms of the 2000 ms life is 0.05, so the height scale is 0.2 + 0.75 = 0.95. It is read from
  // the mesh because the update writes scale, colour and texture there for the draw that follows.
  EXPECT_FLOAT_EQ(ice->scaleY, 0.2f + 15 * 0.05f);
  EXPECT_EQ(MeshVertices(*ice)[0].colour, 0x55113366u);
  EXPECT_EQ(ice->textureIndices[0], 19);
  EXPECT_FLOAT_EQ(b->height, 0) << "on the ground of the movement window";
  Step(1500);  // progress 0.8
  b->FrameMove(1);
  // The fade starts at progress 0.6 and follows a cosine down to 0 at progress 1. At 0.8 that is
  // cos(pi / 4), about 0.707, and the alpha of 85 drops to 60.
  const float f = std::cos(0.2f * 1.25f * kEffectPi);
  EXPECT_EQ(MeshVertices(*ice)[0].colour >> 24, static_cast<uint32_t>(static_cast<int>(85 * f)));
  b->spinFlag = 1;
  // The clock has not moved since the last update, so the new scales come from the flag alone.
  b->FrameMove(1);
  EXPECT_FLOAT_EQ(ice->scaleY, 2.4f);
  EXPECT_FLOAT_EQ(ice->scaleXZ, 1.6f);
  system.ClearCalls();
  b->Render();
  EXPECT_EQ(MeshDraws(), 1u);
  EXPECT_EQ(RenderState(D3DRS_ZWRITEENABLE), 1u) << "states set back";
  EXPECT_EQ(RenderState(D3DRS_DESTBLEND), static_cast<uint32_t>(D3DBLEND_INVSRCALPHA));
}

TEST_F(SkillFirstGroup, AFlameRingSweepsOnScheduleAndThinsOutInCrowds) {
  struct Case {
    int before;  // live rings already
    float fps;
    size_t tongues, sparks, smokes, rings, helix;
  };
  // Full: 14 x 2 sweep tongues + 6 bursts of 4; 14 sparks; 7 x 2 sweep smokes + 12 burst
  // smokes. Thinned: the even sweep steps (7 x 2) and four bursts (c mod 3 not 1), no smoke.
  for (const Case c : {Case{0, 60, 52, 14, 26, 2, 4},
                       {0, 25, 30, 7, 0, 2, 4},
                       {3, 60, 30, 7, 0, 2, 4},
                       {6, 60, 0, 0, 0, 2, 0}}) {
    g_FlameRingCount = c.before;
    device->measuredFrameRate = c.fps;
    platform::srand(1);
    auto* ring = MakeEffect<KNSkillFlameRing>(at);
    // The helix pieces are counted before any update, as the constructor makes them.
    EXPECT_EQ(Boards(211).size() + Boards(26).size(), c.helix);
    for (int ms = 0; ms <= 820; ms += 5) {
      ring->FrameMove(1);
      Step(5);
    }
    EXPECT_EQ(ring->Removed, 1) << "ends at 820 ms";
    size_t tongues = 0;
    for (int t : {62, 63, 64}) tongues += Boards(t).size();
    EXPECT_EQ(tongues, c.tongues) << c.before << " rings at " << c.fps;
    EXPECT_EQ(Boards(56).size(), c.sparks);
    EXPECT_EQ(Boards(454).size(), c.smokes);
    EXPECT_EQ(Count<KNEffectBillBoard2>(), c.rings);
    EXPECT_EQ(Count<KNShade>(), 1u);
    Clear();
    // The constructor counts the ring in and the destructor counts it out, so the count ends where
    // the row set it. A ring that failed to do so would thin every later one.
    EXPECT_EQ(g_FlameRingCount, c.before) << "counted down by the destructor";
  }
  g_FlameRingCount = 0;
}

TEST_F(SkillFirstGroup, FlameRingSparksFlyOutAndUpFromTheRing) {
  g_FlameRingCount = 0;
  auto* ring = MakeEffect<KNSkillFlameRing>(at);
  Step(40);
  ring->FrameMove(1);
  ASSERT_EQ(Boards(56).size(), 1u);
  const KNEffectBillBoard& spark = *Boards(56)[0];
  EXPECT_EQ(spark.motionMode, 17);
  // The sweep goes round once in 460 ms, so 40 ms is an angle of about 0.546. Its sine of about
  // 0.52 puts the spark 1.3 from the centre along x, and the same sine in the velocity makes it
  // fly straight outwards.
  const float a = 40 * 2 * kEffectPi / 460;
  EXPECT_NEAR(spark.x, at[0] + 2.5f * std::sin(a), 1e-4f);
  EXPECT_NEAR(spark.motionVelocity[0], 0.22f * std::sin(a), 1e-5f);
  EXPECT_GE(spark.motionVelocity[1], 0.25f);
  // The height is taken from the ground at 0, not from the 2 that was passed in.
  EXPECT_FLOAT_EQ(spark.height, 0.4f) << "0.4 over the ground";
  Clear();
  g_FlameRingCount = 0;
}

TEST_F(SkillFirstGroup, HiddenEffectsLeaveCureAndFlameRingTheirDecalsAndFlashWhole) {
  g_HideEffects = 1;
  g_FlameRingCount = 0;
  auto* ring = MakeEffect<KNSkillFlameRing>(at);
  for (int ms = 0; ms <= 820; ms += 20) {
    ring->FrameMove(1);
    Step(20);
  }
  MakeEffect<KNSkillCure>(at, 0);
  // The layer holds four nodes, so both sides come to 3. The flame ring has ended at 820 ms but is
  // still counted because nothing has purged it yet.
  EXPECT_EQ(Layer().size() - 1, Count<KNShade>() + 1) << "the ring and cure timers and two decals";
  EXPECT_EQ(Count<KNShade>(), 2u);
  Clear();
  MakeEffect<KNSkillFlash>(at, 0);
  EXPECT_EQ(Boards(58).size(), 4u);
  EXPECT_EQ(Count<KNEffectBillBoard2>(), 2u);
  EXPECT_EQ(Count<KNShade>(), 1u);
  EXPECT_EQ(sounds.played, std::vector<int>{159});
}

TEST_F(SkillFirstGroup, CureThinsItsPiecesByFrameRateAndTimesThreeSeconds) {
  struct Case {
    float fps;
    size_t particles, sparkles;
  };
  // The two counts change at different rates: sparkles go from 4 to 5 between 24 and 29, particles
  // from 12 to 16 between 29 and 30.
  for (const Case c : {Case{9, 2, 2}, {19, 8, 4}, {24, 12, 4}, {29, 12, 5}, {30, 16, 5}}) {
    device->measuredFrameRate = c.fps;
    auto* cure = MakeEffect<KNSkillCure>(at, 0);
    size_t sparkles = 0;
    // Both kinds of piece use texture 56, so the spiral motion, mode 3, is what tells a sparkle
    // from a particle.
    for (KNEffectBillBoard* b : Boards(56)) sparkles += b->motionMode == 3;
    EXPECT_EQ(sparkles, c.sparkles) << c.fps;
    EXPECT_EQ(Boards(56).size() - sparkles, c.particles) << c.fps;
    // Being disabled does not stop this timer, so the age is tested before the enabled flag can
    // end the update.
    cure->enabled = 0;
    Step(3001);
    cure->FrameMove(1);
    EXPECT_EQ(cure->Removed, 1) << "ends on time, seen or not";
    EXPECT_EQ(sounds.played, std::vector<int>{4});
    Clear();
  }
}

TEST_F(SkillFirstGroup, ABashSparksOnceAtItsOwnHeightAndLeavesAnExplosionOnlyWhenPurged) {
  auto* bash = MakeEffect<KNSkillBash>(at, 0);
  bash->FrameMove(1);
  ASSERT_EQ(Count<KNSkillSpeedUp>(), 1u);
  const KNSkillSpeedUp& spark = *Of<KNSkillSpeedUp>()[0];
  EXPECT_EQ(spark.kind, 1);
  EXPECT_FLOAT_EQ(spark.height, at[1]);
  // The spark is set off sideways by a random amount, so x is only bounded, while its height is
  // exactly that of the bash.
  EXPECT_NEAR(spark.x, at[0], 0.41f);
  Step(100);
  bash->FrameMove(1);
  EXPECT_EQ(Count<KNSkillSpeedUp>(), 1u) << "one spark a 250 ms, and it lives 125";
  // This brings the age to 126 ms, one past the life of 125.
  Step(26);
  bash->FrameMove(1);
  EXPECT_EQ(bash->Removed, 1);
  EXPECT_EQ(Count<KNSkillExplosion2>(), 0u);
  // The explosion comes from the destructor, so it exists only once the purge has deleted the
  // bash, and its sound 155 follows the bash's 154. The spark of kind 1 adds no sound of its own.
  objects->PurgeRemovedNodes();
  ASSERT_EQ(Count<KNSkillExplosion2>(), 1u);
  const KNSkillExplosion2& e = *Of<KNSkillExplosion2>()[0];
  EXPECT_EQ(e.ringInterval, 250u);
  EXPECT_FLOAT_EQ(e.radiusScale, 0.5f);
  EXPECT_EQ(sounds.played, (std::vector<int>{154, 155}));
}

}  // namespace
