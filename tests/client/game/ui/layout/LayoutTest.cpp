// Anchoring by thirds, the layout pass after a layout file, the resolution relayout with
// its once-per-pass rescale, and the placement helpers.
#include "../UIFixture.h"
#include "game/core/Log.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/layout/UILayout.h"
#include "game/ui/IntPair.h"
#include "game/ui/controls/SWindowPanel.h"
#include "game/ui/controls/SettingsSlider.h"
#include "game/render/texture/TextureManager.h"

#include <vector>

namespace {

// Checks where controls end up and how large they are after a layout pass, a change of resolution
// or one of the placement helpers. AnchorByThirds is tested as plain arithmetic first, then
// through UILayout, which applies it to the top-level controls. RelayoutForResolution scales the
// whole tree, and its pass bookkeeping keeps a control reached by two ways from being scaled
// twice. The last tests cut a slider's track into nine cells and read back their positions and
// source rectangles. Screen size and UI scale are shared state that a test sets before the call.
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
  // In numbers: the last third keeps 1930 - 1700 - 200 = 30, so x is 2400 - 30 - 200 = 2170. In
  // the middle the centre moves from 965 to 1200, so x is 1200 - 100 = 1100. Past the reference, x
  // moves by the difference in width, 2000 + 470.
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
  // A window 850 wide may start anywhere from 0 to 900 - 850 = 50. So -20 is raised to 0, 100 is
  // lowered to 50 and 10 is left alone.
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
  // The second pass is there to show that the same control is not reported again.
  UILayout(ui);
  // The log is closed before it is read back below.
  LogClose();
  EXPECT_EQ(full->x, 0);
  EXPECT_EQ(full->width, 800);
  EXPECT_EQ(full->height, 600);
  const std::string log = folder.Read("clientlogs.log");
  const std::string line = "UILayout: controle 4242 (800x520)";
  EXPECT_NE(log.find(line), std::string::npos);
  // The first and the last match are the same place, so the line occurs once.
  EXPECT_EQ(log.find(line), log.rfind(line)) << "once";
  EXPECT_EQ(log.find("65566"), std::string::npos);
}

TEST_F(Layout, UILayoutAnchorsTopLevelControlsExceptFixedAndCentredOnes) {
  // At scale 2 the reference is 1930 pixels wide, so the first three rows repeat the numbers of
  // the plain AnchorByThirds test. The last two use 1700 again, which would become 2170 if either
  // flag were ignored.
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
  // The carried item is never added to the ui tree; the relayout can reach it through the cursor
  // only.
  SPanel item(3, 0, 0, 32, 32, 0xFFFFFFFF, 4);
  ui->cursor->PickUp(&item);

  RelayoutForResolution(ui, 800, 600, 0, 0, 1600, 1200, 2);
  // A depth other than 0 would mean that a pass was left open, and later rescales would still
  // count as part of it.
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
  // The row is scaled directly and then met again as a row of the list. It goes from 40 to 80; a
  // second scaling in the pass would give 160. The relayout's own pass has ended, so its scaling
  // does not block this one.
  RescaleControlTree(row, 2);
  RescaleControlTree(list, 2);
  EndRescalePass();
  EXPECT_FLOAT_EQ(row->height, 80);
}

TEST_F(Layout, ATrimmedLabelShowsTheBareWordCentred) {
  SText label(-1, "__Sair  ", 0xFFFFFFFF, 0, 0, 10, 10, 0, 0, 0, 0);
  // Different factors per axis show which one is used: x becomes 10 * 2 = 20 and the height 16 * 3
  // = 48.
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
  // This button starts further left than the other, but at y 60 it is clear of the label's rows 10
  // to 30, so it must not shorten the label.
  auto* below = new SButton(3, 100, 60, 30, 20, 0xFFFFFFFF, 0, nullptr);
  for (SControl* c : {static_cast<SControl*>(label), static_cast<SControl*>(button),
                      static_cast<SControl*>(below)})
    parent->AddChild(c);
  FitLabelWidths(parent);
  EXPECT_EQ(label->alignment, 5);
  // The label starts at 10 and has to end 2 before the button at 150, which leaves 138 of its 200.
  EXPECT_FLOAT_EQ(label->width, 150 - 2 - 10);
}

