// Anchoring by thirds, the layout pass after a layout file, the resolution relayout with
// its once-per-pass rescale, and the placement helpers.
#include "UIFixture.h"
#include "game/core/Log.h"
#include "game/ui/SButton.h"
#include "game/ui/SCursor.h"
#include "game/ui/SListBox.h"
#include "game/ui/UILayout.h"

namespace {

class Layout : public UIFixture {};

TEST(AnchorByThirds, KeepsTheDistanceToTheNearerEdgeOrTheCentre) {
  // A 1930-pixel reference (scale 2) on a 2400-pixel screen without margins.
  struct Case {
    float p, size, result;
  } cases[] = {
      {100, 200, 100},     // first third: same distance to the left edge
      {1700, 200, 2170},   // last third: still 30 pixels from the right edge
      {865, 200, 1100},    // middle: centred as before
      {2000, 100, 2470},   // beyond the reference: as far off screen as before
      {-300, 200, -300},   // before it
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(AnchorByThirds(c.p, c.size, 1930, 0, 2400, 0, 1), c.result) << c.p;
}

TEST(AnchorByThirds, AWindowWiderThanTheUsableWidthIsClampedToTheScreen) {
  // A 900-pixel screen with 50-pixel margins leaves 800 usable pixels.
  struct Case {
    float p, size, result;
  } cases[] = {
      {0, 900, 0},     // as wide as the screen
      {-20, 850, 0},   // would start left of 0
      {100, 850, 50},  // would end past the screen
      {10, 850, 10},   // otherwise where the thirds rule puts it
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(AnchorByThirds(c.p, c.size, 900, 0, 900, 50, 1), c.result) << c.p;
}

TEST_F(Layout, ALayoutStretchesTheFullScreenControlAndReportsOtherHugeOnesOnce) {
  LogOpen();
  auto* full = new SPanel(3, 10, 10, 100, 100, 0xFFFFFFFF, 4);
  full->SetControlID(65566);
  auto* huge = new SPanel(3, 0, 0, 800, 520, 0xFFFFFFFF, 4);
  huge->SetControlID(4242);
  ui->AddControl(full);
  ui->AddControl(huge);
  UILayout(ui);
  UILayout(ui);
  LogClose();
  EXPECT_EQ(full->x, 0);
  EXPECT_EQ(full->width, 800);
  EXPECT_EQ(full->height, 600);
  const std::string log = folder.Read("clientlogs.log");
  const std::string line = "UILayout: controle 4242 (800x520)";
  EXPECT_NE(log.find(line), std::string::npos);
  EXPECT_EQ(log.find(line), log.rfind(line)) << "once";
  EXPECT_EQ(log.find("65566"), std::string::npos);
}

TEST_F(Layout, UILayoutAnchorsTopLevelControlsExceptFixedAndCentredOnes) {
  device.width = 2400, device.height = 1200;
  g_UIScale = 2;
  struct Case {
    float x;
    int fixed, centred;
    float expected;
  } cases[] = {{100, 0, 0, 100}, {1700, 0, 0, 2170}, {865, 0, 0, 1100}, {1700, 1, 0, 1700},
               {1700, 0, 1, 1700}};
  for (const Case& c : cases) {
    auto* window = new SPanel(3, c.x, 0, 200, 100, 0xFFFFFFFF, 4);
    window->fixedPlacement = c.fixed, window->centred = c.centred;
    ui->AddControl(window);
    UILayout(ui);
    EXPECT_FLOAT_EQ(window->x, c.expected) << c.x;
    delete window;
  }
}

TEST_F(Layout, ARelayoutScalesEveryControlOncePerPass) {
  auto* window = new SPanel(3, 100, 100, 200, 100, 0xFFFFFFFF, 4);
  auto* list = new SListBox(-2, 10, 2, 10, 10, 100, 40, 0, 4, 1, 0);
  window->AddChild(list);
  auto* row = new SListBoxItem("r", 0xFFFFFFFF, 0, 0, 100, 20, 0, 0);
  list->AddItem(row);
  row->AddChild(new SControl(0, 0, 10, 10));  // a row reachable as a list row only
  ui->AddControl(window);
  auto* screen = new SPanel(3, 0, 0, 800, 600, 0xFFFFFFFF, 4);
  ui->AddControl(screen);
  SPanel item(3, 0, 0, 32, 32, 0xFFFFFFFF, 4);
  ui->cursor->PickUp(&item);

  RelayoutForResolution(ui, 800, 600, 0, 0, 1600, 1200, 2);
  EXPECT_EQ(g_UIRescaleDepth, 0);
  EXPECT_FLOAT_EQ(window->width, 400);
  EXPECT_FLOAT_EQ(list->x, 20);
  EXPECT_FLOAT_EQ(list->listWidth, 200);
  EXPECT_FLOAT_EQ(row->height, 40);
  EXPECT_FLOAT_EQ(static_cast<SControl*>(row->FirstChild)->width, 20);
  EXPECT_FLOAT_EQ(screen->width, 1600) << "a full-screen control takes the new size";
  EXPECT_FLOAT_EQ(item.width, 64) << "the carried item goes with the cursor";

  // The same row reached again inside one pass is left alone.
  BeginRescalePass();
  RescaleControlTree(row, 2);
  RescaleControlTree(list, 2);
  EndRescalePass();
  EXPECT_FLOAT_EQ(row->height, 80);
}

TEST_F(Layout, ATrimmedLabelShowsTheBareWordCentred) {
  SText label(-1, "__Sair  ", 0xFFFFFFFF, 0, 0, 10, 10, 0, 0, 0, 0);
  g_UIScaleX = 2, g_UIScaleY = 3;
  const float rect[4] = {10, 20, 100, 16};
  PlaceTrimmedLabel(&label, rect);
  EXPECT_STREQ(label.GetText(), "Sair");
  EXPECT_EQ(label.alignment, 1);
  EXPECT_FLOAT_EQ(label.x, 20);
  EXPECT_FLOAT_EQ(label.height, 48);
}

TEST_F(Layout, RightAlignedLabelsStopBeforeTheButtonsBesideThem) {
  auto* parent = new SPanel(3, 0, 0, 400, 100, 0xFFFFFFFF, 4);
  ui->AddControl(parent);
  auto* label = new SText(-1, "99", 0xFFFFFFFF, 10, 10, 200, 20, 0, 0, 0, 2);
  auto* button = new SButton(3, 150, 15, 30, 20, 0xFFFFFFFF, 0, nullptr);
  auto* below = new SButton(3, 100, 60, 30, 20, 0xFFFFFFFF, 0, nullptr);
  for (SControl* c : {static_cast<SControl*>(label), static_cast<SControl*>(button),
                      static_cast<SControl*>(below)})
    parent->AddChild(c);
  FitLabelWidths(parent);
  EXPECT_EQ(label->alignment, 5);
  EXPECT_FLOAT_EQ(label->width, 150 - 2 - 10);
}

}  // namespace
