// Buttons, check boxes and gauges: looks, the click debounce, polled presses, blinking,
// caption tips, toggling and the fill of the gauge modes.
#include "../UIFixture.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SCheckBox.h"
#include "game/ui/controls/SPanel.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/UIContext.h"
#include "game/ui/layout/UILayout.h"
#include "game/ui/layout/UITextureSets.h"
#include "game/core/Log.h"
#include "game/render/texture/TextureManager.h"

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// Sends window messages straight to controls and reads back their sprites, flags and the
// listener's record. The press flag is a global that outlives the test, so the destructor puts it
// back to 0.
class Buttons : public UIFixture {
protected:
  // With this flag at 1 a press counts as a click and is reported; at 0 the button only takes its
  // pressed look, as the window message test below checks.
  Buttons() { g_LeftPressStarted = 1; }
  ~Buttons() override { g_LeftPressStarted = 0; }
  SButton* AddButton(float w = 40, float px = 10, const char* caption = nullptr) {
    auto* button = new SButton(3, px, 10, w, 20, 0xFFFFFFFF, 0, caption);
    button->SetEventListener(&listener);
    ui->AddControl(button);
    return button;
  }
  // Sends a left button down (513) and up (514) to the button itself, past the container. The
  // point is one pixel inside the left edge and, at y 11, one pixel below the top of a button
  // placed at y 10.
  void Click(SButton* b) {
    b->OnMouseEvent(513, 1, static_cast<int>(b->x) + 1, 11);
    b->OnMouseEvent(514, 0, static_cast<int>(b->x) + 1, 11);
  }
  RecordingListener listener;
};