// A window that counts its refreshes.
class CountedWindow : public SWindowPanel {
public:
  using SWindowPanel::SWindowPanel;
  void Refresh() override { ++refreshes; }
  int refreshes = 0;
};

TEST_F(Layout, ACentredWindowBecomesItsOwnersCurrentShownAndRefreshed) {
  device.width = 1024, device.height = 768;
  SWindowPanel::Owner owner;
  CountedWindow window(3, 5, 5, 200, 100, 0xFFFFFFFF, 4);
  window.owner = &owner;
  // Hidden first, so that visible can be 1 afterwards only if the call shows the window.
  window.SetVisible(0);
  CenterPanelOnScreen(&window);
  EXPECT_EQ(owner.currentWindow, &window);
  EXPECT_EQ(window.visible, 1);
  EXPECT_FLOAT_EQ(window.x, (1024 - 200) / 2.0f);
  EXPECT_FLOAT_EQ(window.y, (768 - 100) / 2.0f);
  EXPECT_EQ(window.refreshes, 1);

  // Without an owner it is still shown and centred; a null window is ignored.
  CountedWindow alone(3, 0, 0, 100, 100, 0xFFFFFFFF, 4);
  CenterPanelOnScreen(&alone);
  EXPECT_FLOAT_EQ(alone.x, 462);
  CenterPanelOnScreen(nullptr);
}

TEST(IntPairs, ClearingSetsBothToZero) {
  IntPair pair{7, -3};
  ClearIntPair(&pair);
  EXPECT_EQ(pair.first, 0);
  EXPECT_EQ(pair.second, 0);
  ClearIntPair(nullptr);
}

// The TextureManager held here lets BuildTrack make texture sets for the cells; a test based on
// Layout alone has none and gets blank cells.
class NineSlice : public Layout {
protected:
  struct Cell {
    float x, y, w, h;
    int sx, sy, sw, sh;
  };
  // The frame's cells in row order, each with the source rectangle of its set.
  std::vector<Cell> Cells(const SControl& slider) {
    std::vector<const SPanel*> panels;
    for (const TreeNode* n = slider.FirstChild; n != nullptr; n = n->NextSibling)
      panels.push_back(static_cast<const SPanel*>(n));
    std::vector<Cell> out;
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {  // children are prepended
      const SPanel* p = *it;
      // A panel refers to a texture set by its negated number, so the sign is turned back for the
      // lookup. A cell without an entry gets -1 in all four source fields and so fails the
      // comparison.
      const UITextureSetEntry* e = textures.SetEntry(-p->sprite.textureIndex, 0);
      out.push_back({p->x, p->y, p->width, p->height, e ? e->x : -1, e ? e->y : -1, e ? e->width : -1,
                     e ? e->height : -1});
    }
    return out;
  }
  TextureManager textures;
};

