#include "game/core/data/ScreenProjection.h"

#include <gtest/gtest.h>

namespace {

// An identity view and a projection that maps x, y in -1..1 and z in 0..1 straight through.
ScreenView FlatView(float pitch) {
  ScreenView v;
  for (int i = 0; i < 4; ++i) v.View[i][i] = v.Projection[i][i] = 1;
  v.Width = 800;
  v.Height = 600;
  v.CameraPitch = pitch;
  return v;
}

TEST(ScreenProjectionTest, PointsInsideTheViewGetPixels) {
  const ScreenView view = FlatView(-1);
  g_ScreenView = &view;
  int x = -1, y = -1;
  const float centre[3] = {0, 0, 0.5f};
  ASSERT_TRUE(ProjectWorldToScreen(&x, &y, centre));
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 300);
  const float behind[3] = {0, 0, -0.1f}, far[3] = {0, 0, 1}, edge[3] = {-1, 0, 0.5f};
  EXPECT_FALSE(ProjectWorldToScreen(&x, &y, behind));
  EXPECT_FALSE(ProjectWorldToScreen(&x, &y, far));
  EXPECT_FALSE(ProjectWorldToScreen(&x, &y, edge));  // pixel 0 is outside

  EXPECT_TRUE(IsBoxOnScreen(0.1f, 0, 0.2f, 0.5f));
  EXPECT_TRUE(IsBoxOnScreen(0.1f, -1.05f, 0, 0.5f));  // within the 30-pixel margin
  EXPECT_FALSE(IsBoxOnScreen(0.01f, 3, 0, 0.5f));
  const ScreenView level = FlatView(-0.2f);
  g_ScreenView = &level;
  EXPECT_TRUE(IsBoxOnScreen(0.01f, 3, 0, 0.5f));  // a flat camera sees everything
  g_ScreenView = nullptr;
  EXPECT_FALSE(ProjectWorldToScreen(&x, &y, centre));
}

}  // namespace
