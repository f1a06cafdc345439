// The loading screen on the recording device: frames drawn as progress rises, nesting,
// layout on two window shapes, titles, tips and the failures that leave loading going on.
#include <filesystem>
#include <string>

#include "LoadingFixture.h"

namespace loading_testing {
namespace {

using LoadingScreenTest = LoadingFixture;

// Width of the full bar on the 1920 x 1080 canvas. A partial fill is cut to whole canvas pixels
// before it is scaled to the window: 10 % of 1096 is 109.6 and gives 109, 30 % is 328.8 and gives
// 328.
constexpr float kFullBar = 1096;

TEST_F(LoadingScreenTest, ProgressOnlyEverRaisesTheBarAndTheLastReleaseFillsIt) {
  ASSERT_TRUE(Open());
  const float s = static_cast<float>(device->backBufferDesc.Height) / 1080;
  BeginLoadingScreen(0, 0);
  auto frames = NewFrames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].count(kLoadingBarFill), 0u) << "an empty bar draws no fill";
  EXPECT_STREQ(g_LoadingScreen.fonts[kLoadingPercentFont]->text, "0%");

  struct Step {
    int report;
    bool drawn;
    float fill;  // pixels on the 1920 x 1080 canvas
    const char* percent;
  };
  // The steps run in order on one open screen, each starting from the progress the last one left.
  // 5 after 10 is dropped without a frame, 130 is held to 100, and -4 changes nothing.
  for (const Step step : {Step{10, true, 109, "10%"}, Step{5, false, 0, "10%"}, Step{30, true, 328, "30%"},
                          Step{130, true, kFullBar, "100%"}, Step{-4, false, 0, "100%"}}) {
    SCOPED_TRACE(step.report);
    SetLoadingProgress(step.report);
    frames = NewFrames();
    ASSERT_EQ(frames.size(), step.drawn ? 1u : 0u);
    EXPECT_STREQ(g_LoadingScreen.fonts[kLoadingPercentFont]->text, step.percent);
    if (step.drawn) {
      EXPECT_NEAR(frames[0].at(kLoadingBarFill).width, step.fill * s, 1e-3);
    }
  }

  g_LoadingScreen.progress = 40;  // a last frame shows the full bar whatever came before
  ReleaseLoadingScreen();
  frames = NewFrames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_NEAR(frames[0].at(kLoadingBarFill).width, kFullBar * s, 1e-3);
  EXPECT_EQ(g_LoadingScreen.progress, 100);
  // Closing deletes the fonts and clears their slots, from the title's to those of the two tip
  // lines, so the next opening has to make them again.
  for (int slot = kLoadingTitleFont; slot < kLoadingFirstTipFont + 2; ++slot)
    EXPECT_EQ(g_LoadingScreen.fonts[static_cast<size_t>(slot)], nullptr) << slot;
  SetLoadingProgress(50);
  EXPECT_TRUE(NewFrames().empty()) << "closed: progress draws nothing";
}

// Openings are counted, and only the first one builds and draws the screen. An inner release just
// lowers the count; the release that brings it to 0 draws the full bar and frees the fonts. Each
// caller must therefore release exactly once for each opening.
TEST_F(LoadingScreenTest, NestedOpeningsDrawOnceAndCloseAtTheMatchingLastRelease) {
  ASSERT_TRUE(Open());
  BeginLoadingScreen(2100, 2100);
  BeginLoadingScreen(0, 0);
  EXPECT_EQ(g_LoadingScreen.openCount, 2);
  EXPECT_EQ(NewFrames().size(), 1u);
  EXPECT_EQ(g_LoadingScreen.title, "CARREGANDO VELMORA") << "the inner opening changes nothing";
  SetLoadingProgress(60);
  EXPECT_EQ(NewFrames().size(), 1u);
  ReleaseLoadingScreen();
  EXPECT_TRUE(NewFrames().empty());
  // The fonts must outlive the inner release, since the outer opening may still draw with them.
  EXPECT_NE(g_LoadingScreen.fonts[kLoadingTitleFont], nullptr);
  ReleaseLoadingScreen();
  EXPECT_EQ(NewFrames().size(), 1u);
  EXPECT_EQ(g_LoadingScreen.openCount, 0);
  ReleaseLoadingScreen();
  EXPECT_EQ(g_LoadingScreen.openCount, 0) << "a release while closed does nothing";
  EXPECT_TRUE(NewFrames().empty());
}

