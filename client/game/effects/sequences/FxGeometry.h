#pragma once
// The two geometric helpers of the effect sequences and the skill effects: the ground
// height from the scene's movement window, and the on-screen direction between two points.
#include "platform/d3dx/D3DXMath.h"

// The movement window's height (tenths of a unit) at the cell of (x, z), the cell clamped
// into the window; the fallback without a current scene.
float GetSceneGridHeight(float x, float z, float fallback);

// The direction from a to b on the screen in radians, counter-clockwise with the screen's
// y growing downwards; 0 without a render device.
float GetScreenAngleBetween(const D3DXVECTOR3& a, const D3DXVECTOR3& b);
