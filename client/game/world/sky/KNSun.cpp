/*
 * Draws a lens flare as flat sprites in screen space. InitObject fills the element table and must
 * run before Render has anything to show; Render projects a point close to the eye, strings the
 * elements along the line from there to the screen centre and adds them to the picture. The
 * brightness scales the sprites and also sets the height of the sun for the next drawn frame.
 * Render leaves its device states set on return.
 */
#include "game/world/sky/KNSun.h"

#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/texture/TextureManager.h"
#include "game/ui/layout/UIScale.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNCamera.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

constexpr uint32_t kFlareTextureLife = 5000;

struct FlareVertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};
// Vertices are already in pixels, so the device skips transform and lighting; rhw stays 1 for flat
// sprites.
constexpr uint32_t kFlareFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

}  // namespace

// Sizes are fixed here in pixels: at a UI scale of 1 a size of 0.4 becomes a half-width of 20. A
// later change of scale shows only after another call.
int KNSun::InitObject() {
  const float s = 50.0f * g_UIScaleX;
  struct Row {
    int32_t texture;
    float factor, size;
    uint32_t colour;
  };
  const Row rows[kFlareElements] = {
      {206, -0.6f, 0.4f, 0xAA8888}, {212, -0.4f, 0.23f, 0xAAAA22}, {212, -0.3f, 0.09f, 0xAA22AA},
      {211, 0, 1.6f, 0xFFFFFF},     {210, 0, 0.93f, 0xAAAAAA},     {211, 0, 2.81f, 0xAAAAAA},
      {212, 0, 9.43f, 0xAAAAAA},    {213, 0, 10.6f, 0xFFFFFF},     {210, 0.1f, 0.42f, 0xAAAAAA},
      {209, 0.2f, 0.64f, 0xAAAAAA}, {206, 0.3f, 0.73f, 0xAAAAAA},  {208, 0.6f, 1.56f, 0xAAAAAA}};
  for (int k = 0; k < kFlareElements; ++k) elements[k] = {rows[k].texture, rows[k].factor, rows[k].size * s, rows[k].colour};
  return 1;
}

int KNSun::Render() {
  if (g_HideScenery != 0) return 0;
  if (sunHidden == 1) return 1;
  RenderDevice* device = g_RenderDevice;
  KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
  if (device == nullptr || device->device == nullptr || camera == nullptr) return 1;
  // The point is tied to the eye, so walking does not shift the sun; only turning the camera does.
  const D3DXVECTOR3 point(camera->eye[0] + offset[0], camera->eye[1] + offset[1], camera->eye[2] + offset[2]);
  const D3DXMATRIX projection(device->projection), view(device->view), world(device->world);
  D3DXVECTOR3 sun;
  D3DXVec3Project(&sun, &point, &device->viewport, &projection, &view, &world);
  // Under a perspective projection a point behind the eye comes out with z above 1; without this
  // test its flare would appear mirrored on the screen.
  if (sun.z > 1) return 1;
  const float cx = static_cast<float>(device->viewport.Width) / 2 - sun.x;
  const float cy = static_cast<float>(device->viewport.Height) / 2 - sun.y;
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device->SetRenderState(D3DRS_FOGENABLE, 0);
  device->SetRenderState(D3DRS_LIGHTING, 0);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_DESTALPHA);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCCOLOR);
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
  // The element colours carry alpha 0, so an alpha test left on could discard the sprites.
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  device->device->SetFVF(kFlareFvf);
  for (int k = 0; k < kFlareElements; ++k) {
    const FlareElement& e = elements[k];
    // A factor of 0 sits on the sun, 1 would be the screen centre, and negative values fall on the
    // far side of the sun.
    const float x = sun.x + e.factor * cx, y = sun.y + e.factor * cy, h = e.size * sunBrightness;
    // Runs from 0.8 down to 0.36, so each later element lies nearer than the one before it.
    const float depth = 0.8f - 0.04f * static_cast<float>(k);
    // Coordinates from -1 to 0 show the same picture as 0 to 1 when the texture repeats.
    const FlareVertex quad[4] = {{x - h, y - h, depth, 1.0f, e.colour, -1, -1},
                                 {x + h, y - h, depth, 1.0f, e.colour, 0, -1},
                                 {x + h, y + h, depth, 1.0f, e.colour, 0, 0},
                                 {x - h, y + h, depth, 1.0f, e.colour, -1, 0}};
    if (g_TextureManager != nullptr)
      device->SetTexture(0, g_TextureManager->UseTexture(TextureList::Effect, e.texture, kFlareTextureLife));
    device->device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(FlareVertex));
  }
  offset[1] = 0.7f * sunBrightness;
  return 1;
}
