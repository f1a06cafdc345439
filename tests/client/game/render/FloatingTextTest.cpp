// Floating texts over the recording device: glyph rows, drift, the pop-up animation's
// timing, scale curve and sides, fading, anchoring to a world point and what is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TextFixture.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/KNFont3.h"
#include "game/render/texture/TextureManager.h"

namespace render_testing {
namespace {

// The server clock, moved by hand.
class HandClock : public TimerManager {
public:
  uint32_t GetServerTime() override { return now; }
  // Starts well above zero so that a test can step back before a text's start without wrapping the
  // unsigned time.
  uint32_t now = 100'000;
};

constexpr int kGlyphWidth = 10, kWordWidth = 30, kGlyphHeight = 12;

class FloatingTextTest : public TextFixture {
protected:
  // The device and its text support come first, because the glyph texture and sets are placed in
  // the texture manager. The clock has to be installed before any text is made, as texts take
  // their start time from it.
  void SetUp() override {
    TextFixture::SetUp();
    ASSERT_TRUE(CreateWithText());
    g_TimerManager = &clock;
    manager = std::make_unique<ObjectManager>();
    // The counter is global and outlives a test; without the reset, the side of the first animated
    // text would depend on which tests ran before.
    g_FloatingTextSideCounter = 0;
    glyphTexture = g_TextureManager->FindOrAddUITexture("UI\\digits.rnt", 'A');
    for (int set : {137, 138, 139, 140, 143, 144}) InstallGlyphSet(set, 16);
    ASSERT_EQ(device->BeginFrame(true), 1);  // draws are kept inside a scene
  }
  // The manager goes while the clock is still installed, and the global pointer is cleared before
  // the fixture's own clock member dies.
  void TearDown() override {
    manager.reset();
    g_TimerManager = nullptr;
    TextFixture::TearDown();
  }

  // Entries 0..count-1, each 10 wide (the word pictures 11 and 15: 30) and offset by (1, 2).
  void InstallGlyphSet(int set, int count) {
    UITextureSetSlot& slot = g_TextureManager->textureSets[static_cast<size_t>(set)];
    slot.count = count;
    // Replaces the whole entry array, so a set can be installed again with another size in the
    // middle of a test. Rows already laid out keep their entries.
    slot.entries = std::make_unique<UITextureSetEntry[]>(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      const int width = i == 11 || i == 15 ? kWordWidth : kGlyphWidth;
      slot.entries[static_cast<size_t>(i)] = {glyphTexture, i * 10, 0, width, kGlyphHeight, 1, 2};
    }
  }

  // The parameters are ordered by how often tests change them, not as the constructor takes them:
  // there, delay and direction come before duration. Each text is placed at (200, 300), which the
  // position checks build on.
  std::unique_ptr<KNFont3> Make(const char* text, int kind, uint32_t duration = 1000, int16_t direction = 1,
                                int32_t delay = 0, int32_t lowered = 0, uint32_t colour = 0xFFFFFFFF) {
    return std::make_unique<KNFont3>(text, 200, 300, colour, 1.0f, delay, direction, duration, lowered, kind);
  }
  // Steps the text at `elapsed` ms after its start.
  void At(KNFont3& text, uint32_t elapsed) {
    // The start time already contains the delay, so `elapsed` counts from the moment the text
    // appears, not from its creation.
    clock.now = text.startTime + elapsed;
    text.FrameMove(0);
  }

