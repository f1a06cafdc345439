// The effect sequence source: a step line with and without its attributes, the table
// written from it, and every kind of bad line refused with its line number.
#include <gtest/gtest.h>

#include <string>

#include "FxSequenceSource.h"

namespace {

using fxsequences::Parse;

// The source mixes full-line and trailing comments, a blank line and both line endings, so a parse
// that gives two definitions shows that none of these disturbs the step count.
TEST(FxSequenceSource, AStepTakesItsAttributesAndTheDefaultsForTheRest) {
  const auto parsed = Parse(
      "# two definitions\n"
      "sequence 0 flag 1 steps 2\n"
      "  billboard 0 231 160  size 0.3 0.4  growth 0.005 0.001  at -0.15 1.2 0.5  curve 1  # flash\n"
      "  billboard 10 126 170 motion 17 0.5 1.5 2 velocity 1 0.8 -1 angle -0.7326 3 anchor 1 frames 4 40\n"
      "\n"
      "sequence 1 flag 0 steps 2\r\n"
      "  decal 0 7 900 grid 2 colour 3A2468 curve 2\r\n"
      "  flat 250 47 300 size 1.5 0 spin -900 faint 0\n");
  // The ASSERT leaves the test here on a parse error, so the dereference below needs a result that
  // exists.
  ASSERT_TRUE(parsed.definitions) << parsed.error;
  const auto& d = *parsed.definitions;
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].flag, 1);
  EXPECT_EQ(d[1].flag, 0);
  const FxStep& a = d[0].steps[0];
  EXPECT_EQ(a.kind, kStepBillboard);
  EXPECT_EQ(a.texture, 231);
  EXPECT_EQ(a.life, 160);
  // The second value of 'size 0.3 0.4' is the upward one; for growth the first value is the one
  // across.
  EXPECT_FLOAT_EQ(a.sizeUp, 0.4f);
  EXPECT_FLOAT_EQ(a.growthAcross, 0.005f);
  // The 'at' values run forward, up, side: -0.15 is the first of the three and 0.5 the last.
  EXPECT_FLOAT_EQ(a.forward, -0.15f);
  EXPECT_FLOAT_EQ(a.side, 0.5f);
  EXPECT_EQ(a.colour, 0xFFFFFFu) << "white unless named";
  EXPECT_EQ(a.drawWhenFaint, 1);
  EXPECT_EQ(a.frameCount, 1);
  // The duration defaults to 80 even though a step without 'frames' has a single frame.
  EXPECT_EQ(a.frameDuration, 80);
  EXPECT_EQ(a.motionMode, 0);
  const FxStep& b = d[0].steps[1];
  EXPECT_EQ(b.motionMode, 17);
  // The last of the four motion values, 2 in '17 0.5 1.5 2', is the frequency; the mode comes
  // first.
  EXPECT_FLOAT_EQ(b.motionFrequency, 2);
  EXPECT_FLOAT_EQ(b.motionSide, -1);
  EXPECT_FLOAT_EQ(b.angle, -0.7326f);
  EXPECT_EQ(b.angleMode, 3);
  EXPECT_EQ(b.anchorBottom, 1);
  EXPECT_EQ(b.frameCount, 4);
  EXPECT_EQ(b.frameDuration, 40);
  const FxStep& c = d[1].steps[0];
  EXPECT_EQ(c.kind, kStepDecal);
  EXPECT_EQ(c.gridCells, 2);
  EXPECT_EQ(c.colour, 0x3A2468u);
  EXPECT_EQ(c.colourCurve, 2);
  const FxStep& e = d[1].steps[1];
  EXPECT_EQ(e.kind, kStepFlat);
  // The period keeps its sign, so a negative spin is a valid value and not an error.
  EXPECT_EQ(e.spinPeriod, -900);
  EXPECT_EQ(e.drawWhenFaint, 0);
}