TEST_F(Buttons, ClicksLessThan100MsApartCountOnce) {
  // The limit itself still belongs to the first click: a gap of 100 ms gives one report, 101 ms
  // gives two.
  struct Case {
    uint32_t gap;
    size_t clicks;
  } cases[] = {{50, 1}, {100, 1}, {101, 2}, {150, 2}};
  for (const Case& c : cases) {
    SButton* b = AddButton();
    listener.heard.clear();
    // A long pause keeps the first click of this case clear of the clicks of the case before, so
    // only the gap under test decides the count.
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
  // Undoes the fixture's setting for this test: the press is still taken and shown (entry 2), but
  // the listener must hear nothing. After the release the pointer is still over the button, hence
  // the hover look, entry 1.
  g_LeftPressStarted = 0;
  EXPECT_EQ(b->OnMouseEvent(513, 1, 11, 11), 1);
  EXPECT_EQ(b->pressed, 1);
  EXPECT_EQ(b->sprite.setEntry, 2);
  EXPECT_TRUE(listener.heard.empty());
  EXPECT_EQ(b->OnMouseEvent(514, 0, 11, 11), 1);
  EXPECT_EQ(b->sprite.setEntry, 1);
}

TEST_F(Buttons, TheLookFollowsEnabledSelectedHoverAndPress) {
  SButton* b = AddButton();
  // The rows are in order of precedence: disabled (4) beats everything, then selected (3), then
  // pressed (2), then hovered (1). A press shows only while the pointer is over the button, so the
  // last row, pressed without hover, gives the plain entry 0.
  struct Case {
    int enabled, selected, hovered, pressed, entry;
  } cases[] = {{0, 1, 1, 1, 4}, {0, 0, 0, 0, 4}, {1, 1, 1, 1, 3},
               {1, 0, 1, 1, 2}, {1, 0, 1, 0, 1}, {1, 0, 0, 1, 0}};
  for (const Case& c : cases) {
    b->enabled = c.enabled, b->selected = c.selected, b->hovered = c.hovered, b->pressed = c.pressed;
    // The flags are written directly, so the look stays as it was until Update works it out again.
    b->Update();
    EXPECT_EQ(b->sprite.setEntry, c.entry);
  }
}

// A click that takes its button out of the pointer's reach (its panel hidden, a modal box
// shown over it) ends the press and the hover at once: no release or move comes to it, and
// the panel shown again would show the pressed look (the plate without its rim).
TEST_F(Buttons, AClickThatTakesTheButtonOutOfReachLetsGoOfThePointer) {
  auto* panel = new SPanel(-2, 0, 0, 200, 100, 0, 4);
  ui->AddControl(panel);
  auto* button = new SButton(3, 10, 10, 40, 20, 0xFFFFFFFF, 0, nullptr);
  panel->AddChild(button);
  // The box lies away from the click at (21, 21), so it can only cut the button off by being
  // modal, not by covering it.
  auto* box = new SPanel(-2, 300, 300, 50, 50, 0, 4);
  box->modal = 1;
  ui->AddControl(box);
  ui->modalSlots[1] = box;
  // Runs the case's action from inside the button's own report, so the panel or the box changes
  // while the press is still being handled.
  struct ActingListener : IEventListener {
    std::function<void()> act;
    int OnControlEvent(uint32_t, int) override {
      act();
      return 1;
    }
  } acting;
  button->SetEventListener(&acting);
  const struct {
    const char* what;
    std::function<void()> act;
    bool letsGo;
  } cases[] = {{"its panel hidden", [&] { panel->SetVisible(0); }, true},
               {"a modal box shown", [&] { box->SetVisible(1); }, true},
               {"nothing", [] {}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    panel->SetVisible(1);
    box->SetVisible(0);
    Wait(1000);
    acting.act = c.act;
    // The press goes through the container, unlike in the tests above, so the usual routing picks
    // the button. By the time the call returns the action has run, and the flags and the look must
    // already agree with it.
    ui->OnMouseEvent(513, 1, 21, 21);
    EXPECT_EQ(button->pressed, c.letsGo ? 0 : 1);
    EXPECT_EQ(button->hovered, c.letsGo ? 0 : 1);
    EXPECT_EQ(button->sprite.setEntry, c.letsGo ? 0 : 2);
    // In the case where nothing happens the press is still held here; the release keeps it from
    // reaching beyond its own round.
    ui->OnMouseEvent(514, 0, 21, 21);
  }
}

TEST_F(Buttons, ABlinkingButtonCyclesItsLook) {
  SButton* b = AddButton();
  b->blink = 1;
  while (UINow() % 750 != 0) Wait(1);
  const uint32_t start = UINow() / 750;
  std::vector<int> entries, expected;
  for (uint32_t q = start; q < start + 5; ++q) {
    ui->BuildDrawLayers();
    entries.push_back(b->sprite.setEntry);
    // The look depends on the number of the 750 ms step: odd steps show 2, even ones 1, and
    // multiples of six 0. Steps 6 to 10, for example, give 0, 2, 1, 2, 1.
    expected.push_back(q % 2 == 1 ? 2 : (q % 3 != 0 ? 1 : 0));
    Wait(750);
  }
  EXPECT_EQ(entries, expected);
}

TEST_F(Buttons, TheCaptionTipSitsRightOfTheButtonAndStaysOnScreen) {
  SButton* b = AddButton(40, 10, "Sair");
  ASSERT_NE(b->captionTip, nullptr);
  // The tip's x is relative to its button. On screen the text therefore starts at the button's 10,
  // plus 30, plus an inset of 8, which is 48.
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
  // Unshifted, this text would start at 790 + 30 + 8 = 828, off the 800-pixel screen. The tip is
  // moved left instead, so that its right edge ends 30 pixels short of the screen's.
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
  // No release and no wait come between the two presses: the box toggles on the press itself, and
  // the 100 ms limit of the buttons does not hold it back.
  box->OnMouseEvent(513, 1, 4, 4);
  EXPECT_EQ(box->isChecked, 0);
  EXPECT_EQ(box->sprite.color, 0xFF112233u);
  EXPECT_EQ(listener.heard.size(), 2u);
}

TEST_F(Buttons, GaugesClampTheirValuesAndSizeTheirFill) {
  // The order shows in the result: the value 50 is first cut to the given maximum 0, and only then
  // is the maximum raised to 1. The other way round the value would end up as 1.
  SProgressBar empty(-2, 50, 0, 0, 0, 100, 10, 0xFFFFFFFF, 0xFFFFFFFF, 1);
  EXPECT_EQ(empty.GetValue(), 0) << "clamped to the old maximum first";
  EXPECT_EQ(empty.GetMax(), 1);
  empty.SetValue(-5);
  EXPECT_EQ(empty.GetValue(), 0);

  // Value and maximum come right after the texture, so both gauges are a quarter full: 25 / 100 of
  // a length of 200 is 50, taken along the width in mode 1 and along the height in mode 4.
  SProgressBar horizontal(-2, 25, 100, 0, 0, 200, 10, 0xFFFFFFFF, 0xFFFFFFFF, 1);
  EXPECT_EQ(horizontal.fillWidth, 50);
  SProgressBar vertical(-2, 25, 100, 0, 0, 10, 200, 0xFFFFFFFF, 0xFFFFFFFF, 4);
  EXPECT_EQ(vertical.fillHeight, 50);
}

// Adds a texture manager whose set 40 is filled in by hand with one entry, a 120 x 10 rectangle at
// (4, 8) of texture 7, so the crops can be checked without a texture file.
class Gauges : public Buttons {
protected:
  Gauges() {
    auto& slot = textures.textureSets[40];
    slot.entries = std::make_unique<UITextureSetEntry[]>(1);
    slot.entries[0] = {7, 4, 8, 120, 10, 0, 0};
    slot.count = 1;
  }
  // The fill's texture index can be negative; its absolute value is the number of the set.
  const UITextureSetEntry& Shown(const SProgressBar& bar) {
    return *textures.SetEntry(std::abs(bar.fillSprite.textureIndex), bar.fillSprite.setEntry);
  }
  TextureManager textures;
};

TEST_F(Gauges, TwoGaugesOnOneSetEntryEachDrawTheirOwnCrop) {
  SProgressBar* bars[2];
  for (int i = 0; i < 2; ++i) {
    bars[i] = new SProgressBar(3, 0, 100, 0, 20.0f * i, 100, 10, 0xFFFFFFFF, 0xFFFFFFFF, 1);
    // Gives the shared entry of set 40 the width 100 in place of 120. From then on a gauge may
    // only crop an entry of its own, or the two bars would overwrite each other's fill.
    UseTextureSet(bars[i], 40, 100, 10);
    ui->AddControl(bars[i]);
  }
  bars[0]->SetValue(1);
  bars[1]->SetValue(100);
  ui->BuildDrawLayers();
  EXPECT_EQ(Shown(*bars[0]).width, 11) << "10 + 80 * 1 / 100, rounded";
  EXPECT_EQ(Shown(*bars[1]).width, 90) << "a margin stays at the far end too";
  EXPECT_EQ(Shown(*bars[0]).x, 4);
  EXPECT_EQ(textures.SetEntry(40, 0)->width, 100) << "the shared entry keeps the set width";
  EXPECT_EQ(bars[0]->fillSprite.width, 11);
  EXPECT_EQ(LayerOf(bars[0]->sprite), -1) << "the frame is hidden";
  // Zero is a case apart: the formula alone would still leave the 10-pixel margin standing.
  bars[0]->SetValue(0);
  ui->BuildDrawLayers();
  EXPECT_EQ(LayerOf(bars[0]->fillSprite), -1) << "an empty crop draws no fill";
}

TEST_F(Gauges, AGaugeKeepsOneSetWhateverItShowsAndFreesItWithItself) {
  const auto used = [this] {
    int n = 0;
    for (const UITextureSetSlot& slot : textures.textureSets) n += slot.entries != nullptr;
    return n;
  };
  // Set 40 from the fixture is already in use, so the counts are compared with this number and not
  // with zero.
  const int before = used();
  auto* bar = new SProgressBar(3, 0, 1000, 0, 0, 100, 10, 0xFFFFFFFF, 0xFFFFFFFF, 1);
  UseTextureSet(bar, 40, 100, 10);
  ui->AddControl(bar);
  // Draws 700 different crops. A gauge that took a new set for each of them would show up in the
  // count, which may grow by one only.
  for (int v = 1; v <= 700; ++v) {
    bar->SetValue(v);
    ui->BuildDrawLayers();
  }
  EXPECT_EQ(used(), before + 1);
  EXPECT_EQ(Shown(*bar).width, 66) << "10 + 80 * 700 / 1000, rounded";
  // Another control asking for the same rectangle gets a set of its own, which the gauge
  // never rewrites.
  const UITextureSetEntry same = Shown(*bar);
  const int other = FindOrCreateUITextureSet(same.textureIndex, same.x, same.y, same.width, same.height);
  EXPECT_NE(other, std::abs(bar->fillSprite.textureIndex));
  delete bar;
  EXPECT_EQ(used(), before + 1) << "only the other control's set is left";
}

TEST_F(Gauges, AVerticalGaugeShowsTheBottomOfItsEntry) {
  auto* bar = new SProgressBar(40, 25, 100, 0, 0, 10, 80, 0xFFFFFFFF, 0xFFFFFFFF, 0);
  ui->AddControl(bar);
  EXPECT_EQ(bar->entryW, 120);
  ui->BuildDrawLayers();
  // A quarter of the bar's 80 pixels is 20. The 60 above them are skipped both in the texture,
  // from the entry's y of 8, and on screen, so the fill stands on the bottom of the bar.
  EXPECT_EQ(Shown(*bar).height, 20);
  EXPECT_EQ(Shown(*bar).y, 8 + 60);
  EXPECT_EQ(bar->fillSprite.y, 60);
  EXPECT_EQ(textures.SetEntry(40, 0)->height, 10);
}

// A resolution change rescales the control tree: every kind of gauge, full or partly
// filled, then draws its fill as a gauge made at the new size does.
TEST_F(Gauges, ARescaledGaugeDrawsItsFillAsOneMadeAtItsNewSize) {
  // Mode 3 is only this test's name for a mode 1 gauge that gets its set through UseTextureSet;
  // the constructor never sees a 3.
  const auto make = [this](int32_t mode, int32_t value, float w, float h) {
    auto* bar = new SProgressBar(40, value, 100, 0, 0, w, h, 0xFFFFFFFF, 0xFFFFFFFF, mode == 3 ? 1 : mode);
    if (mode == 3) UseTextureSet(bar, 40, 100, 10);
    ui->AddControl(bar);
    return bar;
  };
  for (int32_t mode : {0, 1, 2, 3})
    for (int32_t value : {100, 25})
      for (float factor : {800.0f / 1024, 1.28f}) {
        // The factors turn 120 x 40 into 93.75 x 31.25 and 153.6 x 51.2, so a difference in
        // rounding between the two ways would show.
        SProgressBar* rescaled = make(mode, value, 120, 40);
        RescaleControl(rescaled, factor);
        SProgressBar* made = make(mode, value, 120 * factor, 40 * factor);
        ui->BuildDrawLayers();
        SCOPED_TRACE(::testing::Message() << "mode " << mode << ", value " << value << ", x" << factor);
        const UISpriteRecord &got = rescaled->fillSprite, &want = made->fillSprite;
        EXPECT_FLOAT_EQ(got.width, want.width);
        EXPECT_FLOAT_EQ(got.height, want.height);
        EXPECT_FLOAT_EQ(got.y, want.y);
        EXPECT_EQ(Shown(*rescaled).width, Shown(*made).width);
        EXPECT_EQ(Shown(*rescaled).height, Shown(*made).height);
        delete rescaled;
        delete made;
      }
}

TEST_F(Buttons, AtlasIconsNeedTheAtlasAndOnlyLogWithoutIt) {
  SButton* small = AddButton(32);
  SButton* large = AddButton(40);
  // This manager finds no atlas file in the test folder, so the icon is refused and the log names
  // the file.
  auto missing = std::make_unique<TextureManager>();
  LogOpen();
  EXPECT_FALSE(SetAtlasIcon(small, 7));
  LogClose();
  EXPECT_NE(folder.Read("clientlogs.log").find("zef_icons.rnt"), std::string::npos);
  missing.reset();

  // A fresh texture manager looks for the file again.
  TextureManager fresh;
  folder.Write("UI/zef_icons.rnt", "atlas");
  // Icon 20 and a null button are refused even though the atlas is there now.
  EXPECT_FALSE(SetAtlasIcon(small, 20));
  EXPECT_FALSE(SetAtlasIcon(nullptr, 1));
  ASSERT_TRUE(SetAtlasIcon(small, 7));
  ASSERT_TRUE(SetAtlasIcon(large, 7));
  const UITextureSetEntry* s = fresh.SetEntry(small->sprite.textureIndex, 0);
  const UITextureSetEntry* l = fresh.SetEntry(large->sprite.textureIndex, 0);
  ASSERT_NE(s, nullptr);
  ASSERT_NE(l, nullptr);
  // The button's size picks the drawing: for the same icon 7 the 32-pixel button gets a 32-pixel
  // cell and the 40-pixel one a 64-pixel cell elsewhere in the atlas.
  EXPECT_EQ(std::vector<int>({s->x, s->y, s->width}), std::vector<int>({384, 32, 32}));
  EXPECT_EQ(std::vector<int>({l->x, l->y, l->width}), std::vector<int>({128, 64, 64}));
  EXPECT_EQ(fresh.SetEntry(small->sprite.textureIndex, 2)->x, 384 + 2) << "pressed inset";
  EXPECT_EQ(small->normalColor, 0xFFFFFFFFu);
}

}  // namespace