TEST_F(NineSlice, CornersKeepTheirSizeEdgesAndMiddleStretch) {
  // The scale applies to the destination only. The 90 wide middle becomes 180 pixels, while its
  // source stays 114 - 2 * 5 = 104 wide; the last column is cut at 110 + 114 - 5 = 219 and the
  // last row at 51 + 17 - 5 = 63.
  g_UIScaleX = g_UIScaleY = 2;
  SPanel slider(-2, 0, 0, 100, 20, 0, 4);
  const float source[4] = {110, 51, 114, 17};
  SettingsSlider::BuildTrack(&slider, 309, source, 0, 0, 100, 20, 5);
  const std::vector<Cell> cells = Cells(slider);
  ASSERT_EQ(cells.size(), 9u);
  // Destinations in pixels at scale 2: columns 0/5/95 by 5/90/5, rows 0/5/15 by 5/10/5.
  const Cell expected[9] = {
      {0, 0, 10, 10, 110, 51, 5, 5},      {10, 0, 180, 10, 115, 51, 104, 5},    {190, 0, 10, 10, 219, 51, 5, 5},
      {0, 10, 10, 20, 110, 56, 5, 7},     {10, 10, 180, 20, 115, 56, 104, 7},   {190, 10, 10, 20, 219, 56, 5, 7},
      {0, 30, 10, 10, 110, 63, 5, 5},     {10, 30, 180, 10, 115, 63, 104, 5},   {190, 30, 10, 10, 219, 63, 5, 5}};
  for (int i = 0; i < 9; ++i) {
    const Cell& c = cells[static_cast<size_t>(i)];
    const Cell& e = expected[i];
    EXPECT_EQ(std::vector<float>({c.x, c.y, c.w, c.h}), std::vector<float>({e.x, e.y, e.w, e.h})) << "cell " << i;
    EXPECT_EQ(std::vector<int>({c.sx, c.sy, c.sw, c.sh}), std::vector<int>({e.sx, e.sy, e.sw, e.sh})) << "cell " << i;
  }
  for (const TreeNode* n = slider.FirstChild; n != nullptr; n = n->NextSibling) {
    const auto* p = static_cast<const SPanel*>(n);
    EXPECT_EQ(p->acceptsMouse, 0);
    EXPECT_EQ(p->draggable, 0);
    // The slider was made with colour 0, so the cells get their full white from BuildTrack and not
    // from their parent.
    EXPECT_EQ(p->sprite.color, 0xFFFFFFFFu);
  }
  // The same cut again shares the sets made the first time.
  SPanel twin(-2, 0, 0, 100, 20, 0, 4);
  SettingsSlider::BuildTrack(&twin, 309, source, 0, 0, 100, 20, 5);
  // An equal set number shows that building the same track again does not add new sets.
  EXPECT_EQ(static_cast<const SPanel*>(twin.FirstChild)->sprite.textureIndex,
            static_cast<const SPanel*>(slider.FirstChild)->sprite.textureIndex);
}

TEST_F(NineSlice, TheCornerIsAtMostHalfTheSmallerSide) {
  SPanel slider(-2, 0, 0, 40, 6, 0, 4);
  const float source[4] = {0, 0, 40, 20};
  // The wanted corner of 5 does not fit twice into a height of 6, so it becomes 6 / 2 = 3. The
  // middle row is left with 6 - 2 * 3 = 0 but is still built, so the count stays nine. The source
  // follows the same corner: 20 - 3 = 17.
  SettingsSlider::BuildTrack(&slider, 309, source, 0, 0, 40, 6, 5);
  const std::vector<Cell> cells = Cells(slider);
  ASSERT_EQ(cells.size(), 9u);
  EXPECT_FLOAT_EQ(cells[0].h, 3) << "corner cut to half of 6";
  EXPECT_FLOAT_EQ(cells[3].h, 0) << "no middle row left";
  EXPECT_EQ(cells[8].sy, 17) << "source cut with the same corner";
}

TEST_F(Layout, ANineSliceWithoutATextureManagerDrawsNothing) {
  SPanel slider(-2, 0, 0, 40, 20, 0, 4);
  const float source[4] = {0, 0, 40, 20};
  SettingsSlider::BuildTrack(&slider, 309, source, 0, 0, 40, 20, 5);
  int cells = 0;
  for (const TreeNode* n = slider.FirstChild; n != nullptr; n = n->NextSibling, ++cells) {
    const auto* p = static_cast<const SPanel*>(n);
    // The nine cells exist even so, but with colour 0 and the texture index -2 in place of a set
    // of their own.
    EXPECT_EQ(p->sprite.textureIndex, -2);
    EXPECT_EQ(p->sprite.color, 0u);
  }
  EXPECT_EQ(cells, 9);
}

}  // namespace