// A window size with the layout expected there: s scales the canvas by the window's height and o
// shifts it sideways to centre it. 1280 x 1024 gives s = 0.948 and o = (1280 - 1820.44) / 2 =
// -270.22. The background has its own scale, the larger of width / 1920 and height / 1080, so that
// it leaves no edge bare: at 1920 x 800 it keeps its full size and hangs over by 140 pixels above
// and below.
struct LayoutCase {
  uint32_t width, height;
  Quad background;
  float s, o;
};

// GoogleTest finds this by its name and parameter type and prints the window size with a failing
// case instead of the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.width << " x " << c.height; }

class LoadingLayout : public LoadingFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LoadingLayout, CoversTheWindowAndScalesTheCanvasToItsHeight) {
  const LayoutCase& c = GetParam();
  ASSERT_TRUE(Open(c.width, c.height));
  BeginLoadingScreen(0, 0);
  SetLoadingProgress(50);
  const auto frames = NewFrames();
  ASSERT_EQ(frames.size(), 2u);
  // The opening drew frame 0 with an empty bar, so the fill can be looked up only in the frame of
  // the 50 % report.
  const auto& frame = frames[1];
  const Quad background = frame.at(kLoadingBackground);
  EXPECT_NEAR(background.left, c.background.left, 0.05);
  EXPECT_NEAR(background.top, c.background.top, 0.05);
  EXPECT_NEAR(background.width, c.background.width, 0.05);
  EXPECT_NEAR(background.height, c.background.height, 0.05);
  struct Placed {
    LoadingPicture picture;
    float x, y, width, height;
  };
  // Places on the canvas, with the fill at half of 1096 = 548. Only x takes the side offset: at
  // 1280 x 1024 the bar's frame starts at 370 * 0.948 - 270.22 = 80.6 pixels.
  for (const Placed p : {Placed{kLoadingLogo, 650, 640, 620, 227}, Placed{kLoadingBarFrame, 370, 930, 1180, 64},
                         Placed{kLoadingBarFill, 412, 951, 548, 22}}) {
    SCOPED_TRACE(p.picture);
    const Quad q = frame.at(p.picture);
    EXPECT_NEAR(q.left, p.x * c.s + c.o, 0.01);
    EXPECT_NEAR(q.top, p.y * c.s, 0.01);
    EXPECT_NEAR(q.width, p.width * c.s, 0.01);
    EXPECT_NEAR(q.height, p.height * c.s, 0.01);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, LoadingLayout,
                         ::testing::Values(LayoutCase{1280, 720, {0, 0, 1280, 720}, 2.0f / 3, 0},
                                           LayoutCase{1280, 1024, {-270.22f, 0, 1820.44f, 1024}, 1024.0f / 1080,
                                                      (1280 - 1920 * 1024.0f / 1080) / 2},
                                           LayoutCase{1920, 800, {0, -140, 1920, 1080}, 800.0f / 1080,
                                                      (1920 - 1920 * 800.0f / 1080) / 2}),
                         [](const auto& param) {
                           // Test names may hold only letters, digits and underscores, hence an
                           // "x" between the sizes.
                           return std::to_string(param.param.width) + "x" + std::to_string(param.param.height);
                         });

TEST_F(LoadingScreenTest, TheTitleNamesTheFirstTownHoldingThePosition) {
  struct Case {
    int x, z;
    const char* title;
  };
  // The cases walk along Velmora's edges, which belong to the town: x = 2171 and z = 2163 are
  // still inside, 2172 and 2164 are not. A position in no town gets the bare word without a name.
  for (const Case c : {Case{2100, 2100, "CARREGANDO VELMORA"}, Case{2052, 2052, "CARREGANDO VELMORA"},
                       Case{2171, 2163, "CARREGANDO VELMORA"}, Case{2172, 2100, "CARREGANDO"},
                       Case{2100, 2164, "CARREGANDO"}, Case{2500, 1700, "CARREGANDO QIRATH"},
                       Case{2460, 2000, "CARREGANDO TESSAR"}, Case{3690, 3260, "CARREGANDO SKARNHOLM"},
                       Case{1036, 1700, "CARREGANDO DREVIK"}, Case{64, 64, "CARREGANDO"}})
    EXPECT_EQ(BuildLoadingTitle(c.x, c.z), c.title) << c.x << ", " << c.z;

  ASSERT_TRUE(Open());
  BeginLoadingScreen(2460, 2000);
  EXPECT_STREQ(g_LoadingScreen.fonts[kLoadingTitleFont]->text, "CARREGANDO TESSAR");
  const std::vector<Quad> title = TextQuads(kLoadingTitleFont);
  ASSERT_FALSE(title.empty());
  // Open() makes a window 800 pixels wide by default, so its middle is at 400.
  EXPECT_NEAR(title.front().left + title.front().width / 2, 400, 1.0) << "centred on the window";
}

// In UTF-8 the small letters from à to þ are 0xC3 with a second byte of 0xA0 to 0xBE, and their
// capitals lie 0x20 lower: 0xA0 becomes 0x80. The division sign 0xB7 sits in that range but would
// turn into the multiplication sign 0x97. ß lies below the range, and the capital of ÿ is outside
// this block, so both stay. A lone 0xC3 at the end of the text is kept as it is.
TEST(LoadingTitle, UpperCasesAsciiAndLatinSmallLettersButNotTheDivisionSign) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case c : {Case{"velmora", "VELMORA"}, Case{"\xC3\xA0gua", "\xC3\x80GUA"},  // àgua
                       Case{"\xC3\xBE\xC3\xA7\xC3\xA9", "\xC3\x9E\xC3\x87\xC3\x89"},     // þçé
                       Case{"a\xC3\xB7" "b", "A\xC3\xB7" "B"},                          // ÷ kept
                       Case{"\xC3\xBF\xC3\x9F", "\xC3\xBF\xC3\x9F"},                     // ÿ, ß kept
                       Case{"\xC3", "\xC3"}, Case{"Z9-", "Z9-"}})
    EXPECT_EQ(UpperCaseLoadingText(c.in), c.out) << c.in;
}

