// The world matrix of the first billboard kind (facing the camera, pulsing, or turned by
// its own angles) and its drawing.
#include <cmath>

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/render/RenderDevice.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNCamera.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

constexpr float kDrawDistance = 45.0f;

// May return null: BuildWorld then uses zero angles, while Render gives up with 0.
const KNCamera* CurrentCamera() { return g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr; }

}  // namespace

// Builds the matrix that Render later hands to the device. Sizes are worked out afresh from size,
// growth and age on each call, so growth does not pile up, but a pulse also overwrites the
// channels and vertex colours.
void KNEffectBillBoard::BuildWorld(uint32_t now, uint32_t age) {
  float s[3] = {size[0], size[1], size[2]};
  // Growth is per millisecond: 0.002 adds 2 units after 1000 ms. Endless billboards keep their
  // base size here.
  if (life != 0)
    for (int i = 0; i < 3; ++i) s[i] += static_cast<float>(age) * growth[i];
  if (colourCurve == 5) {
    // Eases the size from half to full, fast at first: progress 0 gives 0.5, progress 0.5 gives
    // 0.875 and progress 1 gives 1.
    const float ease = (1 - (1 - progress) * (1 - progress)) * 0.5f + 0.5f;
    s[0] *= ease, s[1] *= ease;
  }
  // Lifting the centre by half the vertical size keeps the lower edge at height while the quad
  // grows. It is taken before a pulse enlarges s[1], so the pulse swells about this centre.
  const float y = anchorBottom == 1 ? height + s[1] / 2 : height;
  D3DXMATRIX rotation, scaling, translation;
  D3DXMatrixTranslation(&translation, x, y, z);
  if (facing == 1) {
    float pulse = -1;  // grey level of a pulse, -1 without one
    if (pulseMode == 1) {
      const float p = std::sin(kEffectPi * static_cast<float>(now % 2000) / 2000);
      s[0] += 0.2f * p, s[1] += 0.2f * p;
      // The grey level is lowest when the size is largest: halfway through the 2000 ms period p is
      // 1, giving 255 - 155 = 100 and 0.2 more size.
      pulse = static_cast<float>(255 - static_cast<int>(155 * p));
    } else if (pulseMode == 2 || pulseMode == 3) {
      const float u = static_cast<float>(now % 4000) / 4000;
      const float p = std::sin(kEffectPi * u);
      s[0] += 3 * p, s[1] += 3 * p;
      pulse = static_cast<float>(255 - static_cast<int>(255 * p));
      // The change happens on an update in the last 40 ms of the 4000 ms period; mode 3 keeps the
      // large pulse.
      if (pulseMode == 2 && u >= 0.99f) pulseMode = 1;  // one large pulse, then small ones
    }
    if (pulse >= 0) {
      const int g = static_cast<int>(pulse);
      for (int32_t& c : channels) c = g;
      for (EffectVertex& v : vertices) v.colour = PackArgb(g, g, g, g);
      D3DXMatrixIdentity(&rotation);
    } else {
      const KNCamera* camera = CurrentCamera();
      const float yaw = camera != nullptr ? camera->yaw : 0, pitch = camera != nullptr ? camera->pitch : 0;
      // An upright billboard ignores the camera's pitch and turns about the vertical alone, apart
      // from its spin.
      D3DXMatrixRotationYawPitchRoll(&rotation, kEffectPi / 2 - yaw, upright != 0 ? 0 : -pitch, spinAngle);
    }
    if (scaleFirst != 0) {
      // Matrices apply from left to right. Scaling first stretches the quad along its own axes; in
      // the other branch the scale acts along the world axes after the turn.
      D3DXMatrixScaling(&scaling, s[0], s[1], 1);
      world = scaling * rotation * translation;
    } else {
      D3DXMatrixScaling(&scaling, s[0], s[1], s[2]);
      world = rotation * scaling * translation;
    }
    return;
  }
  D3DXMatrixRotationY(&rotation, spinAngle);
  const D3DXVECTOR3 axis(spinAxis[0], spinAxis[1], spinAxis[2]);
  // A zero axis (a burst on its own target point has no direction) turns nothing.
  if ((motionMode == 14 || motionMode == 15) && !(axis == D3DXVECTOR3(0, 0, 0))) {
    D3DXMATRIX turn;
    D3DXMatrixRotationAxis(&turn, &axis, axisAngle);
    rotation = rotation * turn;
  }
  D3DXMatrixScaling(&scaling, s[0], s[1], s[2]);
  world = rotation * scaling * translation;
}

// A billboard that may be hidden still shows if it has no colour curve and uses one of these three
// textures.
bool KNEffectBillBoard::ShownWhileEffectsHidden() const {
  return hideable == 0 || (colourCurve == 0 && (texture == 45 || texture == 56 || texture == 60));
}

int KNEffectBillBoard::Render() {
  if (g_HideScenery != 0) return 0;
  const KNScene* scene = g_CurrentScene;
  // The value returned for an unready billboard or an empty texture depends on the scene: 1 in the
  // field, 0 elsewhere.
  const int result = scene != nullptr && scene->Kind == kKindField ? 1 : 0;
  if (ready == 0 || IsEffectTextureEmpty(texture)) return result;
  const Gate gate = DistanceGate(true);
  if (gate != Gate::Pass) return gate == Gate::Skip ? 1 : 0;
  const KNCamera* camera = CurrentCamera();
  if (camera == nullptr) return 0;
  // The near test measures the effect's own height, not its height above the eye.
  const float dx = x - camera->eye[0], dz = z - camera->eye[2];
  if (std::sqrt(dx * dx + height * height + dz * dz) > kDrawDistance) return 1;
  if (g_HideEffects != 0 && !ShownWhileEffectsHidden()) return 1;
  if (life != 0 && progress < 0.05f && drawWhenFaint == 0) return 1;
  if (visible != 1) return 1;
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr || device->device == nullptr) return 0;
  device->device->SetTransform(D3DTS_WORLD, &world);
  BeginEffectQuads(*device, additiveBlend != 0, D3DCULL_NONE, kEffectFvf,
                   UseEffectTexture(texture + frame, kBillboardTextureLife));
  if (!DrawQuadFan(*device, vertices, sizeof(EffectVertex))) return 0;
  RestoreQuadStates(*device, additiveBlend != 0);
  return 1;
}
