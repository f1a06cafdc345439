/*
 * Projects a world point to pixels and tests it against the viewport widened by the scaled margin.
 */
#include "game/world/terrain/GroundScreenTest.h"

#include "game/render/RenderDevice.h"
#include "game/ui/layout/UIScale.h"

bool NearViewport(const RenderDevice& device, const D3DXVECTOR3& world, float margin) {
  const D3DXMATRIX view(device.view), projection(device.projection);
  D3DXVECTOR3 p;
  D3DXVec3Project(&p, &world, &device.viewport, &projection, &view, nullptr);
  const float mx = margin * g_UIScaleX, my = margin * g_UIScaleY;
  const float left = static_cast<float>(device.viewport.X), top = static_cast<float>(device.viewport.Y);
  const float right = left + static_cast<float>(device.viewport.Width), bottom = top + static_cast<float>(device.viewport.Height);
  // The depth test is needed because a point behind the eye also projects to an x and y that may
  // lie on screen.
  return p.z >= 0 && p.z < 1 && p.x > left - mx && p.x < right + mx && p.y > top - my && p.y < bottom + my;
}
