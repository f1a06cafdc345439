/*
 * Animates a handful of falling drops tied to one fixed point. The constructor scatters them and
 * picks their speeds; FrameMove lowers each one, lets some landed ones splash, and lifts them
 * again above the object the camera follows. Render draws a single shared quad once per drop,
 * moved by a translation. Both frame methods ask IsNearCamera with the same arguments, so moving
 * and drawing start and stop under one condition.
 */
#include "game/effects/weather/KNDrop.h"

#include <algorithm>
#include <cmath>

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/render/RenderDevice.h"
#include "game/world/KNCamera.h"
#include "game/world/KNObject.h"
#include "platform/Random.h"
#include "platform/d3dx/D3DXMath.h"

namespace {

constexpr float kNearDistance = 45.0f;
constexpr float kGateMargin = 46.0f;
constexpr float kSoundDistance = 4.0f;
constexpr int kSplashTexture = 10, kDropTexture = 9, kSplashSound = 8;

const KNCamera* Camera() { return g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr; }

// Gives one of five values from `at` down to `at` - 1. Called with sourceX + 1 and sourceZ, it
// keeps drops between sourceX and sourceX + 1, and between sourceZ - 1 and sourceZ.
float Spread(float at) { return at - static_cast<float>(platform::rand() % 5) * 0.25f; }

}  // namespace

KNDrop::KNDrop(float x_, float z_) : sourceX(x_), sourceZ(z_) {
  quad[0] = {-0.015f, -0.3f, 0, 0x33333333, 0.02f, 0.02f};
  quad[1] = {0.015f, -0.3f, 0, 0x33333333, 0.98f, 0.02f};
  quad[2] = {0.015f, 0.3f, 0, 0x33333333, 0.98f, 0.98f};
  quad[3] = {-0.015f, 0.3f, 0, 0x33333333, 0.02f, 0.98f};
  for (int i = 0; i < kDrops; ++i) {
    drops[i][0] = Spread(sourceX + 1);
    drops[i][2] = Spread(sourceZ);
    drops[i][1] = static_cast<float>(platform::rand() % 10);
    const float speed = static_cast<float>(platform::rand() % 3) * 0.08f;
    // A speed of 0 would leave the drop hanging forever, so that roll becomes 0.24; the possible
    // speeds are 0.08, 0.16 and 0.24.
    speeds[i] = speed == 0 ? 0.24f : speed;
  }
}

bool KNDrop::IsNearCamera(int32_t areaId, float pointX, float pointZ) {
  const KNScene* scene = g_CurrentScene;
  if (scene == nullptr || scene->Kind != kKindField || IsAreaShown(areaId, 4)) return true;
  const RenderDevice* device = g_RenderDevice;
  const KNCamera* camera = Camera();
  if (device == nullptr || camera == nullptr) return false;
  return std::hypot(pointX - camera->eye[0], pointZ - camera->eye[2]) <= std::min(kNearDistance, device->GetViewRange());
}

int KNDrop::FrameMove(uint32_t now) {
  if (visible == 0) return 1;
  if (IsNearCamera(Tag, sourceX, sourceZ)) {
    // Elapsed milliseconds scaled by 0.1, so the fall does not depend on the frame rate. After 20
    // ms f is 2, and a drop of speed 0.24 sinks 2 * 0.24 * 0.5 = 0.24 units.
    const float f = static_cast<float>(now - lastUpdate) * 0.1f;
    const KNCamera* camera = Camera();
    const KNObject* followed = camera != nullptr ? camera->GetTarget() : nullptr;
    for (int i = 0; i < kDrops; ++i) {
      float* drop = drops[i];
      if (drop[1] > 0) {
        drop[1] -= f * speeds[i] * 0.5f;
        continue;
      }
      if (platform::rand() % 5 == 0) {
        Splash(drop);
        // The distance is measured on the ground plane only; a height difference does not mute the
        // sound.
        if (followed != nullptr && std::hypot(followed->x - drop[0], followed->z - drop[2]) <= kSoundDistance)
          PlayEffectSound(kSplashSound);
      }
      // Without a followed object a landed drop stays where it is.
      if (followed != nullptr) {
        drop[1] = followed->height + 10;
        drop[0] = Spread(sourceX + 1);
        drop[2] = Spread(sourceZ);
      }
    }
  }
  // Stamped even when the spot is too far away to animate, so on coming near again the drops take
  // one ordinary step and do not fall through the whole absence at once.
  lastUpdate = now;
  return 1;
}

void KNDrop::Splash(const float drop[3]) const {
  // The movement window's cell is clamped into the window, never read past it.
  const float ground = MoveWindowGroundHeight(drop[0], drop[2]);
  // `level` counts only when GetWaterHeight returns non-zero; otherwise the ring uses the ground.
  // Either way it sits 0.25 above the surface.
  float level = 0;
  const bool water = g_CurrentScene != nullptr && g_CurrentScene->GetWaterHeight(drop[0], drop[2], ground, &level) != 0;
  const float h = (water ? level : ground) + 0.25f;
  auto* ring = new KNEffectBillBoard2(kSplashTexture, 700, 0.01f, 0.01f, 0.01f, 0.0008f, 0);
  ring->additiveBlend = 1;
  ring->x = drop[0], ring->height = h, ring->z = drop[2];
  // A ring that could not be linked still belongs to this method and would leak without the
  // delete.
  if (!LinkEffect(ring)) delete ring;
}

int KNDrop::Render() {
  RenderDevice* device = g_RenderDevice;
  if (!IsNearCamera(Tag, sourceX, sourceZ)) {
    const KNCamera* camera = Camera();
    const KNScene* scene = g_CurrentScene;
    if (device == nullptr || camera == nullptr || scene == nullptr || scene->Kind != kKindField) return 0;
    // Nothing is drawn on this path; only the result differs. With a view range of 100, a spot 120
    // units away returns 1 and one 150 units away returns 0.
    return std::hypot(sourceX - camera->eye[0], sourceZ - camera->eye[2]) <= device->GetViewRange() + kGateMargin ? 1
                                                                                                                 : 0;
  }
  if (device == nullptr) return 1;
  BeginEffectQuads(*device, true, D3DCULL_NONE, kEffectFvf, UseEffectTexture(kDropTexture, kBillboardTextureLife));
  for (const float* drop : drops) {
    D3DXMATRIX at;
    D3DXMatrixTranslation(&at, drop[0], drop[1], drop[2]);
    device->device->SetTransform(D3DTS_WORLD, &at);
    DrawQuadFan(*device, quad, sizeof(EffectVertex));
  }
  RestoreQuadStates(*device, true);
  return 1;
}
