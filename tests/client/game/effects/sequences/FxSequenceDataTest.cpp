// The 73 sequence definitions as built into the client: every definition's size and flag,
// what every step must hold, the two definitions given in full, and the shapes of the
// two-phase strikes, the meteor call and the countdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "game/effects/EffectDraw.h"
#include "game/effects/sequences/FxSequenceDef.h"

namespace {

// Reads the built-in table g_FxSequenceDefs directly, with no clock, scene or device. Two tests
// walk the whole table for counts, layout, ranges and usage totals; the others copy one definition
// out through Steps and hold it against literal values or a timeline. Steps does not check its id,
// so callers must stay below kFxSequenceDefCount. The tests change no shared state and can run in
// any order, but those reading front() and back() as earliest and latest rely on the time order
// checked here.
std::vector<FxStep> Steps(int id) {
  const FxSequenceDef& d = g_FxSequenceDefs[id];
  return {d.steps, d.steps + d.count};
}

TEST(FxSequenceData, EveryDefinitionHasItsStepCountAndFlag) {
  // Pairs of {step count, flag} indexed by definition id: entry 40 is {2, 1}, entry 56 is {3, 0}.
  // A definition inserted in the middle shifts every later pair.
  const int expected[kFxSequenceDefCount][2] = {
      {22, 1}, {40, 1}, {53, 0}, {89, 0}, {53, 1}, {19, 1}, {35, 0}, {36, 0}, {20, 1}, {23, 0}, {35, 0}, {16, 1},
      {40, 0}, {31, 0}, {19, 1}, {13, 0}, {21, 1}, {24, 1}, {16, 1}, {18, 1}, {11, 0}, {22, 0}, {36, 1}, {38, 0},
      {23, 1}, {21, 0}, {20, 1}, {26, 1}, {10, 1}, {38, 0}, {8, 1},  {33, 0}, {24, 1}, {14, 1}, {18, 1}, {22, 1},
      {10, 0}, {16, 0}, {18, 1}, {6, 0},  {2, 1},  {2, 1},  {2, 1},  {2, 1},  {11, 0}, {15, 0}, {33, 1}, {9, 1},
      {5, 1},  {23, 1}, {21, 0}, {5, 1},  {32, 1}, {65, 1}, {59, 0}, {23, 1}, {3, 0},  {12, 0}, {6, 0},  {21, 1},
      {37, 0}, {24, 1}, {22, 0}, {28, 0}, {71, 1}, {34, 1}, {28, 1}, {15, 0}, {19, 1}, {25, 1}, {2, 1},  {39, 0},
      {21, 0}};
  int total = 0;
  for (int id = 0; id < kFxSequenceDefCount; ++id) {
    EXPECT_EQ(g_FxSequenceDefs[id].count, expected[id][0]) << "definition " << id;
    EXPECT_EQ(g_FxSequenceDefs[id].flag, expected[id][1]) << "definition " << id;
    if (id > 0) {
      // All definitions share one run of steps, each starting where the one before ends, so a
      // wrong count also shows up as a broken join with its neighbour.
      EXPECT_EQ(g_FxSequenceDefs[id].steps, g_FxSequenceDefs[id - 1].steps + g_FxSequenceDefs[id - 1].count);
    }
    total += g_FxSequenceDefs[id].count;
  }
  EXPECT_EQ(total, 1753);
}

TEST(FxSequenceData, EveryStepIsInTimeOrderAndWithinItsRanges) {
  std::map<int, int> kinds, billboardTextures, decalTextures;
  for (int id = 0; id < kFxSequenceDefCount; ++id) {
    const std::vector<FxStep> steps = Steps(id);
    for (size_t i = 0; i < steps.size(); ++i) {
      const FxStep& s = steps[i];
      SCOPED_TRACE(testing::Message() << "definition " << id << " step " << i);
      // Equal times are allowed, since steps may start together: both steps of definition 40 start
      // at 0.
      if (i > 0) {
        EXPECT_GE(s.time, steps[i - 1].time);
      }
      EXPECT_GE(s.time, 0);
      EXPECT_TRUE(s.kind >= 0 && s.kind <= 2);
      EXPECT_TRUE(s.texture >= 0 && s.texture <= 511);
      EXPECT_GT(s.life, 0);
      // Frame values are held to 1 and 80 for every kind here, while ExpectStep compares them for
      // billboards only.
      EXPECT_EQ(s.frameCount, 1);
      EXPECT_EQ(s.frameDuration, 80);
      EXPECT_EQ(s.drawWhenFaint, 1);
      EXPECT_TRUE(s.motionMode >= 0 && s.motionMode <= 17);
      EXPECT_TRUE(s.angleMode >= 0 && s.angleMode <= 3);
      EXPECT_EQ(s.colour >> 24, 0u) << "RGB only";
      if (s.kind == kStepDecal) {
        EXPECT_TRUE(s.gridCells >= 1 && s.gridCells <= 4);
      }
      ++kinds[s.kind];
      // Flat steps are tallied with the billboards, so that map counts 1636 + 40 = 1676 uses; only
      // decals go to the other.
      ++(s.kind == kStepDecal ? decalTextures : billboardTextures)[s.texture];
    }
  }
  EXPECT_EQ(kinds[kStepBillboard], 1636);
  EXPECT_EQ(kinds[kStepFlat], 40);
  EXPECT_EQ(kinds[kStepDecal], 77);
  // Doubling avoids integer division: 39 of 77 passes as 78 > 77, 38 fails as 76.
  EXPECT_GT(decalTextures[7] * 2, 77) << "most decals use texture 7";
  std::vector<std::pair<int, int>> byUse;
  for (const auto& [texture, uses] : billboardTextures) byUse.emplace_back(uses, texture);
  // Sorting through reverse iterators puts the highest use count first; equal counts fall back to
  // the higher texture number.
  std::sort(byUse.rbegin(), byUse.rend());
  std::vector<int> top;
  for (size_t i = 0; i < 5; ++i) top.push_back(byUse[i].second);
  // Sorted again by texture number, so the check fixes which five textures lead but not their
  // ranking.
  std::sort(top.begin(), top.end());
  EXPECT_EQ(top, (std::vector<int>{2, 56, 60, 231, 410})) << "the most used billboard textures";
}

// Every word of two steps compared: the definitions given in full.
void ExpectStep(const FxStep& s, const FxStep& e, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(s.kind, e.kind);
  EXPECT_EQ(s.time, e.time);
  EXPECT_EQ(s.texture, e.texture);
  EXPECT_EQ(s.life, e.life);
  EXPECT_FLOAT_EQ(s.sizeAcross, e.sizeAcross);
  EXPECT_FLOAT_EQ(s.sizeUp, e.sizeUp);
  EXPECT_FLOAT_EQ(s.growthAcross, e.growthAcross);
  EXPECT_FLOAT_EQ(s.growthUp, e.growthUp);
  EXPECT_FLOAT_EQ(s.forward, e.forward);
  EXPECT_FLOAT_EQ(s.height, e.height);
  EXPECT_FLOAT_EQ(s.side, e.side);
  EXPECT_EQ(s.motionMode, e.motionMode);
  EXPECT_FLOAT_EQ(s.motionHeight, e.motionHeight);
  EXPECT_FLOAT_EQ(s.motionRadius, e.motionRadius);
  EXPECT_FLOAT_EQ(s.motionFrequency, e.motionFrequency);
  EXPECT_FLOAT_EQ(s.motionForward, e.motionForward);
  EXPECT_FLOAT_EQ(s.motionUp, e.motionUp);
  EXPECT_FLOAT_EQ(s.motionSide, e.motionSide);
  EXPECT_FLOAT_EQ(s.angle, e.angle);
  EXPECT_EQ(s.spinPeriod, e.spinPeriod);
  EXPECT_EQ(s.colour, e.colour);
  EXPECT_EQ(s.colourCurve, e.colourCurve);
  EXPECT_EQ(s.anchorBottom, e.anchorBottom);
  EXPECT_EQ(s.drawWhenFaint, e.drawWhenFaint);
  EXPECT_EQ(s.angleMode, e.angleMode);
  // Outside decals gridCells may differ without failing, just as the range test checks it on
  // decals only.
  if (s.kind == kStepDecal) {
    EXPECT_EQ(s.gridCells, e.gridCells);
  }
  if (s.kind == kStepBillboard) {
    EXPECT_EQ(s.frameCount, e.frameCount);
    EXPECT_EQ(s.frameDuration, e.frameDuration);
  }
}

TEST(FxSequenceData, TheArrowImpactIsAFlashAndAStreak) {
  const std::vector<FxStep> steps = Steps(40);
  ASSERT_EQ(steps.size(), 2u);
  // The values are positional, so they must follow FxStep's member order: a member added in the
  // middle would shift everything after it.
  FxStep flash{0, 0, 231, 160, 0.3f, 0.3f, 0.005f, 0.005f, -0.15f, 1.2f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
               0xFFFFFF, 1, 0, 1, 0, 0, 1, 80};
  FxStep streak{0, 0, 126, 170, 0.8f, 0.3f, 0.002f, 0, -0.15f, 1.3068f, 0, 0, 0, 0, 0, 0, 0, 0, -0.7326f, 0,
                0xB8D4FF, 1, 0, 1, 0, 0, 1, 80};
  ExpectStep(steps[0], flash, "the flash");
  ExpectStep(steps[1], streak, "the streak");
}

TEST(FxSequenceData, TheCurseMarkIsADecalAGlowAndALateSpark) {
  const std::vector<FxStep> steps = Steps(56);
  ASSERT_EQ(steps.size(), 3u);
  FxStep decal{2, 0, 7, 900, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3A2468, 1, 0, 1, 0, 2, 1, 80};
  FxStep glow{0, 0, 421, 300, 0.4f, 0.4f, 0.0036f, 0.0036f, 0, 1.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
              0x9070E0, 0, 0, 1, 0, 0, 1, 80};
  // Starts at 250 while the glow lasts until 300, so the two overlap for 50 ms.
  FxStep spark{0, 250, 60, 150, 0.2f, 0.16f, 0.0133f, 0, 0, 1.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0.55f, 0,
               0xFFFFFF, 0, 0, 1, 0, 0, 1, 80};
  ExpectStep(steps[0], decal, "the decal");
  ExpectStep(steps[1], glow, "the glow");
  ExpectStep(steps[2], spark, "the spark");
}

TEST(FxSequenceData, TheTwoPhaseStrikesChargeThenReleaseWithAGapBetween) {
  for (int id : {0, 1}) {
    const std::vector<FxStep> steps = Steps(id);
    EXPECT_EQ(steps.front().time, 150) << id;
    EXPECT_EQ(steps.back().time, 1210) << id;
    // Only start times are tested: none from 1100 to 1149, while 1150 itself is allowed and the
    // next check requires it. A step begun earlier may still be alive in the gap.
    for (const FxStep& s : steps) EXPECT_FALSE(s.time >= 1100 && s.time < 1150) << id << ": " << s.time;
    EXPECT_TRUE(std::any_of(steps.begin(), steps.end(), [](const FxStep& s) { return s.time == 1150; }));
  }
}

TEST(FxSequenceData, TheMeteorCallSpansItsTimeAndFallsAt600Ms) {
  const std::vector<FxStep> steps = Steps(3);
  EXPECT_EQ(steps.front().time, 0);
  EXPECT_EQ(steps.back().time, 1689);
  // Steps are in time order, so the first decal found is also the earliest.
  const auto decal = std::find_if(steps.begin(), steps.end(), [](const FxStep& s) { return s.kind == kStepDecal; });
  ASSERT_NE(decal, steps.end());
  EXPECT_EQ(decal->time, 600);
}

TEST(FxSequenceData, TheCountdownMarksFivePointsASecondApartThenStreaksRise) {
  const std::vector<FxStep> steps = Steps(49);
  std::vector<std::pair<float, float>> points;
  for (int second = 0; second < 5; ++second) {
    std::vector<FxStep> at;
    for (const FxStep& s : steps)
      if (s.time == 1000 * second) at.push_back(s);
    // Must stop the test on a mismatch, because at[0] is read below and would not exist in an
    // empty list.
    ASSERT_EQ(at.size(), 3u) << second;
    int found = 0;
    for (const FxStep& s : at) {
      EXPECT_FLOAT_EQ(s.forward, at[0].forward);
      EXPECT_FLOAT_EQ(s.side, at[0].side);
      // A step raises found at most once, so a total of 3 means that all three steps matched a
      // branch.
      if (s.texture == 231) {
        ++found;
        EXPECT_EQ(s.life, 300) << "the flash";
      } else if (s.texture == 424 || s.kind == kStepDecal) {
        ++found;
        // Later markers live shorter: one starting at 2000 must have a life of 3000.
        EXPECT_EQ(s.time + s.life, 5000) << "the marker and the decal last to the end";
      }
      if (s.kind == kStepDecal) {
        EXPECT_EQ(s.texture, 7);
        EXPECT_EQ(s.colourCurve, 2);
      }
    }
    EXPECT_EQ(found, 3) << second;
    // Compares the squared distance, so each point lies more than one unit out.
    EXPECT_GT(at[0].forward * at[0].forward + at[0].side * at[0].side, 1) << "around the origin, not on it";
    points.emplace_back(at[0].forward, at[0].side);
  }
  std::vector<std::pair<float, float>> streaks;
  int flash = 0, column = 0, decal = 0;
  for (const FxStep& s : steps) {
    if (s.time != 5000) continue;
    if (s.texture == 60) {
      EXPECT_EQ(s.motionMode, 17);
      EXPECT_FLOAT_EQ(s.motionUp, 0.8f);
      EXPECT_NEAR(s.angle, kEffectPi / 2, 1e-6);
      streaks.emplace_back(s.forward, s.side);
    }
    flash += s.texture == 211;
    column += s.texture == 212;
    if (s.kind == kStepDecal) {
      ++decal;
      EXPECT_EQ(s.gridCells, 3);
    }
  }
  // Compares pairs exactly and in order: the first streak must stand on the point marked at second
  // 0, the next on that of second 1.
  EXPECT_EQ(streaks, points) << "each streak rises from a marked point";
  EXPECT_EQ(flash + column + decal, 3);
  // Nothing starts later. Five marks of 3 steps, 5 streaks and these 3 make 23, the whole count of
  // definition 49.
  EXPECT_EQ(steps.back().time, 5000);
}

}  // namespace
