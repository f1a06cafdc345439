// The flying skill effects on a scripted clock and rand: the meteor's start, flight times,
// shared trail, arc head start, riding pieces and impacts; the ice spear's flight and
// blade; the magic arrow's kinds, textures, shared trail and impacts; the slash's cadence.
#include <gtest/gtest.h>

#include <cmath>

#include "SkillFixture.h"
#include "game/effects/bursts/KNEffectParticle.h"
#include "game/effects/meshes/KNEffectMesh.h"
#include "game/effects/skills/KNSkillExplosion2.h"
#include "game/effects/skills/KNSkillFire.h"
#include "game/effects/skills/KNSkillFreezeBlade.h"
#include "game/effects/skills/KNSkillIceSpear.h"
#include "game/effects/skills/KNSkillMagicArrow.h"
#include "game/effects/skills/KNSkillMeteorStorm.h"
#include "game/effects/skills/KNSkillSlowSlash.h"
#include "game/render/mesh/KNMesh.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNObject.h"

namespace {

using effect_testing::MakeEffect;

using effect_testing::kStartTime;

// Both trail clocks are globals that outlive the effects, so each test starts them at zero. The
// first trail step of a test then sees a gap as long as the whole clock reading.
class SkillFlight : public effect_testing::SkillFixture {
protected:
  void SetUp() override {
    SkillFixture::SetUp();
    g_MeteorTrailTime = g_MagicArrowTrailTime = 0;
  }
  // Ends an effect and purges it, so its destructor runs as in a frame.
  void EndAndPurge(KNEffect* effect) {
    // EndEffect only marks the effect; the purge deletes it. Impacts are made on that deletion, so
    // the pointer passed in must not be read afterwards.
    EndEffect(effect);
    objects->PurgeRemovedNodes();
  }
  const float origin[3] = {0, 0, 0};
  const float target[3] = {10, 2, 20};
};

// An all-zero start counts as no start here: the meteor begins at the target plus (3, 5, -3), so
// (10, 2, 20) gives (13, 7, 17). That path is sqrt(9 + 25 + 9), about 6.56 units, long enough for
// the 125 ms cap.
TEST_F(SkillFlight, AMeteorFromNowhereFallsFromAboveAndToOneSide) {
  auto* m = MakeEffect<KNSkillMeteorStorm>(origin, target, 0, 0);
  EXPECT_FLOAT_EQ(m->startPoint[0], 13);
  EXPECT_FLOAT_EQ(m->startPoint[1], 7);
  EXPECT_FLOAT_EQ(m->startPoint[2], 17);
  EXPECT_FLOAT_EQ(m->x, 13);
  EXPECT_EQ(m->flightTime, 125u) << "about 6.6 units";
  EXPECT_EQ(sounds.played, std::vector<int>{160});
}

TEST_F(SkillFlight, MeteorFlightTimesByKindAndDistance) {
  struct Case {
    int kind;
    float distance;
    uint32_t flight;
  };
  // Kinds 0 and 1 fit whole units times a rate, 100 and 30 ms, held between 1 and 125. For kind 0,
  // 0.5 gives 0 and is raised to 1, 1.9 counts as 1 unit for 100, and 2 would be 200 and is
  // capped. For kind 1, 4.9 gives 4 * 30 = 120 and 5 would be 150. Kinds 7, 8, 9 and -1 get 1 ms
  // whatever the distance.
  for (const Case c : {Case{0, 0.5f, 1},
                       {0, 1, 100},
                       {0, 1.9f, 100},
                       {0, 2, 125},
                       {2, 50, 125},
                       {6, 3, 125},
                       {1, 1, 30},
                       {1, 4.9f, 120},
                       {1, 5, 125},
                       {3, 2, 100},
                       {3, 3, 125},
                       {7, 40, 1},
                       {8, 3, 1},
                       {9, 3, 1},
                       {-1, 3, 1}}) {
    // Starts at x = 1 because an all-zero start would be replaced by the point above the target,
    // and the distance under test would be lost.
    const float from[3] = {1, 0, 0}, to[3] = {1 + c.distance, 0, 0};
    auto* m = MakeEffect<KNSkillMeteorStorm>(from, to, c.kind, 0);
    EXPECT_EQ(m->flightTime, c.flight) << c.kind << " over " << c.distance;
    Clear();
  }
}

// Both meteors step at the same clock reading, so the second finds a gap of 0 after the first has
// moved the shared clock: 4 + 1 = 5 billboards. After 25 ms more only the first steps and adds 2,
// making 7.
TEST_F(SkillFlight, MeteorsShareOneTrailClockAndKindTwoSeenCloseStartsAtEightyPercent) {
  const float from[3] = {0, 10, 0};
  auto* a = MakeEffect<KNSkillMeteorStorm>(from, target, 3, 0);
  auto* b = MakeEffect<KNSkillMeteorStorm>(from, target, 3, 0);
  Step(40);
  a->FrameMove(1);
  b->FrameMove(1);
  EXPECT_EQ(Boards(0).size(), 5u) << "the first after a long gap spawns 4, the next 1";
  for (KNEffectBillBoard* p : Boards(0)) EXPECT_EQ(p->channels[1], 0x55) << "kind 3's grey";
  Step(25);
  a->FrameMove(1);
  EXPECT_EQ(Boards(0).size(), 7u) << "2 after a gap of 20 to 30 ms";
  Clear();

  const float far[3] = {0, 2, 60};
  struct Case {
    float viewer;
    float progress;
  };
  for (const Case c : {Case{10, 0.8f}, {40, 0.0f}}) {
    auto* m = MakeEffect<KNSkillMeteorStorm>(far, target, 2, 0);
    // Set before the first FrameMove, which picks the head start from it. The clock has not moved
    // since the meteor was made, so any progress seen is the head start alone.
    m->viewerDistance = c.viewer;
    m->FrameMove(1);
    EXPECT_FLOAT_EQ(m->progress, c.progress) << c.viewer;
    Clear();
  }
}

TEST_F(SkillFlight, MeteorImpactsByKindAndNoneWhileHidden) {
  struct Case {
    int kind;
    size_t boards, rings, decals, explosions;
    int impactSound;
  };
  // Kind 2: five impacts (particles with their bursts of billboards, explosions, glows).
  for (const Case c : {Case{0, 1, 1, 1, 0, 152},
                       {1, 1, 0, 1, 0, 154},
                       {2, 0, 0, 5, 5, 309},
                       {6, 1, 1, 1, 0, 152},
                       {7, 0, 0, 0, 0, 152},
                       {10, 1, 1, 1, 0, 152}}) {
    const float from[3] = {10, 10, 20};
    auto* m = MakeEffect<KNSkillMeteorStorm>(from, target, c.kind, 0);
    // Drops the sound of the launch, so that back() below can only find sounds from the purge.
    // Every kind in the table must play at least one, as back() on an empty list is undefined.
    sounds.played.clear();
    EndAndPurge(m);  // kind 6's riders go in the same purge
    size_t boards = 0;
    for (KNEffectBillBoard* b : Of<KNEffectBillBoard>())
      boards += b->texture != 56 && b->texture != 59;
    EXPECT_EQ(boards, c.boards) << c.kind;
    EXPECT_EQ(Count<KNEffectBillBoard2>(), c.rings) << c.kind;
    EXPECT_EQ(Count<KNShade>(), c.decals) << c.kind << " (explosions lay one each)";
    EXPECT_EQ(Count<KNSkillExplosion2>(), c.explosions) << c.kind;
    EXPECT_EQ(sounds.played.back(), c.impactSound) << c.kind;
    Clear();
  }
  g_HideEffects = 1;
  auto* m = MakeEffect<KNSkillMeteorStorm>(origin, target, 0, 0);
  Step(10);
  m->FrameMove(1);
  EXPECT_GT(Boards(0).size(), 0u) << "the trail is still made";
  Clear();
  m = MakeEffect<KNSkillMeteorStorm>(origin, target, 0, 0);
  // Cleared after the meteor is made, so the empty list checked below speaks for the purge alone.
  sounds.played.clear();
  EndAndPurge(m);
  EXPECT_TRUE(Layer().empty());
  EXPECT_TRUE(sounds.played.empty()) << "no impact sound";
}

TEST_F(SkillFlight, KindSixCarriesItsPiecesAndEndsThemWithIt) {
  const float from[3] = {0, 5, 0};
  auto* m = MakeEffect<KNSkillMeteorStorm>(from, target, 6, 0);
  ASSERT_TRUE(m->keptDecal);
  for (auto& b : m->keptBillboards) ASSERT_TRUE(b);
  // A plain pointer, good only until the purge deletes the rider. After that the test searches the
  // layer instead of reading it.
  KNEffectBillBoard* rider = m->keptBillboards[0].get();
  Step(50);
  m->FrameMove(1);
  // The 10 is the x distance from start 0 to target 10, so a progress of 0.4 puts the rider at 4.
  EXPECT_FLOAT_EQ(rider->x, m->startPoint[0] + m->progress * 10) << "taken before the wobble";
  EXPECT_EQ(rider->life, 0) << "endless";
  EndAndPurge(m);
  size_t riders = 0;
  // A life of 0 marks the endless riders, which keeps the impact's own billboard, still in the
  // layer, out of the count.
  for (KNEffectBillBoard* b : Of<KNEffectBillBoard>()) riders += b->life == 0;
  EXPECT_EQ(riders, 0u) << "the riders go with the meteor";
}

TEST_F(SkillFlight, AnIceSpearFliesByDistanceAndLeavesABladeOnlyWhenPurgedWithEffectsShown) {
  struct Case {
    float distance;
    uint32_t flight;
  };
  // Whole units at 100 ms each, from 1 up to 125: 1.5 units count as 1 and take 100 ms.
  for (const Case c : {Case{0.5f, 1}, {1.5f, 100}, {2, 125}, {30, 125}}) {
    const float to[3] = {c.distance, 0, 0};
    auto* s = MakeEffect<KNSkillIceSpear>(origin, to, 0, 0);
    EXPECT_EQ(s->flightTime, c.flight) << c.distance;
    EXPECT_EQ(sounds.played, (std::vector<int>{154, 160}));
    Clear();
  }
  KNMesh* spear = PlaceMesh(708);
  auto* s = MakeEffect<KNSkillIceSpear>(origin, target, 0, 0);
  Step(62);
  s->FrameMove(1);
  EXPECT_NEAR(s->x, 10 * 62.0f / 125, 1e-4f);
  EXPECT_EQ(MeshVertex(*spear, 0).colour, 0xFFFFFFFFu);
  EXPECT_EQ(spear->textureIndices[0], 19);
  // 62 + 63 = 125 ms, the full flight. The spear is now marked but not yet purged, so it can still
  // be read; the blade appears only with the purge.
  Step(63);
  s->FrameMove(1);
  EXPECT_EQ(s->Removed, 1);
  EXPECT_FLOAT_EQ(s->x, target[0]);
  objects->PurgeRemovedNodes();
  ASSERT_EQ(Count<KNSkillFreezeBlade>(), 1u);
  const KNSkillFreezeBlade& blade = *Of<KNSkillFreezeBlade>()[0];
  EXPECT_EQ(blade.kind, 1);
  EXPECT_FLOAT_EQ(blade.height, target[1] - 1);
  Clear();
  g_HideEffects = 1;
  EndAndPurge(MakeEffect<KNSkillIceSpear>(origin, target, 0, 0));
  EXPECT_EQ(Count<KNSkillFreezeBlade>(), 0u);
}

TEST_F(SkillFlight, MagicArrowKindsFlyAndLandTheirOwnWay) {
  struct Case {
    int kind;
    uint32_t flight;
    bool decal;
    std::vector<int> sounds;  // flight, explosion and impact
    size_t explosions;
  };
  const float to[3] = {1.5f, 0, 0};
  for (const Case& c : {Case{0, 75, true, {161, 154}, 0}, Case{1, 125, true, {155, 155, 154}, 1},
                        Case{2, 125, true, {155, 155, 154}, 1}, Case{3, 4000, false, {}, 0},
                        Case{4, 4000, false, {}, 0}, Case{5, 125, false, {154}, 0}}) {
    auto* a = MakeEffect<KNSkillMagicArrow>(origin, to, c.kind, 0);
    EXPECT_EQ(a->flightTime, c.flight) << c.kind;
    // Read before the purge, which deletes the arrow.
    EXPECT_EQ(static_cast<bool>(a->decal), c.decal) << c.kind;
    EndAndPurge(a);
    EXPECT_EQ(sounds.played, c.sounds) << c.kind;
    EXPECT_EQ(Count<KNSkillExplosion2>(), c.explosions) << c.kind;
    Clear();
  }
  // Kinds 3 and 4 point backwards, weave (kind 3) and trail nothing.
  auto* drift = MakeEffect<KNSkillMagicArrow>(origin, target, 3, 0);
  EXPECT_FLOAT_EQ(drift->mesh->scaleXZ, 1.0f);
  EXPECT_EQ(drift->mesh->additiveBlend, 0);
  Step(500);
  drift->FrameMove(1);
  // 500 of 4000 ms is a progress of 0.125: 1.25 along the path plus a weave of sin(pi / 2) = 1, so
  // x is 2.25.
  EXPECT_NEAR(drift->x, 10 * 0.125f + std::sin(4 * kEffectPi * 0.125f), 1e-4f);
  EXPECT_NEAR(drift->mesh->yaw, drift->heading + kEffectPi, 1e-5f);
  EXPECT_EQ(drift->mesh->texture, 97);
  EXPECT_EQ(Layer().size(), 1u) << "no trail";
}

TEST_F(SkillFlight, KindZeroCyclesItsTexturesAndKindFiveTrailsGroundFires) {
  const float far[3] = {0, 0, 100};
  auto* a = MakeEffect<KNSkillMagicArrow>(origin, far, 0, 0);
  for (int i = 0; i < 7; ++i) {
    a->FrameMove(1);
    // The texture follows the clock itself, not the arrow's age, hence kStartTime in the sum. Six
    // textures, 20 to 25, last 40 ms each, and the seventh pass is back at the first.
    EXPECT_EQ(a->mesh->texture, 20 + static_cast<int>((kStartTime + 40 * i) % 240 / 40)) << i;
    Step(40);
  }
  Clear();
  auto* green = MakeEffect<KNSkillMagicArrow>(origin, far, 5, 0);
  green->FrameMove(1);
  ASSERT_EQ(Count<KNSkillFire>(), 1u);
  EXPECT_EQ(Of<KNSkillFire>()[0]->kind, 6);
  EXPECT_FLOAT_EQ(Of<KNSkillFire>()[0]->height, 0.4f) << "0.4 above the ground";
  Clear();
  auto* quiet = MakeEffect<KNSkillMagicArrow>(origin, far, 1, 0);
  quiet->noFireTrail = 1;
  // 31 ms is past the 30 ms trail window, so only noFireTrail can be what holds the fires back.
  Step(31);
  quiet->FrameMove(1);
  EXPECT_EQ(Count<KNSkillFire>(), 0u);
}

TEST_F(SkillFlight, TwoArrowsShareOneTrailWindowButBothMeshesFly) {
  const float far[3] = {0, 0, 100};
  auto* a = MakeEffect<KNSkillMagicArrow>(origin, far, 0, 0);
  auto* b = MakeEffect<KNSkillMagicArrow>(origin, far, 0, 0);
  // The first arrow always moves first and takes each open window. At 32, 64 and 96 ms only 16 ms
  // have passed since the last spawn, so neither arrow trails.
  for (int frame = 0; frame < 6; ++frame) {
    Step(16);
    a->FrameMove(1);
    b->FrameMove(1);
  }
  EXPECT_EQ(Boards(0).size(), 3u * 3)
      << "one spawn of three sparkles a 30 ms window: 16, 48, 80 ms";
  EXPECT_FLOAT_EQ(b->mesh->z, b->z) << "the arrow that waits for the trail still moves its mesh";
  EXPECT_GT(b->mesh->z, 0);
}

TEST_F(SkillFlight, ASlashDropsAGlowEveryHalfSecondAndReachesItsTargetAtHalfTime) {
  auto* s = MakeEffect<KNSkillSlowSlash>(origin, target, 1, nullptr);
  EXPECT_TRUE(sounds.played.empty()) << "only kind 0 is heard";
  // Frames fall on multiples of 10 ms and a glow needs more than 500 ms since the last, hence
  // steps of 510. A fifth would be due at 2040 ms, after the slash has ended.
  for (int ms = 0; ms <= 2000; ms += 10) {
    s->FrameMove(1);
    Step(10);
  }
  s->FrameMove(1);
  EXPECT_EQ(s->Removed, 1);
  const std::vector<KNEffectBillBoard*> glows = Boards(2);
  EXPECT_EQ(glows.size(), 4u) << "at 0, 510, 1020 and 1530 ms";
  EXPECT_FLOAT_EQ(glows[0]->motionRadius, 0.6f);
  // The list is newest first: index 1 is the glow of 1020 ms, just past half time, and index 3 the
  // one of 0 ms.
  EXPECT_GE(glows[1]->x, target[0] + 0.1f) << "at the target from half time on";
  EXPECT_NEAR(glows[3]->x, 0.1f * (1 + 0), 0.41f) << "the first at the start";
  Clear();
  g_HideEffects = 1;
  auto* hidden = MakeEffect<KNSkillSlowSlash>(origin, target, 7, nullptr);
  hidden->FrameMove(1);
  EXPECT_EQ(Boards(2).size(), 0u);
  EXPECT_EQ(sounds.played, std::vector<int>{})
      << "a kind past the table looks like kind 0 but is silent";
}

}  // namespace
