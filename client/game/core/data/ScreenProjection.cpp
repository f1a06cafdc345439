/*
 * Projects world points through the view in g_ScreenView and tests the resulting pixels against
 * the view's size. ProjectPoint does the matrix work and needs no published view, while the two
 * screen tests return false without one. Both discard points by depth before they look at pixels.
 */
#include "game/core/data/ScreenProjection.h"

const ScreenView* g_ScreenView = nullptr;

namespace {

constexpr float kSteepPitch = -0.3926991f;  // -pi/8: looking down less steeply shows all
constexpr int kMargin = 30;

ProjectedPoint Project(const ScreenView& view, const float p[3]) {
  return ProjectPoint(view.View, view.Projection, p);
}

void ToPixels(const ScreenView& view, const ProjectedPoint& p, int& x, int& y) {
  // Maps -1..1 to 0..Width, so x = 0 lands on 400 in a view 800 wide; y is flipped because pixel
  // rows grow downward.
  x = static_cast<int>((p.x + 1) * static_cast<float>(view.Width) * 0.5f);
  y = static_cast<int>((1 - p.y) * static_cast<float>(view.Height) * 0.5f);
}

}  // namespace

ProjectedPoint ProjectPoint(const float view[4][4], const float projection[4][4], const float p[3]) {
  float eye[4] = {};
  // The point's fourth component is taken as 1, which is why row 3, the translation, is added
  // unscaled.
  for (int c = 0; c < 4; ++c) eye[c] = p[0] * view[0][c] + p[1] * view[1][c] + p[2] * view[2][c] + view[3][c];
  float clip[4] = {};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) clip[c] += eye[r] * projection[r][c];
  if (clip[3] == 0) return {0, 0, 0, false};
  return {clip[0] / clip[3], clip[1] / clip[3], clip[2] / clip[3], true};
}

bool ProjectWorldToScreen(int* pixelX, int* pixelY, const float point[3]) {
  if (!g_ScreenView) return false;
  const ScreenView& view = *g_ScreenView;
  const ProjectedPoint p = Project(view, point);
  if (!p.valid || p.depth < 0 || p.depth >= 1) return false;
  int x = 0, y = 0;
  ToPixels(view, p, x, y);
  // The cast in ToPixels truncates toward zero, so a point just outside the left or top edge also
  // yields 0; refusing 0 keeps it out.
  if (x <= 0 || x >= view.Width || y <= 0 || y >= view.Height) return false;
  *pixelX = x;
  *pixelY = y;
  return true;
}

bool IsBoxOnScreen(float s, float x, float y, float z) {
  if (!g_ScreenView) return false;
  const ScreenView& view = *g_ScreenView;
  if (view.CameraPitch >= kSteepPitch) return true;
  // Samples the centre, corners and edge midpoints of the square; one hit is enough.
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dz = -1; dz <= 1; ++dz) {
      const float point[3] = {x + static_cast<float>(dx) * s, y, z + static_cast<float>(dz) * s};
      const ProjectedPoint p = Project(view, point);
      if (!p.valid || p.depth < -0.01f || p.depth >= 1) continue;
      int px = 0, py = 0;
      ToPixels(view, p, px, py);
      // The margin admits pixels from -29 up to Width + 29, so a square just past the edge still
      // counts.
      if (px >= 1 - kMargin && px < view.Width + kMargin && py >= 1 - kMargin && py < view.Height + kMargin) return true;
    }
  }
  return false;
}
