// Buttons, check boxes and gauges: looks, the click debounce, polled presses, blinking,
// caption tips, toggling and the fill of the gauge modes.
#include "UIFixture.h"
#include "game/ui/SButton.h"
#include "game/ui/SCheckBox.h"
#include "game/ui/SProgressBar.h"
#include "game/ui/UIContext.h"

namespace {

// Drives buttons, check boxes and gauges through their own handlers and reads back what the
// listener heard, which set entry the sprite shows and where fills and tips land. The constructor
// raises g_LeftPressStarted because a press that finds it 0 is not reported; the destructor lowers
// it again, since it is a global that outlives the fixture. Tests that look at layers, crops or
// tip positions call BuildDrawLayers first, because those results are made during the draw pass.
class Buttons : public UIFixture {
protected:
  Buttons() { g_LeftPressStarted = 1; }
  ~Buttons() override { g_LeftPressStarted = 0; }
  SButton* AddButton(float w = 40, float px = 10, const char* caption = nullptr) {
    auto* button = new SButton(3, px, 10, w, 20, 0xFFFFFFFF, 0, caption);
    button->SetEventListener(&listener);
    ui->AddControl(button);
    return button;
  }
  // One click is a press and a release one pixel inside the top left corner: a button at x 10, y
  // 10 gets both at (11, 11). The calls skip the container, so overlapping controls do not matter
  // here.
  void Click(SButton* b) {
    b->OnMouseEvent(513, 1, static_cast<int>(b->x) + 1, 11);
    b->OnMouseEvent(514, 0, static_cast<int>(b->x) + 1, 11);
  }
  RecordingListener listener;
};

// The limit itself still merges: a gap of 100 ms gives one report and 101 ms gives two.
TEST_F(Buttons, ClicksLessThan100MsApartCountOnce) {
  struct Case {
    uint32_t gap;
    size_t clicks;
  } cases[] = {{50, 1}, {100, 1}, {101, 2}, {150, 2}};
  for (const Case& c : cases) {
    SButton* b = AddButton();
    listener.heard.clear();
    // Puts the first click clear of the 100 ms window, whatever clock reading the debounce starts
    // from.
    Wait(1000);
    Click(b);
    Wait(c.gap);
    Click(b);
    EXPECT_EQ(listener.heard.size(), c.clicks) << c.gap;
    delete b;
  }
}

TEST_F(Buttons, APressByWindowMessagePressesButReportsNothing) {
  SButton* b = AddButton();
  Wait(1000);
  // Undoes the fixture's setting, so the press arrives by message alone: the handler still takes
  // it and changes the look, but the listener stays silent.
  g_LeftPressStarted = 0;
  EXPECT_EQ(b->OnMouseEvent(513, 1, 11, 11), 1);
  EXPECT_EQ(b->pressed, 1);
  EXPECT_EQ(b->sprite.setEntry, 2);
  EXPECT_TRUE(listener.heard.empty());
  EXPECT_EQ(b->OnMouseEvent(514, 0, 11, 11), 1);
  // The pointer is still inside after the release, so the look falls back to the hover entry 1 and
  // not to the idle entry 0.
  EXPECT_EQ(b->sprite.setEntry, 1);
}

// The states rank in a fixed order: disabled (4) beats selected (3), which beats hover with press
// (2), then hover alone (1). A press without hover, the last case, shows the idle entry 0.
TEST_F(Buttons, TheLookFollowsEnabledSelectedHoverAndPress) {
  SButton* b = AddButton();
  struct Case {
    int enabled, selected, hovered, pressed, entry;
  } cases[] = {{0, 1, 1, 1, 4}, {0, 0, 0, 0, 4}, {1, 1, 1, 1, 3},
               {1, 0, 1, 1, 2}, {1, 0, 1, 0, 1}, {1, 0, 0, 1, 0}};
  for (const Case& c : cases) {
    b->enabled = c.enabled, b->selected = c.selected, b->hovered = c.hovered, b->pressed = c.pressed;
    b->Update();
    EXPECT_EQ(b->sprite.setEntry, c.entry);
  }
}

TEST_F(Buttons, ABlinkingButtonCyclesItsLook) {
  SButton* b = AddButton();
  b->blink = 1;
  while (UINow() % 750 != 0) Wait(1);
  // The loop above stops on a multiple of 750 ms, so start numbers a phase that has just begun and
  // each Wait(750) moves exactly one phase on.
  const uint32_t start = UINow() / 750;
  std::vector<int> entries, expected;
  for (uint32_t q = start; q < start + 5; ++q) {
    ui->BuildDrawLayers();
    entries.push_back(b->sprite.setEntry);
    // Odd phases show entry 2, even ones entry 1, except that multiples of 6 show 0. Phases 6 to
    // 10 give 0, 2, 1, 2, 1.
    expected.push_back(q % 2 == 1 ? 2 : (q % 3 != 0 ? 1 : 0));
    Wait(750);
  }
  EXPECT_EQ(entries, expected);
}

TEST_F(Buttons, TheCaptionTipSitsRightOfTheButtonAndStaysOnScreen) {
  SButton* b = AddButton(40, 10, "Sair");
  ASSERT_NE(b->captionTip, nullptr);
  // The tip's x is relative to its button: 30 here becomes 10 + 30 = 40 on screen, and the text
  // starts 8 pixels further in.
  EXPECT_EQ(b->captionTip->x, 30);
  EXPECT_EQ(b->captionTip->visible, 0);
  b->OnMouseEvent(512, 0, 12, 12);
  EXPECT_EQ(b->captionTip->visible, 1);
  ui->BuildDrawLayers();
  EXPECT_EQ(LayerOf(b->captionTip->textLayers[0]), 28);
  EXPECT_EQ(b->captionTip->textLayers[0].x, 10 + 30 + 8);

  SButton* edge = AddButton(40, 790, "Sair");
  edge->OnMouseEvent(512, 0, 792, 12);
  ui->BuildDrawLayers();
  // Unclamped, the tip would start at 790 + 30 = 820, off the 800-pixel screen. It is moved so
  // that it starts at left + 30 and ends at 770, whatever its width.
  const float left = 800 - 2 * 30 - edge->captionTip->width;
  EXPECT_EQ(edge->captionTip->textLayers[0].x, left + 30 + 8);
}

TEST_F(Buttons, ACheckBoxTogglesOnAPressInsideAndReportsEachTime) {
  auto* box = new SCheckBox(3, 0, 0, 16, 16, 0xFF112233);
  box->SetEventListener(&listener);
  ui->AddControl(box);
  EXPECT_EQ(box->OnMouseEvent(513, 1, 40, 40), 0);
  EXPECT_EQ(box->isChecked, 0);
  EXPECT_EQ(box->OnMouseEvent(513, 1, 4, 4), 1);
  EXPECT_EQ(box->isChecked, 1);
  EXPECT_EQ(box->sprite.setEntry, 1);
  EXPECT_EQ(box->sprite.color, 0xFF000000u);
  // No time passes between the two presses, yet both toggle and both are reported: the box has no
  // click debounce like the button's.
  box->OnMouseEvent(513, 1, 4, 4);
  EXPECT_EQ(box->isChecked, 0);
  EXPECT_EQ(box->sprite.color, 0xFF112233u);
  EXPECT_EQ(listener.heard.size(), 2u);
}

TEST_F(Buttons, GaugesClampTheirValuesAndSizeTheirFill) {
  // The value 50 comes with a maximum of 0. It is cut to 0 first and the maximum raised to 1
  // afterwards; the other order would leave a value of 1.
  SProgressBar empty(-2, 50, 0, 0, 0, 100, 10, 0xFFFFFFFF, 0xFFFFFFFF, 1);
  EXPECT_EQ(empty.GetValue(), 0) << "clamped to the old maximum first";
  EXPECT_EQ(empty.GetMax(), 1);
  empty.SetValue(-5);
  EXPECT_EQ(empty.GetValue(), 0);

  SProgressBar horizontal(-2, 25, 100, 0, 0, 200, 10, 0xFFFFFFFF, 0xFFFFFFFF, 1);
  EXPECT_EQ(horizontal.fillWidth, 50);
  // The last argument picks the direction: 1 fills along the width and 4 along the height, each
  // giving 200 * 25 / 100 = 50.
  SProgressBar vertical(-2, 25, 100, 0, 0, 10, 200, 0xFFFFFFFF, 0xFFFFFFFF, 4);
  EXPECT_EQ(vertical.fillHeight, 50);
}

TEST_F(Buttons, TwoGaugesOnOneSetEntryEachCropTheirOwnCopy) {
  SProgressBar* bars[2];
  for (int i = 0; i < 2; ++i) {
    bars[i] = new SProgressBar(3, 0, 100, 0, 20.0f * i, 100, 10, 0xFFFFFFFF, 0xFFFFFFFF, 1);
    UseTextureSet(bars[i], 40, 100, 10);
    ui->AddControl(bars[i]);
  }
  // Both values are set before the single draw pass, so a crop kept in the shared set entry would
  // show the same width for both bars.
  bars[0]->SetValue(1);
  bars[1]->SetValue(100);
  ui->BuildDrawLayers();
  EXPECT_EQ(bars[0]->crop.width, 11) << "10 + 80 * 1 / 100, rounded";
  EXPECT_EQ(bars[1]->crop.width, 90) << "a margin stays at the far end too";
  EXPECT_EQ(bars[0]->fillSprite.width, 11);
  EXPECT_EQ(bars[0]->fillSprite.textureIndex, -40);
  EXPECT_EQ(LayerOf(bars[0]->sprite), -1) << "the frame is hidden";
  // Zero is a case of its own: the margin formula would still give 10 pixels, but the crop must be
  // empty.
  bars[0]->SetValue(0);
  ui->BuildDrawLayers();
  EXPECT_EQ(LayerOf(bars[0]->fillSprite), -1) << "an empty crop draws no fill";
}

}  // namespace
