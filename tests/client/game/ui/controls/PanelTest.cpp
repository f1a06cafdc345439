// Panels, model views, the reel panel and the cursor: drags, culling, hover and carrying.
#include "../UIFixture.h"
#include "game/ui/controls/SCursor.h"
#include "game/ui/controls/SPanel.h"

namespace {

// Drives panels and their relatives with mouse messages, then checks their position, the
// container's capture and the layer their sprite landed in.
class Panels : public UIFixture {
protected:
  SPanel* AddPanel(float px, float py, float w, float h, uint32_t color = 0xFFFFFFFF,
                   int32_t texture = 3) {
    auto* panel = new SPanel(texture, px, py, w, h, color, 4);
    ui->AddControl(panel);
    return panel;
  }
};

TEST_F(Panels, ATitleBandDragStaysInsideTheClientArea) {
  SPanel* panel = AddPanel(100, 100, 200, 150);
  panel->draggable = 1;
  EXPECT_EQ(panel->OnMouseEvent(513, 1, 110, 110), 1);
  EXPECT_EQ(ui->captured, panel);
  // The panel was grabbed 10 pixels from its left edge, so this move asks for x = -10 and gets 0;
  // the next asks for 1990 and gets 600.
  panel->OnMouseEvent(512, 1, 0, 110);
  EXPECT_EQ(panel->x, 0) << "not left of the client area";
  panel->OnMouseEvent(512, 1, 2000, 110);
  EXPECT_EQ(panel->x, 800 - 200);
  panel->OnMouseEvent(514, 0, 2000, 110);
  EXPECT_EQ(ui->captured, nullptr);
  EXPECT_EQ(panel->dragging, 0);

  // Below the 24-pixel band a press starts nothing; nor does one while another is held.
  EXPECT_EQ(panel->OnMouseEvent(513, 1, 650, 130), 1);
  EXPECT_EQ(panel->dragging, 0);
  SPanel* other = AddPanel(0, 0, 10, 10);
  ui->captured = other;
  // This press is inside the band and would start a drag, but the capture belongs to the other
  // panel and must not be taken over.
  panel->OnMouseEvent(513, 1, 650, 110);
  EXPECT_EQ(panel->dragging, 0);
  EXPECT_EQ(ui->captured, other);
}

TEST_F(Panels, HidingOrDeletingADraggedPanelLetsGo) {
  SPanel* panel = AddPanel(0, 0, 100, 100);
  panel->draggable = 1;
  panel->OnMouseEvent(513, 1, 10, 10);
  panel->SetVisible(0);
  EXPECT_EQ(ui->captured, nullptr);
  EXPECT_EQ(panel->dragging, 0);
  panel->SetVisible(1);
  panel->OnMouseEvent(513, 1, 10, 10);
  // Deleted in the middle of a drag, the panel has to give up the capture, or the container would
  // keep a pointer to freed memory.
  delete panel;
  EXPECT_EQ(ui->captured, nullptr);
}

TEST_F(Panels, OnlyPanelsOnScreenAndNotFullyTransparentPlainOnesAreAppended) {
  // Texture -1 is a plain coloured panel, left out only at alpha 0; a textured one is appended
  // whatever its alpha. The screen edges count as inside: x = 800 is still appended, 801 is not.
  struct Case {
    int32_t texture;
    uint32_t color;
    float x, y;
    bool appended;
  } cases[] = {
      {-1, 0x00FFFFFF, 10, 10, false}, {-1, 0x01FFFFFF, 10, 10, true},
      {3, 0x00FFFFFF, 10, 10, true},   {3, 0xFFFFFFFF, -50, 10, true},   // right edge 0
      {3, 0xFFFFFFFF, -51, 10, false}, {3, 0xFFFFFFFF, 10, -51, false},
      {3, 0xFFFFFFFF, 800, 10, true},  {3, 0xFFFFFFFF, 801, 10, false},
      {3, 0xFFFFFFFF, 10, 601, false},
  };
  for (const Case& c : cases) {
    SPanel* panel = AddPanel(c.x, c.y, 50, 50, c.color, c.texture);
    ui->BuildDrawLayers();
    EXPECT_EQ(LayerOf(panel->sprite) >= 0, c.appended) << c.texture << " " << c.x << "," << c.y;
    delete panel;
  }
}

TEST_F(Panels, ADoubleClickCountsOnlyForAModalPanel) {
  SPanel* panel = AddPanel(0, 0, 100, 100);
  EXPECT_EQ(panel->OnMouseEvent(515, 0, 10, 10), 0);
  panel->modal = 1;
  EXPECT_EQ(panel->OnMouseEvent(515, 0, 10, 10), 1);
  // This switch wins over modal: even a plain move inside the panel is no longer taken.
  panel->acceptsMouse = 0;
  EXPECT_EQ(panel->OnMouseEvent(512, 0, 10, 10), 0);
}

TEST_F(Panels, AHoverTipShowsWhileThePointerRestsOverThePanel) {
  SPanel* panel = AddPanel(0, 0, 100, 100);
  SPanel* tip = AddPanel(0, 0, 10, 10);
  tip->SetVisible(0);
  panel->hoverTip = tip;
  EXPECT_EQ(panel->OnMouseEvent(512, 1, 10, 10), 1) << "held button: no tip";
  EXPECT_EQ(tip->visible, 0);
  EXPECT_EQ(panel->OnMouseEvent(512, 0, 10, 10), 1);
  EXPECT_EQ(tip->visible, 1);
  EXPECT_EQ(panel->OnMouseEvent(512, 0, 200, 10), 0);
  EXPECT_EQ(tip->visible, 0);
}

TEST_F(Panels, APressedModelKeepsSpinningUntilTheNextButtonMessageOutside) {
  auto* model = new S3DObj(0, 0, 50, 50, 9);
  ui->AddControl(model);
  Wait(750);
  model->OnMouseEvent(513, 1, 10, 10);
  // A move outside, even with the button up, does not end the hover; the release at the same place
  // does, and the next frame sets the rotation back to 0.
  model->OnMouseEvent(512, 0, 400, 400);
  ui->BuildDrawLayers();
  EXPECT_EQ(model->hovered, 1);
  EXPECT_NE(model->sprite.rotation, 0.0f);
  model->OnMouseEvent(514, 0, 400, 400);
  ui->BuildDrawLayers();
  EXPECT_EQ(model->sprite.rotation, 0.0f);
}

TEST_F(Panels, AReelPanelStaysShownAndTakesTheMouseWithoutDrawing) {
  auto* reel = new SReelPanel(100, 100);
  ui->AddControl(reel);
  // Hiding has no effect on this kind of panel; it keeps taking the mouse although its sprite is
  // never put in a layer.
  reel->SetVisible(0);
  EXPECT_EQ(reel->visible, 1);
  EXPECT_EQ(ui->OnMouseEvent(512, 0, 150, 150), 1);
  ui->BuildDrawLayers();
  EXPECT_EQ(LayerOf(reel->sprite), -1);
}

TEST_F(Panels, TheCursorDrawsTheCarriedItemUnderItselfAtAClampedScale) {
  SCursor& cursor = *ui->cursor;
  // Above the cap of 2, so the two uses of the scale differ: the cursor's size is only doubled,
  // while the carried item's offset takes the full 2.5, giving 5 + 300 - 30 = 275.
  g_UIScale = 2.5f;
  ui->OnMouseEvent(512, 0, 300, 200);
  EXPECT_EQ(cursor.x, 300);
  SPanel* item = AddPanel(5, 6, 32, 32);
  item->SetVisible(0);
  cursor.PickUp(item);
  ui->BuildDrawLayers();
  const auto top = Layer(29);
  ASSERT_GE(top.size(), 2u);
  // Later records are drawn over earlier ones, so the cursor has to come last, with the item just
  // before it.
  EXPECT_EQ(top[top.size() - 2], &cursor.carriedSprite);
  EXPECT_EQ(top.back(), &cursor.sprite);
  EXPECT_EQ(cursor.sprite.width, cursor.width * 2) << "the scale counts at most twice";
  EXPECT_EQ(cursor.carriedSprite.x, 5 + 300 - 12 * 2.5f);

  // A carry state without an item falls back to empty and draws nothing that frame.
  cursor.TakeCarried();
  cursor.SetState(2);
  ui->BuildDrawLayers();
  EXPECT_EQ(cursor.GetState(), 0);
  EXPECT_EQ(LayerOf(cursor.sprite), -1);
}

}  // namespace
