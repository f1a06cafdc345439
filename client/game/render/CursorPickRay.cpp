#include "game/render/CursorPickRay.h"

#include "game/render/RenderDevice.h"
#include "game/ui/SCursor.h"
#include "platform/d3dx/D3DXMath.h"

void GetCursorPickRay(float origin[3], float direction[3]) {
  if (g_RenderDevice == nullptr || g_SCursor == nullptr) return;
  const RenderDevice& device = *g_RenderDevice;
  const auto viewWidth = static_cast<float>(static_cast<int32_t>(device.width) - device.viewInsetWidth);
  const auto viewHeight = static_cast<float>(static_cast<int32_t>(device.height) - device.viewInsetHeight);
  const D3DMATRIX& p = device.projection;
  const float vx = (2.0f * g_SCursor->x / viewWidth - 1.0f) / p._11;
  const float vy = -(2.0f * g_SCursor->y / viewHeight - 1.0f) / p._22;
  D3DXMATRIX view(device.view), m;
  D3DXMatrixInverse(&m, nullptr, &view);
  direction[0] = vx * m._11 + vy * m._21 + m._31;
  direction[1] = vx * m._12 + vy * m._22 + m._32;
  direction[2] = vx * m._13 + vy * m._23 + m._33;
  origin[0] = m._41;
  origin[1] = m._42;
  origin[2] = m._43;
}
