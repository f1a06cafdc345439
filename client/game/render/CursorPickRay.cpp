#include "game/render/CursorPickRay.h"

#include <cstring>

#include "game/render/RenderDevice.h"
#include "game/ui/controls/SCursor.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

// Everything the ray is worked out from. Every character under test in a frame asks with
// the same view and cursor, and the view's inverse is most of the work, so the last ray is
// kept with its inputs and given again while they are the same to the bit.
// Floats alone, without padding, so that they compare as bytes.
struct RayInputs {
  D3DMATRIX view;
  float cursorX, cursorY, viewWidth, viewHeight, scaleX, scaleY;
};

static_assert(sizeof(RayInputs) == 22 * sizeof(float));

struct KeptRay {
  RayInputs inputs;
  float origin[3], direction[3];
  bool set = false;
};

void WorkOutRay(const RayInputs& in, float origin[3], float direction[3]) {
  const float vx = (2.0f * in.cursorX / in.viewWidth - 1.0f) / in.scaleX;
  const float vy = -(2.0f * in.cursorY / in.viewHeight - 1.0f) / in.scaleY;
  D3DXMATRIX view(in.view), m;
  D3DXMatrixInverse(&m, nullptr, &view);
  direction[0] = vx * m._11 + vy * m._21 + m._31;
  direction[1] = vx * m._12 + vy * m._22 + m._32;
  direction[2] = vx * m._13 + vy * m._23 + m._33;
  origin[0] = m._41;
  origin[1] = m._42;
  origin[2] = m._43;
}

}  // namespace

void GetCursorPickRay(float origin[3], float direction[3]) {
  if (g_RenderDevice == nullptr || g_SCursor == nullptr) return;
  const RenderDevice& device = *g_RenderDevice;
  const RayInputs in{device.view,
                     g_SCursor->x,
                     g_SCursor->y,
                     static_cast<float>(static_cast<int32_t>(device.width) - device.viewInsetWidth),
                     static_cast<float>(static_cast<int32_t>(device.height) - device.viewInsetHeight),
                     device.projection._11,
                     device.projection._22};
  thread_local KeptRay kept;
  if (!kept.set || std::memcmp(&kept.inputs, &in, sizeof in) != 0) {
    kept.inputs = in;
    WorkOutRay(in, kept.origin, kept.direction);
    kept.set = true;
  }
  std::memcpy(origin, kept.origin, sizeof kept.origin);
  std::memcpy(direction, kept.direction, sizeof kept.direction);
}
