#pragma once
// World-to-screen tests of the movement helpers. They read the view the render device
// and the camera publish each frame in g_ScreenView; without one nothing is on screen.
#include <cstdint>

struct ScreenView {
  // Row-vector matrices (point * View * Projection), as the render device keeps them.
  float View[4][4] = {};
  float Projection[4][4] = {};
  int Width = 0;   // back-buffer width minus the view inset
  int Height = 0;  // back-buffer height minus the view inset
  float CameraPitch = 0;  // radians, of the current camera
};

extern const ScreenView* g_ScreenView;

// A world point through row-vector view and projection matrices, divided by w (x and y
// -1..1 across the view, depth 0..1 between the near and far planes); not valid when w is 0.
struct ProjectedPoint {
  float x, y, depth;
  bool valid;
};
ProjectedPoint ProjectPoint(const float view[4][4], const float projection[4][4], const float point[3]);

// The pixel of a world point; true, with both written, only inside the view.
bool ProjectWorldToScreen(int* pixelX, int* pixelY, const float point[3]);
// Whether a square of half size s around (x, z) at height y may be seen.
bool IsBoxOnScreen(float s, float x, float y, float z);