  HandClock clock;
  std::unique_ptr<ObjectManager> manager;
  int glyphTexture = -1;
};

// A character without a picture keeps its place as entry -1 and advances by the gap: in "1a2" the
// "a" sits at 7 and the "2" at 7 + 5 = 12. A leading word takes a single glyph, so "Exp +25" has 5
// glyphs for 7 characters. Rows stop at 11 glyphs.
TEST_F(FloatingTextTest, GlyphRowsFollowTheCharactersAndTheLeadingWord) {
  struct Case {
    const char* text;
    int kind;
    int count;
    std::vector<int> entries, xs;
  };
  // Advances: a glyph 10 x 0.7 = 7 (kind 1: 10 x 0.6 = 6), a gap 5, kind 1's word 30 x 0.6 = 18.
  for (const Case& c : {
           Case{"123", 2, 3, {1, 2, 3}, {0, 7, 14}},
           Case{"-4:+", 3, 4, {12, 4, 13, 10}, {0, 7, 14, 21}},
           Case{"1a2", 2, 3, {1, -1, 2}, {0, 7, 12}},
           Case{"Exp +25", 1, 5, {11, -1, 10, 2, 5}, {0, 18, 23, 29, 35}},
           Case{"Cp -3", 1, 4, {15, -1, 12, 3}, {0, 18, 23, 29}},
           Case{"miss", 2, 1, {11}, {0}},
           Case{"?", 1, 1, {14}, {0}},
           Case{"?", 4, 1, {12}, {0}},
           Case{"?", 7, 1, {11}, {0}},
           Case{"E", 1, -1, {}, {}},
           Case{"C", 1, 0, {}, {}},
           Case{"123456789012345", 2, 11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}, {0, 7, 14, 21, 28, 35, 42, 49, 56, 63, 70}},
       }) {
    const auto text = Make(c.text, c.kind);
    // The count is the text's length less the letters folded into the word, even if the text is
    // shorter than that word: "E" gives 1 - 2 = -1 and "C" gives 1 - 1 = 0. Code that loops over
    // glyphs must therefore cope with a negative count.
    EXPECT_EQ(text->glyphCount, c.count) << c.text;
    for (size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(text->glyphs[i].entry, c.entries[i]) << c.text << " " << i;
      EXPECT_EQ(text->glyphs[i].x, c.xs[i]) << c.text << " " << i;
    }
  }
  // A set that lacks entries leaves gaps where they are missing.
  InstallGlyphSet(138, 5);
  // The row is laid out when the text is made, so the shortened set has to be in place first. It
  // holds entries 0 to 4: "3" is found, and "9" becomes a gap.
  const auto partial = Make("39", 2);
  EXPECT_EQ(partial->glyphs[0].entry, 3);
  EXPECT_EQ(partial->glyphs[1].entry, -1);
  EXPECT_EQ(partial->glyphs[1].x, 7);
  // Kind 0 and unknown kinds lay out nothing.
  EXPECT_EQ(Make("123", 0)->glyphCount, 0);
  EXPECT_EQ(Make("123", 9)->glyphSet, -1);
}

TEST_F(FloatingTextTest, ThePopUpGrowsSettlesRisesAndRemovesItself) {
  g_UIScaleY = 1.5f;  // k = 1
  const auto text = Make("123", 2, 5000);
  EXPECT_TRUE(text->animated);
  EXPECT_FALSE(text->big);
  // An animated kind replaces the duration asked for, here 5000, with its own 950 ms.
  EXPECT_EQ(text->duration, 950u);
  // Speed still comes from the 5000 ms asked for; the drift test shows 2 for 1400 ms and 0 for 600
  // ms.
  EXPECT_EQ(text->speed, 7);  // from the duration given
  EXPECT_EQ(text->baseY, 300 - 120);
  EXPECT_FLOAT_EQ(text->baseScale, 0.7f);

  struct Step {
    uint32_t t;
    float scale;
    int x, y;
  };
  // x = base + trunc(14 e), y = base + trunc(22 - 58 e) with e = 1 - (1 - t / 950)^2.
  auto e = [](float t) { return 1.0f - (1.0f - t / 950.0f) * (1.0f - t / 950.0f); };
  // The scale climbs along a quarter sine to 0.8 at 90 ms, is half-way back at 150 ms and holds
  // 0.6 from 210 ms on. The steps sit on these joints, where a wrong branch would show.
  for (const Step& s : {Step{0, 0.0f, 200, 180 + 22},
                        Step{45, 0.8f * std::sin(0.25f * 3.14159265f), 200 + int(14 * e(45)), 180 + int(22 - 58 * e(45))},
                        Step{90, 0.8f, 200 + int(14 * e(90)), 180 + int(22 - 58 * e(90))},
                        Step{150, 0.7f, 200 + int(14 * e(150)), 180 + int(22 - 58 * e(150))},
                        Step{210, 0.6f, 200 + int(14 * e(210)), 180 + int(22 - 58 * e(210))},
                        Step{900, 0.6f, 200 + int(14 * e(900)), 180 + int(22 - 58 * e(900))}}) {
    At(*text, s.t);
    EXPECT_NEAR(text->currentScale, s.scale, 1e-5f) << s.t;
    EXPECT_EQ(text->x, s.x) << s.t;
    EXPECT_EQ(text->y, s.y) << s.t;
    EXPECT_EQ(text->started, 1);
  }
  EXPECT_FALSE(text->Removed);
  // Fading starts at 62 % of the life.
  At(*text, 589);
  EXPECT_FLOAT_EQ(text->fade, 0.0f);
  At(*text, 760);
  EXPECT_NEAR(text->fade, (0.8f - 0.62f) / 0.38f, 1e-5f);
  // The end is inclusive: the text survives 949 ms and is gone at 950.
  At(*text, 949);
  EXPECT_FALSE(text->Removed);
  At(*text, 950);
  // Removal only marks the text and tells the manager that a purge is due. The object is still
  // owned by the test, so its fields can be read afterwards.
  EXPECT_TRUE(text->Removed);
  EXPECT_TRUE(manager->PendingPurge);
}

TEST_F(FloatingTextTest, BigTextsWobbleAndPeakHigher) {
  g_UIScaleY = 1.5f;
  const auto text = Make("77", 5, 500);
  EXPECT_TRUE(text->big);
  // The 500 ms asked for is lengthened: big kinds run for 1300 ms whatever the caller passes.
  EXPECT_EQ(text->duration, 1300u);
  EXPECT_EQ(text->baseY, 300 - 165);
  At(*text, 90);
  EXPECT_NEAR(text->currentScale, 1.3f, 1e-5f);
  const float t = 90, e = 1.0f - (1.0f - t / 1300) * (1.0f - t / 1300);
  // The sine shake dies away linearly and would reach zero at 180 ms; the sideways drift is 0.4 of
  // the normal one. At 90 ms the shake is about -2.03 and the drift 0.75, so x = 200 +
  // trunc(-1.28) = 199.
  EXPECT_EQ(text->x, 200 + int(std::sin(t / 22) * 5 * (1 - t / 180) + 0.4f * 14 * e));
  EXPECT_EQ(text->y, 135 + int(12 - 78 * e));
  At(*text, 400);
  EXPECT_NEAR(text->currentScale, 0.95f, 1e-5f);
  EXPECT_EQ(Make("8", 8)->baseY, 300 - 90);
  EXPECT_EQ(Make("8", 6)->duration, 1300u);
}

// The side follows the parity of a shared counter that moves on with each animated text: counts 0,
// 1 and 2 give 1, -1 and 1. The order in which the texts are made matters here.
TEST_F(FloatingTextTest, AnimatedTextsSwayToAlternateSides) {
  const auto first = Make("1", 3);
  const auto plain = Make("2", 1);  // not animated: counts nothing
  const auto second = Make("3", 4);
  const auto third = Make("4", 7);
  EXPECT_EQ(first->side, 1);
  EXPECT_EQ(plain->side, 1);
  EXPECT_EQ(second->side, -1);
  EXPECT_EQ(third->side, 1);
  EXPECT_EQ(g_FloatingTextSideCounter, 3);
}

TEST_F(FloatingTextTest, ADelayedTextWaitsAndATextWithoutGlyphsOnlyTimesOut) {
  const auto delayed = Make("12", 2, 1000, 1, 500);
  // The start lies 500 ms after creation. The test steps to 1 ms before it and then exactly onto
  // it, as the start itself counts as started.
  clock.now = delayed->startTime - 500;
  delayed->FrameMove(0);
  clock.now += 499;
  delayed->FrameMove(0);
  EXPECT_EQ(delayed->started, 0);
  system.ClearDraws();
  delayed->Render();
  EXPECT_TRUE(system.Draws().empty());
  clock.now += 1;
  delayed->FrameMove(0);
  EXPECT_EQ(delayed->started, 1);
  EXPECT_FLOAT_EQ(delayed->currentScale, 0.0f);  // its animation starts from then

  // Without glyphs there is nothing to animate, so kind 2 does not impose its 950 ms and the 1400
  // ms asked for stands.
  const auto empty = Make("", 2, 1400);
  EXPECT_FALSE(empty->animated);
  EXPECT_EQ(empty->duration, 1400u);
  At(*empty, 700);
  system.ClearDraws();
  empty->Render();
  EXPECT_TRUE(system.Draws().empty());
  At(*empty, 1400);
  EXPECT_TRUE(empty->Removed);

  // Duration 0: never started, never removed.
  const auto never = Make("5", 1, 0);
  At(*never, 100'000);
  EXPECT_EQ(never->started, 0);
  EXPECT_FALSE(never->Removed);
}

// Smaller y is higher on the screen, so direction 1 moves up. Directions 5 to 8 are the diagonals,
// 9 goes up with half the sideways movement (50 instead of 100), and 0 stays put. A 600 ms text
// has speed 0 and does not move in any direction.
TEST_F(FloatingTextTest, DriftingTextsMoveByDirectionAndSpeed) {
  g_UIScaleY = 1.0f;
  struct Case {
    int16_t direction;
    uint32_t duration;
    int x, y;
  };
  // Half-way through: d = speed x 0.5 x 100 (speed 2 for 1400 ms, 0 for 600 ms).
  for (const Case& c : {Case{1, 1400, 200, 200}, Case{2, 1400, 200, 400}, Case{3, 1400, 100, 300},
                        Case{4, 1400, 300, 300}, Case{5, 1400, 100, 200}, Case{6, 1400, 300, 400},
                        Case{7, 1400, 300, 200}, Case{8, 1400, 100, 400}, Case{9, 1400, 150, 200},
                        Case{0, 1400, 200, 300}, Case{1, 600, 200, 300}}) {
    const auto text = Make("12", 1, c.duration, c.direction);
    At(*text, c.duration / 2);
    EXPECT_EQ(text->x, c.x) << c.direction;
    EXPECT_EQ(text->y, c.y) << c.direction;
    // Kind 1 applies its own factor of 0.6 to the base scale of 0.7, giving 0.42, and keeps it
    // while drifting.
    EXPECT_NEAR(text->currentScale, 0.7f * 0.6f, 1e-5f);
  }
}

TEST_F(FloatingTextTest, GlyphsFadeDuringTheLastFifthButPlainTextDoesNot) {
  const auto glyphs = Make("12", 1, 1000, 0);
  const auto plain = Make("12", 0, 1000, 0, 0, 0, 0xFF00FF00);
  // The last fifth runs from 800 to 1000 ms, so at 900 half of the opacity is left.
  At(*glyphs, 900);
  At(*plain, 900);
  system.ClearDraws();
  glyphs->Render();
  ASSERT_EQ(system.Draws().size(), 2u);
  uint32_t colour = 0;
  // The colour lies 16 bytes into a vertex, behind four floats.
  std::memcpy(&colour, system.Draws()[0].vertices.data() + 16, 4);
  EXPECT_EQ(colour, 0x7FFFFFFFu);  // trunc(0.5 x 255) = 127
  EXPECT_EQ(system.Draws()[0].renderStates[D3DRS_ZENABLE], 0u);
  system.ClearDraws();
  plain->Render();
  ASSERT_EQ(system.Draws().size(), 2u);  // shadow and text
  // The shadow is drawn first, so the text's own colour is in the second draw.
  std::memcpy(&colour, system.Draws()[1].vertices.data() + 16, 4);
  EXPECT_EQ(colour, 0xFF00FF00u);
  EXPECT_EQ(system.Draws()[1].texture0, plain->font.texture);
}

TEST_F(FloatingTextTest, GlyphsAreCentredForAnimatedTextsAndStartAtXForDrifting) {
  g_UIScaleX = g_UIScaleY = 1.0f;
  // Vertices 0 and 1 are the left and right ends of one edge, so their mean is the centre of the
  // glyph.
  auto centreX = [&](const d3d9::RecordedDraw& draw) {
    float left = 0, right = 0;
    std::memcpy(&left, draw.vertices.data(), 4);
    std::memcpy(&right, draw.vertices.data() + draw.stride, 4);
    return (left + right) / 2;
  };
  // Animated "123" at t = 300 (scale 0.6, ratio 0.6 / 0.7): centre of the row = 7.
  const auto animated = Make("123", 2);
  At(*animated, 300);
  system.ClearDraws();
  animated->Render();
  ASSERT_EQ(system.Draws().size(), 3u);
  // The layout used scale 0.7 but the text is now drawn at 0.6, so distances from the row's centre
  // shrink by 6/7: neighbours 7 apart end up 6 apart.
  const float ratio = 0.6f / 0.7f;
  // Glyph "1" moves left by 3 x sy.
  EXPECT_NEAR(centreX(system.Draws()[0]), (0 - 7) * ratio + 1 + animated->x - 3, 1e-3f);
  EXPECT_NEAR(centreX(system.Draws()[1]), 0 * ratio + 1 + animated->x, 1e-3f);
  EXPECT_NEAR(centreX(system.Draws()[2]), 7 * ratio + 1 + animated->x, 1e-3f);

  // A drifting pair (m = 0) is neither pulled together nor spread.
  const auto pair = Make("22", 1, 1000, 0);
  At(*pair, 100);
  system.ClearDraws();
  pair->Render();
  ASSERT_EQ(system.Draws().size(), 2u);
  EXPECT_NEAR(centreX(system.Draws()[0]), 0 + 1 + 200, 1e-3f);
  EXPECT_NEAR(centreX(system.Draws()[1]), 6 + 1 + 200, 1e-3f);

  // Kind 8 takes its tint whatever the colour asked; a big text flashes additively at first.
  const auto tinted = Make("8", 8, 1000, 1, 0, 0, 0xFF00FF00);
  At(*tinted, 10);
  system.ClearDraws();
  tinted->Render();
  // One glyph gives two draws, the glyph itself and then the flash over it.
  ASSERT_EQ(system.Draws().size(), 2u);
  uint32_t colour = 0;
  std::memcpy(&colour, system.Draws()[0].vertices.data() + 16, 4);
  // The alpha byte is masked off, since only the tint is under test.
  EXPECT_EQ(colour & 0x00FFFFFF, 0xAA55FFu);
  EXPECT_EQ(system.Draws()[1].renderStates[D3DRS_DESTBLEND], static_cast<uint32_t>(D3DBLEND_ONE));
}

TEST_F(FloatingTextTest, AnchoredTextsFollowTheirWorldPoint) {
  g_UIScaleY = 1.0f;
  device->SetViewport(0, 0, 800, 600);
  const float centre[3] = {0, 0, 10};
  float x = 0, y = 0;
  ASSERT_TRUE(WorldToScreen(centre, &x, &y));
  EXPECT_FLOAT_EQ(x, 400);
  EXPECT_FLOAT_EQ(y, 300);
  const float behind[3] = {0, 0, -10}, beyond[3] = {0, 0, 10'000};
  EXPECT_FALSE(WorldToScreen(behind, &x, &y));
  EXPECT_FALSE(WorldToScreen(beyond, &x, &y));

  const auto lowered = Make("99", 3, 1000, 1, 0, 1);
  // Anchoring takes the projected point as the new base and drops the lift of the pop-up set at
  // creation. The lowered flag then adds 40 pixels at UI scale 1.
  lowered->SetWorldAnchor(centre);
  EXPECT_TRUE(lowered->anchored);
  EXPECT_EQ(lowered->baseY, 300 + 40);
  EXPECT_EQ(lowered->baseX, 200);
  const auto plain = Make("99", 3);
  plain->SetWorldAnchor(centre);
  EXPECT_EQ(plain->baseY, 300);
  // Kind 1 drifts instead of popping up and ignores the anchor, even though the point is in view.
  const auto drifting = Make("99", 1);
  drifting->SetWorldAnchor(centre);
  EXPECT_FALSE(drifting->anchored);
  const auto unseen = Make("99", 3);
  unseen->SetWorldAnchor(behind);
  EXPECT_FALSE(unseen->anchored);

  // The camera turns: the text moves with the point; once it is out of view, no draw.
  At(*plain, 300);
  system.ClearDraws();
  plain->Render();
  ASSERT_EQ(system.Draws().size(), 2u);
  float before = 0;
  std::memcpy(&before, system.Draws()[0].vertices.data(), 4);
  // Writing the matrix directly moves the camera without touching the text, which shows that the
  // point is projected anew at each draw.
  device->view._41 = 1.0f;  // the world moves one unit right in view space
  system.ClearDraws();
  plain->Render();
  ASSERT_EQ(system.Draws().size(), 2u);
  float after = 0;
  std::memcpy(&after, system.Draws()[0].vertices.data(), 4);
  float shifted = 0, unused = 0;
  ASSERT_TRUE(WorldToScreen(centre, &shifted, &unused));
  // The glyph has to move by exactly as much as the projected point, so its offset from the anchor
  // is constant.
  EXPECT_NEAR(after - before, shifted - 400, 1e-3f);
  // The point's depth becomes 10 - 20 = -10.
  device->view._43 = -20.0f;  // now behind the camera
  system.ClearDraws();
  plain->Render();
  EXPECT_TRUE(system.Draws().empty());
  // Being out of view stops only the drawing; the lifetime goes on and the text still expires.
  At(*plain, 950);
  EXPECT_TRUE(plain->Removed);
}

}  // namespace
}  // namespace render_testing
