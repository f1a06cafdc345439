/*
 * Reads ground heights from the current scene and measures directions on the screen through the
 * device's camera; both functions return a fallback when that global is null.
 */
#include "game/effects/sequences/FxGeometry.h"

#include <cmath>

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"

float GetSceneGridHeight(float x, float z, float fallback) {
  const KNScene* scene = g_CurrentScene;
  if (scene == nullptr) return fallback;
  // The same clamped cell the ground queries read, so far points take the window's border.
  return static_cast<float>(scene->GetMoveAttribute(x, z)) * 0.1f;
}

float GetScreenAngleBetween(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  const RenderDevice* device = g_RenderDevice;
  if (device == nullptr) return 0;
  const D3DXMATRIX world = D3DMATRIX::Identity();
  const D3DXMATRIX projection = device->projection, view = device->view;
  D3DXVECTOR3 sa, sb;
  D3DXVec3Project(&sa, &a, &device->viewport, &projection, &view, &world);
  D3DXVec3Project(&sb, &b, &device->viewport, &projection, &view, &world);
  // Screen y grows downwards, so it is subtracted the other way round: from (100, 200) to (200,
  // 100) gives +45 degrees.
  return std::atan2(sa.y - sb.y, sb.x - sa.x);
}
