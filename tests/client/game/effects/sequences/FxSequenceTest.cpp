// The sequence player on the recording device and a scripted server clock: the time warp,
// the windows of the two-phase definitions, the thinning by live count and frame rate,
// hidden effects, the limit of live sequences, the facing, the upright rule, and the
// definitions outside the table.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "FxSequenceFixture.h"
#include "game/effects/sequences/FxSpawners.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

using effect_testing::FxSequenceFixture;
using effect_testing::kStartTime;

// The steps of definition `id` that pass the test.
size_t CountSteps(int id, const std::function<bool(const FxStep&, int)>& test) {
  // The expectations are counted from the definition table itself, so a change to a definition's
  // steps moves them along instead of breaking a written-out number.
  const FxSequenceDef& d = g_FxSequenceDefs[id];
  size_t n = 0;
  for (int i = 0; i < d.count; ++i) n += test(d.steps[i], i) ? 1 : 0;
  return n;
}

const D3DXVECTOR3 kOrigin(40, 0, 60);

// A time before the reference is scaled by target / reference and truncated: 300 * 125 / 600 =
// 62.5 gives 62. From the reference on it is shifted by target - reference: 700 - 475 = 225. Both
// rules meet at the reference, where 600 gives 125.
TEST(FxWarp, TheFirstPartIsSqueezedAndTheRestShifted) {
  EXPECT_EQ(FxWarpTime(300, 600, 125), 62);
  EXPECT_EQ(FxWarpTime(700, 600, 125), 225);
  EXPECT_EQ(FxWarpTime(600, 600, 125), 125);
  EXPECT_EQ(FxWarpTime(700, 0, 125), 700) << "no reference, no warp";
  EXPECT_EQ(FxWarpTime(100, 125, 300), 240) << "stretched";
  // Step times reach 2^31 - 1: a shift past either end holds there.
  EXPECT_EQ(FxWarpTime(INT32_MAX, 600, 1000), INT32_MAX);
  EXPECT_EQ(FxWarpTime(INT32_MAX - 100, 100, 300), INT32_MAX);
  // Here target - reference alone lies below the 32-bit range although the result fits, so the
  // shift has to be worked out in a wider type before it is held to the range.
  EXPECT_EQ(FxWarpTime(700, 600, INT32_MIN), INT32_MIN + 100);
  EXPECT_EQ(FxWarpTime(INT32_MAX, INT32_MAX - 1, 7), 8);
}

