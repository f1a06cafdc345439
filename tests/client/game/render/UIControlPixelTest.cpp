// The toolkit's controls drawn by the scene's UI pass on OpenGL (llvmpipe): a panel, a
// label, a button in each of its five looks, two gauges cropping one set entry to different
// values, a list with its selected row and the cursor over the item it carries, each read
// back at the centre of a large area. With RYN_SCREENSHOTS set, the frame is saved there as
// "ui-controls.png".
#include "UIPixelFixture.h"
#include "game/ui/controls/SButton.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SListBox.h"
#include "game/ui/controls/SProgressBar.h"
#include "game/ui/controls/SText.h"

namespace {

using namespace ui_pixels;

class UIControlPixelTest : public UIPixelFixture {
protected:
  SControlContainer& UI() { return *scene->GetControlContainer(); }
  template <class Control>
  Control* Add(Control* control) {
    UI().AddControl(control);
    return control;
  }
};

TEST_F(UIControlPixelTest, ControlsDrawTheirLooksWhereTheyStand) {
  if (!created) SKIP_WITHOUT_GL() << "no OpenGL 3.3 device here";
  Add(new SPanel(-1, 10, 10, 60, 40, 0xFF808080, 4));
  Add(new SText(-2, "Hello", 0xFFFFFFFF, 80, 10, 70, 20, 0, 0, 0, 0));

  // One button per look: normal, hovered, pressed, selected, disabled.
  SButton* buttons[5];
  for (int i = 0; i < 5; ++i) buttons[i] = Add(new SButton(32, 10.0f + 30 * i, 70, 24, 24, 0xFFFFFFFF, 0, nullptr));
  const auto inside = [](const SButton* b) { return std::pair<int, int>(static_cast<int>(b->x) + 5, static_cast<int>(b->y) + 5); };
  buttons[1]->OnMouseEvent(512, 0, inside(buttons[1]).first, inside(buttons[1]).second);
  buttons[2]->OnMouseEvent(513, 1, inside(buttons[2]).first, inside(buttons[2]).second);
  buttons[3]->SetSelected(1);
  buttons[3]->Update();
  buttons[4]->enabled = 0;
  buttons[4]->Update();

  // Two gauges on the same entry: a quarter and all of it.
  SProgressBar* gauges[2];
  for (int i = 0; i < 2; ++i) {
    gauges[i] = Add(new SProgressBar(33, 0, 100, 170, 10.0f + 20 * i, 100, 16, 0xFFFFFFFF, 0xFFFFFFFF, 1));
    UseTextureSet(gauges[i], 33, 64, 0);
  }
  gauges[0]->SetValue(25);
  gauges[1]->SetValue(100);

  // A list of three rows with the second selected, on a dark blue ground.
  auto* list = Add(new SListBox(-1, 10, 3, 170, 70, 120, 60, 0xFF000060, 4, 1, 0));
  for (const char* text : {"a", "b", "c"}) list->AddItem(new SListBoxItem(text, 0xFFFFFFFF, 0, 0, 120, 20, 0, 0));
  list->selectedIndex = 1;

  // The cursor at (60, 160) carrying a red item; its own picture is clear on the left.
  auto* item = Add(new SPanel(30, 0, 0, 32, 32, 0xFFFFFFFF, 4));
  item->SetVisible(0);
  SCursor& cursor = *UI().cursor;
  cursor.SetVisible(1);
  cursor.sprite.color = 0xFFFFFFFF;  // untinted, to read its picture's colours
  cursor.SetPos(60, 160);  // as the mouse poll places it, without moving over the buttons
  ASSERT_EQ(cursor.PickUp(item), 1);

  UI().BuildDrawLayers();
  const std::vector<uint32_t> pixels = DrawFrame("ui-controls.png");
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)]; };

  EXPECT_TRUE(Near(at(40, 30), 0xFF808080)) << "panel";
  EXPECT_GT(CountIn(pixels, 80, 10, 150, 30).bright, 20) << "label text";
  const uint32_t looks[5] = {kRed, kGreen, kYellow, kCyan, kBlue};
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Near(at(22 + 30 * i, 82), looks[i])) << "button look " << i;
  EXPECT_TRUE(Near(at(180, 18), kRed)) << "quarter gauge, its red start";
  EXPECT_TRUE(Near(at(245, 18), kBlack)) << "quarter gauge ends before the green";
  EXPECT_TRUE(Near(at(180, 38), kRed)) << "full gauge, red start";
  EXPECT_TRUE(Near(at(245, 38), kGreen)) << "full gauge reaches the green";
  EXPECT_TRUE(Near(at(250, 100), kGreen)) << "selected row";
  EXPECT_TRUE(Near(at(250, 80), 0xFF000060)) << "other rows show the list's ground";
  EXPECT_GT(CountIn(pixels, 170, 70, 190, 90).bright, 3) << "a row's text";
  EXPECT_TRUE(Near(at(52, 152), kRed)) << "carried item";
  EXPECT_TRUE(Near(at(68, 175), kRed)) << "item through the cursor's clear half";
  EXPECT_TRUE(Near(at(84, 175), kBlue)) << "cursor over the item";
}

}  // namespace