// The expected strings are fragments of generated C++ text, so this pins the column order and the
// spelling of literals as well as the values.
TEST(FxSequenceSource, TheTableHoldsEveryWordInOrderAndPointsEachDefinitionAtItsSteps) {
  const auto parsed = Parse("sequence 0 flag 1 steps 1\nbillboard 5 2 300 size 0.25 3 colour 0A0B0C\n"
                            "sequence 1 flag 0 steps 1\ndecal 7 7 900 grid 3\n");
  ASSERT_TRUE(parsed.definitions) << parsed.error;
  const std::string table = fxsequences::WriteTable(*parsed.definitions, "test.fxs");
  // Kind 0 is the billboard, followed by time, texture, life and the two sizes. The size given as
  // 3 is written 3.0f because 3f would not compile.
  EXPECT_NE(table.find("{0, 5, 2, 300, 0.25f, 3.0f, 0.0f,"), std::string::npos) << table;
  // The row ends with the colour in hex and then the small whole numbers, of which the last two
  // are the default frame count 1 and duration 80.
  EXPECT_NE(table.find("0x0A0B0Cu, 0, 0, 1, 0, 0, 1, 80}"), std::string::npos) << table;
  EXPECT_NE(table.find("{2, 7, 7, 900,"), std::string::npos) << table;
  // Each definition is a pointer into the one shared step array, its step count and its flag. The
  // second starts at kSteps + 1 because the first has one step.
  EXPECT_NE(table.find("{kSteps + 0, 1, 1},\n    {kSteps + 1, 1, 0},"), std::string::npos) << table;
  EXPECT_NE(table.find("kSteps[2]"), std::string::npos);
}

TEST(FxSequenceSource, BadLinesAreRefusedWithTheirLineNumber) {
  const std::string header = "sequence 0 flag 0 steps 2\nbillboard 0 2 100\n";  // lines 1 and 2
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"billboard 0 2 100\n", "line 1: a step before the first 'sequence' line"},
      {"sequence 1 flag 0 steps 1\n", "line 1: sequence 1 where 0 comes next"},
      {"sequence 0 flag 2 steps 1\n", "line 1: flag must be 0 or 1"},
      {"sequence 0 flag 0\n", "line 1: a definition starts 'sequence ID flag 0|1 steps COUNT'"},
      {"sequence 0 flag 0 steps 0\n", "line 1: a definition has at least one step"},
      {header + "sparkle 10 2 100\n", "line 3: unknown step kind 'sparkle' (billboard, flat or decal)"},
      {header + "billboard 10 2\n", "line 3: a step needs its kind, time, texture and life"},
      {header + "billboard 10 512 100\n", "line 3: texture 512 is outside 0..511"},
      {header + "billboard 10 -1 100\n", "line 3: texture -1 is outside 0..511"},
      {header + "billboard -5 2 100\n", "line 3: time -5 is before the start"},
      {header + "billboard x 2 100\n", "line 3: 'x' is not a whole number"},
      {header + "billboard 10 2 100 size 1\n", "line 3: 'size' takes 2 values"},
      {header + "billboard 10 2 100 size 1 one\n", "line 3: 'one' is not a number"},
      {header + "billboard 10 2 100 size 1 inf\n", "line 3: 'inf' is not a number"},
      {header + "billboard 10 2 100 glow 1\n", "line 3: unknown attribute 'glow'"},
      {header + "billboard 10 2 100 colour FFF\n", "line 3: colour 'FFF' is not six hex digits RRGGBB"},
      {header + "billboard 10 2 100 spin 1.5\n", "line 3: '1.5' is not a whole number"},
      {header + "billboard 10 2 100 curve 99999999999\n", "line 3: '99999999999' is not a whole number"},
      {header + "\n# fine\nbillboard 0 2 100\nbillboard 0 2 100\n", "line 6: more steps than the 2 declared"},
      {"sequence 0 flag 0 steps 3\nbillboard 50 2 100\nbillboard 49 2 100\n",
       "line 3: time 49 comes before the step above (50): steps go in ascending time"},
      {header + "sequence 1 flag 0 steps 1\n", "line 3: sequence 0 declares 2 steps and has 1"},
      {"sequence 0 flag 0 steps 2\nbillboard 0 2 100\n", "sequence 0 declares 2 steps and has 1"},
      {"# nothing\n\n", "no definitions"},
  };
  for (const Case& c : cases) {
    const auto parsed = Parse(c.text);
    EXPECT_FALSE(parsed.definitions) << c.text;
    // The whole message is compared, so rewording an error in the parser means changing the table
    // above too.
    EXPECT_EQ(parsed.error, c.error) << c.text;
  }
}

}  // namespace