TEST_F(LoadingScreenTest, TipsAreReadOnceARunAndWrappedIntoCentredLines) {
  // The comment and the blank line give no tip, and the spaces and the carriage return around the
  // third line are trimmed away, which leaves a single tip whichever one the random choice picks.
  folder.Write("UI/loading/dicas.txt",
               "# comment\n\n   Beba uma pocao antes de enfrentar os chefes das masmorras antigas.  \r\n");
  ASSERT_TRUE(Open());
  BeginLoadingScreen(0, 0);
  ASSERT_EQ(g_LoadingScreen.tips.size(), 1u);
  ASSERT_EQ(g_LoadingScreen.tipLines.size(), 2u);
  EXPECT_EQ(g_LoadingScreen.tipLines[0], "Beba uma pocao antes de enfrentar os");
  EXPECT_EQ(g_LoadingScreen.tipLines[1], "chefes das masmorras antigas.");
  const float step = static_cast<float>(g_TextFontHeight + 2), s = 600.0f / 1080;
  for (int line = 0; line < 2; ++line) {
    const std::vector<Quad> quads = TextQuads(kLoadingFirstTipFont + line);
    ASSERT_FALSE(quads.empty()) << line;
    const float middle = quads.front().top - 1 + static_cast<float>(g_TextFontHeight) / 2;
    // The two lines lie half a step above and half a step below canvas row 1028, which is pixel
    // row 571 in this window; a step is the font's height plus 2 pixels.
    EXPECT_NEAR(middle, (static_cast<float>(line) - 0.5f) * step + 1028 * s, 1.0) << line;
    EXPECT_NEAR(quads.front().left + quads.front().width / 2, 400, 1.0) << line;
  }
  ReleaseLoadingScreen();

  std::filesystem::remove(folder.Path() / "UI/loading/dicas.txt");
  // The file is gone by now, so a second reading would have left the list empty or changed it.
  BeginLoadingScreen(0, 0);
  EXPECT_EQ(g_LoadingScreen.tips.size(), 1u) << "not read again";
  ReleaseLoadingScreen();
}

