// The control base: scaled construction, serials, the hover test, the centred dialogs and
// the UI-offset helpers.
#include "game/ui/SControl.h"

#include <gtest/gtest.h>

#include "game/render/RenderDevice.h"
#include "game/ui/controls/SCursor.h"

namespace {

// Checks the control base on plain stack objects, with no scene or container. Much of its
// behaviour depends on globals: the UI scale read during construction, the offsets, the serial
// counter and the render device. Tests set these before the call that reads them. The destructor
// restores neutral values, and above all clears the device pointer, which one test aims at a local
// object.
class SControlTest : public ::testing::Test {
protected:
  ~SControlTest() override {
    g_UIScaleX = g_UIScaleY = 1.0f;
    g_UIOffsetX = g_UIOffsetY = 0.0f;
    g_RenderDevice = nullptr;
  }
};

TEST_F(SControlTest, ConstructionScalesAndLaterPositionsAreScreenPixels) {
  g_UIScaleX = 1.5f;
  g_UIScaleY = 2.0f;
  // The scale has to be set before this line, because construction applies it: 100 * 1.5 = 150 and
  // 10 * 2 = 20. SetPos and SetSize below store their numbers unscaled.
  SControl c(100, 10, 40, 20);
  EXPECT_EQ(c.x, 150);
  EXPECT_EQ(c.y, 20);
  EXPECT_EQ(c.width, 60);
  EXPECT_EQ(c.height, 40);
  c.SetPos(100, 0);
  c.SetSize(7, 8);
  EXPECT_EQ(c.x, 100);
  EXPECT_EQ(c.width, 7);
  c.ScalePosByUI();
  EXPECT_EQ(c.x, 150);
  EXPECT_EQ(c.y, 0);
  g_UIOffsetX = 12, g_UIOffsetY = 34;
  // The offset replaces the position and is not added to it: x goes from 150 to 12, not 162.
  c.SetXToUIOffset();
  c.SetYToUIOffset();
  EXPECT_EQ(c.x, 12);
  EXPECT_EQ(c.y, 34);
}

TEST_F(SControlTest, FreshControlsTakeTheTableDefaultsAndConsecutiveSerials) {
  // Fixes the starting point, since controls made by earlier tests have already moved the counter.
  g_ControlSerialCounter = 40;
  SControl a(0, 0, 1, 1), b(0, 0, 1, 1);
  EXPECT_EQ(a.GetSerial(), 40);
  EXPECT_EQ(b.GetSerial(), 41);
  EXPECT_EQ(g_ControlSerialCounter, 42);
  EXPECT_EQ(a.controlType, -1);
  EXPECT_EQ(a.visible, 1);
  EXPECT_EQ(a.enabled, 1);
  EXPECT_EQ(a.acceptsMouse, 1);
  EXPECT_EQ(a.drawLayer, -1);
  EXPECT_EQ(a.GetDefaultIndex(), -1);
  // An id with its top bit set must come back unchanged, so it is handled as unsigned.
  a.SetControlID(0xFFFF0001u);
  EXPECT_EQ(a.GetControlID(), 0xFFFF0001u);
}

TEST_F(SControlTest, HoverTakesTheLeftAndTopEdgesButNotTheRightAndBottom) {
  struct Case {
    int px, py;
    int hovered;
  };
  SControl c(10, 20, 30, 40);  // x 10..40, y 20..60
  // The far edges are exclusive: 10 + 30 = 40 misses and 39 hits. The hits come first on the same
  // control, so the misses also show that hovered is cleared again.
  for (const Case& k : {Case{10, 20, 1}, Case{39, 59, 1}, Case{40, 30, 0}, Case{20, 60, 0},
                        Case{9, 30, 0}, Case{20, 19, 0}}) {
    EXPECT_EQ(c.OnMouseEvent(0x200, 0, k.px, k.py), 0) << "never consumes";
    EXPECT_EQ(c.hovered, k.hovered) << k.px << "," << k.py;
  }
}

TEST_F(SControlTest, OnlyTheFiveDialogIdsAreCentred) {
  RenderDevice device(800, 600, 32, 0);
  for (uint32_t id : {769u, 4617u, 4622u, 5638u, 65870u, 4618u, 0u}) {
    SControl c(5, 6, 256, 100);
    // The previous round left the device set, so it is cleared again before the check without one.
    g_RenderDevice = nullptr;
    c.ApplyLayoutPlacement(id, 1, 2, 3, 4);
    EXPECT_EQ(c.x, 5) << "no device, no change";
    g_RenderDevice = &device;
    c.ApplyLayoutPlacement(id, 1, 2, 3, 4);
    const bool dialog = id == 769 || id == 4617 || id == 4622 || id == 5638 || id == 65870;
    // Centring uses the control's own width: (800 - 256) / 2 = 272. Only x moves; y stays 6.
    EXPECT_EQ(c.x, dialog ? 272 : 5) << id;
    EXPECT_EQ(c.centred, dialog ? 1 : 0) << id;
    EXPECT_EQ(c.y, 6) << id;
  }
}

TEST_F(SControlTest, TheCursorCarriesOneItemAtATime) {
  SCursor cursor;
  SControl item(0, 0, 1, 1), other(0, 0, 1, 1);
  EXPECT_EQ(cursor.PickUp(nullptr), 0);
  EXPECT_EQ(cursor.PickUp(&item), 1);
  EXPECT_EQ(cursor.carryState, 2);
  EXPECT_EQ(cursor.PickUp(&other), 0) << "already carrying";
  // Taking the item empties the cursor, so a second take returns null.
  EXPECT_EQ(cursor.TakeCarried(), &item);
  EXPECT_EQ(cursor.carryState, 0);
  EXPECT_EQ(cursor.TakeCarried(), nullptr);
}

}  // namespace