// A step counts as inside when it starts before the reference and ends no later than 60 ms past
// it. Then its life, spin and frame time scale with its time; otherwise the time alone moves.
TEST(FxWarp, StepsInsideTheWarpedPartAreScaledAndOthersKeepTheirLife) {
  struct Case {
    int time, life, spin, frames, frameMs;
    int reference, target;
    int warpedTime, warpedLife, warpedSpin, warpedFrameMs;
  };
  // Each row gives the step, then the reference and target, then the expected values. Products are
  // truncated, so 160 * 125 / 600 = 33.3 gives 33, and a spin of 3 * 0.2 = 0.6 would become 0
  // without the hold at 1. In the stretched rows 900,000,000 * 2.4 is past 2^31 - 1, and the
  // negative spin stops at -INT32_MAX, not at INT32_MIN.
  const Case cases[] = {
      {300, 240, 0, 1, 80, 600, 125, 62, 50, 0, 80},       // inside: life 240 -> 50; one frame keeps 80
      {500, 200, 0, 1, 80, 600, 125, 104, 200, 0, 80},     // 500 + 200 > 660: life kept
      {500, 160, 0, 1, 80, 600, 125, 104, 33, 0, 80},      // 500 + 160 = 660: still inside
      {700, 100, 0, 1, 80, 600, 125, 225, 100, 0, 80},     // after R: shifted only
      {100, 100, 3, 4, 80, 600, 120, 20, 20, 1, 16},       // X = 0.2: spin 3 -> 1 (never 0), frames 80 -> 16
      {100, 100, -3, 4, 2, 600, 120, 20, 20, -1, 1},       // -3 -> -1; 2 ms frames -> at least 1
      {100, 100, 10, 1, 80, 600, 120, 20, 20, 2, 80},
      {100, 1, 0, 1, 80, 600, 120, 20, 1, 0, 80},          // a life never below 1
      // Stretched by 2.4, periods past 2^31 / 2.4 hold at the ends of the range.
      {10, 100, 2'000'000'000, 4, 2'000'000'000, 125, 300, 24, 240, INT32_MAX, INT32_MAX},
      {10, 100, -2'000'000'000, 4, 900'000'000, 125, 300, 24, 240, -INT32_MAX, INT32_MAX},
  };
  for (const Case& c : cases) {
    FxStep s{};
    s.time = c.time, s.life = c.life, s.spinPeriod = c.spin, s.frameCount = c.frames, s.frameDuration = c.frameMs;
    s.growthAcross = 0.01f, s.growthUp = 0.02f;
    const FxStep w = FxWarpStep(s, c.reference, c.target);
    EXPECT_EQ(w.time, c.warpedTime) << c.time;
    EXPECT_EQ(w.life, c.warpedLife) << c.time;
    EXPECT_EQ(w.spinPeriod, c.warpedSpin) << c.time << " spin " << c.spin;
    EXPECT_EQ(w.frameDuration, c.warpedFrameMs) << c.time;
    // Growth is divided by the same factor that shortens the life, so growth times life keeps its
    // value: 0.01 * 100 and 0.05 * 20 are both 1.
    const bool inside = c.time < c.reference && c.time + c.life <= c.reference + 60;
    const float x = static_cast<float>(c.target) / static_cast<float>(c.reference);
    EXPECT_FLOAT_EQ(w.growthAcross, inside ? 0.01f / x : 0.01f) << c.time;
    EXPECT_FLOAT_EQ(w.growthUp, inside ? 0.02f / x : 0.02f) << c.time;
  }
}

// An unturned quad stands upright when its height is about one and a half times its width and at
// least about one unit. For a quad turned a quarter, width and height change places. An angle in
// between, a non-zero angle mode or a clear flag rules it out.
TEST(FxUpright, TallOrTurnedWideQuadsOfFlaggedDefinitionsStandUpright) {
  struct Case {
    float angle, across, up;
    int angleMode, flag;
    bool upright;
  };
  const Case cases[] = {
      {0, 1.0f, 1.5f, 0, 1, true},    {0, 1.0f, 1.5f, 1, 1, false},  {0, 1.0f, 1.5f, 0, 0, false},
      {0, 1.0f, 1.4f, 0, 1, false},   {0, 0.5f, 0.9f, 0, 1, false},  // tall but under one unit
      {kEffectPi / 2, 1.5f, 1.0f, 0, 1, true}, {kEffectPi / 2, 1.0f, 1.5f, 0, 1, false},
      {0.3f, 1.0f, 3.0f, 0, 1, false}, {0, -1.0f, -2.0f, 0, 0x101, true},  // sizes by magnitude; the flag's low byte
  };
  for (const Case& c : cases) {
    FxStep s{};
    s.angle = c.angle, s.sizeAcross = c.across, s.sizeUp = c.up, s.angleMode = c.angleMode;
    EXPECT_EQ(FxIsUprightStep(s, c.flag), c.upright) << c.angle << " " << c.across << "x" << c.up << " mode "
                                                     << c.angleMode << " flag " << c.flag;
  }
}

// Phase 0 of definition 0 starts its clock at 150 ms and makes no steps from 1100 ms on, yet the
// sequence lives until the definition's last step time, 1210 ms.
TEST_F(FxSequenceFixture, TheChargePartPlaysItsStepsAtOnceFromItsWindowAndWaitsOutTheLastStep) {
  FxSpawnSequence(0, 0, kOrigin, 0, 1);
  Frame();
  EXPECT_EQ(PieceCount(), CountSteps(0, [](const FxStep& s, int) { return s.time == 150; }))
      << "the steps at 150 ms fire at once";
  // 1055 ms after the start the sequence's clock reads 150 + 1055 = 1205, one 5 ms frame short of
  // the last step.
  RunFor(1055);
  ASSERT_EQ(Live<FxSequence>().size(), 1u) << "the last step (1210 ms) is 1060 ms after the window's start";
  EXPECT_EQ(PieceCount(), CountSteps(0, [](const FxStep& s, int) { return s.time >= 150 && s.time < 1100; }));
  RunFor(5);
  EXPECT_TRUE(Live<FxSequence>().empty());
  // Dropping the lower bound of 150 must not change the count, so no step of this definition comes
  // before the window.
  EXPECT_EQ(PieceCount(), CountSteps(0, [](const FxStep& s, int) { return s.time < 1100; }));
}

// Phase 1 begins with the clock at 1150 ms, so its first steps appear in the very first frame
// instead of after a wait of 1150 ms.
TEST_F(FxSequenceFixture, TheReleasePartStartsAtItsFirstStep) {
  FxSpawnSequence(1, 1, kOrigin, 0, 1);
  Frame();
  EXPECT_EQ(PieceCount(), CountSteps(1, [](const FxStep& s, int) { return s.time == 1150; }));
  RunFor(100);
  EXPECT_TRUE(Live<FxSequence>().empty());
  EXPECT_EQ(PieceCount(), CountSteps(1, [](const FxStep& s, int) { return s.time >= 1150; }));
}

// With no window the clock begins at 0, and at full detail each step makes exactly one piece, so
// the pieces add up to the definition's step count.
TEST_F(FxSequenceFixture, ANegativePhasePlaysTheWholeTimeline) {
  FxSpawnSequence(0, -1, kOrigin, 0, 1);
  Frame();
  EXPECT_EQ(PieceCount(), 0u) << "the first step is at 150 ms";
  RunFor(1300);
  EXPECT_EQ(PieceCount(), static_cast<size_t>(g_FxSequenceDefs[0].count));
}

// The level is fixed when a sequence is made, from the sequences then live: the first three get 0,
// the fourth to sixth 1, the seventh and eighth 2.
TEST_F(FxSequenceFixture, SequencesThinOutFromTheFourthAndSeventhAndInTheFirstSecond) {
  for (int n = 1; n <= 8; ++n) FxSpawnSequenceAt(3, 100000, kOrigin, 0, 1);
  std::vector<FxSequence*> live = Live<FxSequence>();  // newest first
  ASSERT_EQ(live.size(), 8u);
  const int levels[8] = {0, 0, 0, 1, 1, 1, 2, 2};
  // Live returns the newest first, so the n-th sequence made is found from the back.
  for (int n = 0; n < 8; ++n) EXPECT_EQ(live[7 - static_cast<size_t>(n)]->reductionLevel, levels[n]) << "sequence " << n + 1;
  // The eight must be ended and purged first. The three sequences made below then stay under the
  // fourth place, and their level comes from the frame rate alone.
  for (FxSequence* s : live) EndEffect(s);
  Frame();
  device->measuredFrameRate = 0;  // no second measured yet
  FxSpawnSequenceAt(3, 0, kOrigin, 0, 1);
  EXPECT_EQ(Live<FxSequence>()[0]->reductionLevel, 1);
  device->measuredFrameRate = 29.9f;
  FxSpawnSequenceAt(3, 0, kOrigin, 0, 1);
  EXPECT_EQ(Live<FxSequence>()[0]->reductionLevel, 1);
  device->measuredFrameRate = 30;
  FxSpawnSequenceAt(3, 0, kOrigin, 0, 1);
  EXPECT_EQ(Live<FxSequence>()[0]->reductionLevel, 0);
}

// Three idle sequences make the next one the fourth, at level 1; six make it the seventh, at level
// 2. The idle ones start far too late to add pieces of their own.
TEST_F(FxSequenceFixture, LevelOneDropsEveryOddMovingBillboardAndLevelTwoEveryBillboard) {
  for (int level : {1, 2}) {
    for (int i = 0; i < (level == 1 ? 3 : 6); ++i) FxSpawnSequenceAt(5, 1000000, kOrigin, 0, 1);  // idle
    FxSpawnSequenceAt(3, 0, kOrigin, 0, 1);
    ASSERT_EQ(Live<FxSequence>()[0]->reductionLevel, level);
    RunFor(1700);
    const size_t expected = CountSteps(3, [level](const FxStep& s, int i) {
      const bool billboard = s.kind == kStepBillboard;
      if (level == 2) return !billboard;
      // Odd refers to the step's index in the whole definition, counting steps of other kinds too,
      // not to its place among the moving billboards.
      return !(billboard && s.motionMode != 0 && i % 2 == 1);
    });
    EXPECT_EQ(PieceCount(), expected) << "level " << level;
    // Guards the test itself: a definition with nothing to thin out would pass the comparison
    // above without proving anything.
    EXPECT_LT(expected, static_cast<size_t>(g_FxSequenceDefs[3].count));
    // Both the sequences and their pieces have to go before the second pass, because the level
    // depends on the live sequences and PieceCount looks at the whole layer.
    for (FxSequence* s : Live<FxSequence>()) EndEffect(s);
    for (TreeNode* n : Layer()) MarkRemoved(n);
    Frame();
  }
}

// The equal totals show that no billboard was made beside the six decals. The sequence itself
// still runs through its timeline and ends.
TEST_F(FxSequenceFixture, WithEffectsHiddenOnlyTheGroundDecalsAreMade) {
  g_HideEffects = 1;
  FxSpawnSequenceAt(49, 0, kOrigin, 0, 1);
  RunFor(5100, 50);
  EXPECT_EQ(Live<KNShade>().size(), 6u);
  EXPECT_EQ(PieceCount(), 6u);
  EXPECT_TRUE(Live<FxSequence>().empty());
}

// The limit is twelve. A refused FxSpawnSequence still asks for its cast sound, while the thirteen
// FxSpawnSequenceAt calls before it asked for none, hence the single entry.
TEST_F(FxSequenceFixture, AThirteenthSequenceIsRefusedUntilOneGoes) {
  for (int i = 0; i < 13; ++i) FxSpawnSequenceAt(5, 100000, kOrigin, 0, 1);
  EXPECT_EQ(g_FxSequenceCount, 12);
  EXPECT_EQ(Live<FxSequence>().size(), 12u);
  FxSpawnSequence(2, -1, kOrigin, 0, 1);
  EXPECT_EQ(Live<FxSequence>().size(), 12u);
  ASSERT_EQ(sounds.asked.size(), 1u) << "the cast sound still plays";
  EXPECT_EQ(sounds.asked[0].first, 155);
  // The frame after EndEffect purges the ended sequence, which frees its slot for the spawn below.
  EndEffect(Live<FxSequence>()[0]);
  Frame();
  EXPECT_EQ(g_FxSequenceCount, 11);
  FxSpawnSequence(2, -1, kOrigin, 0, 1);
  EXPECT_EQ(g_FxSequenceCount, 12);
}

// A facing is divided by its length, so (3, 4) with length 5 becomes (0.6, 0.8). A length as small
// as 0.00005 is treated as zero and falls back to +z instead of being blown up to a full
// direction.
TEST_F(FxSequenceFixture, TheFacingIsMadeUnitAndAZeroFacingLooksAlongZ) {
  struct Case {
    float fx, fz, ux, uz;
  };
  for (const Case& c : {Case{0, 0, 0, 1}, Case{3, 4, 0.6f, 0.8f}, Case{0.00005f, 0, 0, 1}, Case{-2, 0, -1, 0}}) {
    FxSpawnSequenceAt(40, 0, kOrigin, c.fx, c.fz);
    const FxSequence* s = Live<FxSequence>()[0];
    EXPECT_FLOAT_EQ(s->facingX, c.ux) << c.fx << ", " << c.fz;
    EXPECT_FLOAT_EQ(s->facingZ, c.uz) << c.fx << ", " << c.fz;
  }
}

TEST_F(FxSequenceFixture, StepsArePlacedAlongTheFacingWithTheirColourAndTheDefinitionsFlags) {
  FxSpawnSequenceAt(40, 0, D3DXVECTOR3(10, 2, 20), 1, 0);  // facing +x: the side is -z
  Frame();
  const std::vector<KNEffectBillBoard*> made = Live<KNEffectBillBoard>();
  ASSERT_EQ(made.size(), 2u);
  // The layer lists the newest first, so the piece of the earlier step is the last entry.
  const KNEffectBillBoard& flash = *made[1];  // created first
  EXPECT_EQ(flash.texture, 231);
  EXPECT_EQ(flash.life, 160);
  EXPECT_FLOAT_EQ(flash.x, 10 - 0.15f);
  EXPECT_FLOAT_EQ(flash.z, 20);
  EXPECT_FLOAT_EQ(flash.height, 3.2f);
  EXPECT_FLOAT_EQ(flash.motionBase[1], 3.2f);
  EXPECT_EQ(flash.vertices[0].colour, 0xFFFFFFFFu) << "alpha 255 with the step's RGB";
  EXPECT_EQ(flash.additiveBlend, 1);
  EXPECT_EQ(flash.scaleFirst, 1);
  EXPECT_EQ(flash.colourCurve, 1);
  EXPECT_EQ(flash.drawWhenFaint, 1);
  EXPECT_FLOAT_EQ(flash.growth[1], 0.005f);
  const KNEffectBillBoard& streak = *made[0];
  EXPECT_EQ(streak.texture, 126);
  EXPECT_FLOAT_EQ(streak.size[0], 0.8f);
  EXPECT_FLOAT_EQ(streak.size[1], 0.3f);
  EXPECT_FLOAT_EQ(streak.growth[0], 0.002f);
  EXPECT_FLOAT_EQ(streak.growth[1], 0);
  EXPECT_FLOAT_EQ(streak.spinAngle, -0.7326f);
  EXPECT_EQ(streak.upright, 0);
  EXPECT_EQ(streak.vertices[0].colour, 0xFFB8D4FFu);
}

TEST_F(FxSequenceFixture, TheCountdownsColumnStandsUpright) {
  FxSpawnSequenceAt(49, 0, kOrigin, 0, 1);
  RunFor(5000, 50);
  // Without this flag the loop would pass even if no billboard with texture 212 had been made.
  bool column = false;
  for (KNEffectBillBoard* b : Live<KNEffectBillBoard>()) {
    if (b->texture == 212) {
      column = true;
      EXPECT_EQ(b->upright, 1);
    }
    if (b->texture == 60) {
      EXPECT_EQ(b->upright, 0) << "a streak turned a quarter but narrow";
    }
  }
  EXPECT_TRUE(column);
}

// A definition is accepted by its address, not its contents: exact copies of table entries are
// refused. The pointer one past the end must be turned down without being read, and so must null.
TEST_F(FxSequenceFixture, ADefinitionOutsideTheTablePlaysNothing) {
  const FxSequenceDef copies[2] = {g_FxSequenceDefs[5], g_FxSequenceDefs[72]};
  for (const FxSequenceDef* definition : {&copies[0], &copies[1], g_FxSequenceDefs + kFxSequenceDefCount,
                                          static_cast<const FxSequenceDef*>(nullptr)}) {
    // The sequence is created directly, past the id checks of the spawners, so the refusal tested
    // here is its own.
    CreateEffect<FxSequence>(definition, kOrigin, 0, kFxNoWindowEnd, 0, 0, 0, 0, 1.0f, 0.f, 1.f);
    Frame();
    EXPECT_TRUE(Live<FxSequence>().empty());
    EXPECT_EQ(PieceCount(), 0u);
  }
}

// The ids include both neighbours of the valid range, -1 and 73. The empty sound list shows that
// the id is checked before the cast sound is asked for.
TEST_F(FxSequenceFixture, IdsOutsideTheTableStartNothing) {
  for (int id : {-1, -73, 73, 1000}) {
    FxSpawnSequence(id, -1, kOrigin, 0, 1);
    FxSpawnSequenceAt(id, 0, kOrigin, 0, 1);
    FxSpawnProjectile(id, kOrigin, D3DXVECTOR3(50, 0, 60));
  }
  EXPECT_TRUE(Layer().empty());
  EXPECT_TRUE(sounds.asked.empty());
}

// The delay counts as over once it is reached, not once it is passed: nothing at 495 ms, both
// pieces in the frame at exactly 500 ms.
TEST_F(FxSequenceFixture, ADelayedSequenceIdlesUntilItsTime) {
  FxSpawnSequenceAt(40, 500, kOrigin, 0, 1);
  RunFor(495);
  EXPECT_EQ(PieceCount(), 0u);
  RunFor(5);
  EXPECT_EQ(PieceCount(), 2u);
}

// The cast sound is asked for at the spawn. The second sound and the first decal share one moment,
// since the warp moves the step at 600 ms to 125 ms, so one millisecond separates the two checks.
TEST_F(FxSequenceFixture, ASequenceWaitsForItsSoundBeforeItEnds) {
  FxSpawnSequence(3, -1, kOrigin, 0, 1);
  ASSERT_EQ(sounds.asked.size(), 1u);
  EXPECT_EQ(sounds.asked[0], std::make_pair(160, kStartTime));
  Step(124);
  Frame();
  EXPECT_EQ(sounds.asked.size(), 1u);
  EXPECT_TRUE(Live<KNShade>().empty()) << "the first decal is at 600 ms, warped to 125";
  Step(1);
  Frame();
  ASSERT_EQ(sounds.asked.size(), 2u);
  EXPECT_EQ(sounds.asked[1], std::make_pair(161, kStartTime + 125));
  EXPECT_EQ(Live<KNShade>().size(), 1u);
}

}  // namespace