TEST_F(LoadingScreenTest, AMissingTipsFileGivesNoTipAndIsNotLookedForAgain) {
  std::filesystem::remove(folder.Path() / "UI/loading/dicas.txt");
  ASSERT_TRUE(Open());
  BeginLoadingScreen(0, 0);
  EXPECT_TRUE(g_LoadingScreen.tipLines.empty());
  EXPECT_EQ(NewFrames().size(), 1u);
  ReleaseLoadingScreen();
  // The failed look counts as the one reading of the run: a file that turns up later is ignored
  // until the state is reset.
  folder.Write("UI/loading/dicas.txt", "Uma dica\n");
  BeginLoadingScreen(0, 0);
  EXPECT_TRUE(g_LoadingScreen.tips.empty());
}

TEST_F(LoadingScreenTest, ATipsFileOver64KBIsCutAtTheBlockThatReachesTheLimit) {
  std::string text;
  for (int n = 0; text.size() < 70000; ++n) {
    char line[24];
    std::snprintf(line, sizeof line, "dica %04d\n", n);  // 10 bytes a line
    text += line;
  }
  folder.Write("UI/loading/dicas.txt", text);
  // Each line is exactly 10 bytes because the number has four digits up to the last one, 6999.
  // 65536 bytes hold 6553 whole lines, numbered 0 to 6552, and the first 6 bytes of "dica 6553",
  // which end up as a tip of their own.
  const std::vector<std::string> tips = ReadLoadingTips();
  ASSERT_EQ(tips.size(), 6554u) << "65536 bytes: 6553 whole lines and a piece";
  EXPECT_EQ(tips[6552], "dica 6552");
  EXPECT_EQ(tips.back(), "dica 6") << "the last line cut where the reading stopped";
}

TEST_F(LoadingScreenTest, AMissingPictureFailsTheScreenWhileLoadingGoesOn) {
  std::filesystem::remove(folder.Path() / "UI/loading/barra_cheia.rnt");
  ASSERT_TRUE(Open());
  BeginLoadingScreen(0, 0);
  EXPECT_TRUE(g_LoadingScreen.failed);
  // A failed opening is counted too, so the caller's matching release still brings the count to 0
  // and clears the failure.
  EXPECT_EQ(g_LoadingScreen.openCount, 1);
  SetLoadingProgress(50);
  EXPECT_EQ(g_LoadingScreen.progress, 0) << "failed: progress is not even kept";
  ReleaseLoadingScreen();
  EXPECT_TRUE(NewFrames().empty());
  EXPECT_EQ(system.PresentCount(), presents);
  EXPECT_FALSE(g_LoadingScreen.failed) << "cleared for the next opening";
  EXPECT_EQ(g_LoadingScreen.openCount, 0);
}

TEST_F(LoadingScreenTest, ALostDeviceFailsTheScreenAtTheFirstFrameItCannotDraw) {
  ASSERT_TRUE(Open());
  BeginLoadingScreen(0, 0);
  EXPECT_EQ(NewFrames().size(), 1u);
  device->device->LoseDevice(false);
  SetLoadingProgress(20);
  EXPECT_TRUE(g_LoadingScreen.failed);
  // The progress is stored before the frame is tried, so the report that met the lost device is
  // kept. Later ones stop at the failure flag and leave 20 in place.
  EXPECT_EQ(g_LoadingScreen.progress, 20);
  SetLoadingProgress(70);
  EXPECT_EQ(g_LoadingScreen.progress, 20) << "nothing more is drawn or kept";
  ReleaseLoadingScreen();
  EXPECT_EQ(g_LoadingScreen.progress, 20) << "no last frame after a failure";
  EXPECT_EQ(system.PresentCount(), presents);

  // Opening on the lost device: nothing drawn, the screen failed, loading goes on.
  BeginLoadingScreen(0, 0);
  EXPECT_TRUE(g_LoadingScreen.failed);
  ReleaseLoadingScreen();
  device->resetPending = true;
  EXPECT_FALSE(DrawLoadingScreen()) << "a pending reset draws nothing";
}

TEST_F(LoadingScreenTest, WithoutARenderDeviceTheScreenFails) {
  // Open() is not called here, so no device has been created when the screen opens.
  BeginLoadingScreen(0, 0);
  EXPECT_TRUE(g_LoadingScreen.failed);
  EXPECT_FALSE(DrawLoadingScreen());
  ReleaseLoadingScreen();
  EXPECT_EQ(g_LoadingScreen.openCount, 0);
}

}  // namespace
}  // namespace loading_testing
