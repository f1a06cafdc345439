/*
 * Spawns dust billboards and, for kind 1, drops stone meshes. The constructor places the stones or
 * makes the first puffs; FrameMove then derives the stone heights from elapsed time and calls
 * Impact when one passes below the ground height, or for other kinds leaves resting puffs at the
 * end. Render draws the stones alone, because the puffs and rings are separate effects with lives
 * of their own.
 */
#include "game/effects/bursts/KNEffectDust.h"

#include <cmath>

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/billboards/KNEffectBillBoard2.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNCamera.h"
#include "game/world/KNObject.h"
#include "platform/Random.h"

namespace {

constexpr int kPuffTexture = 119, kRingTexture = 150, kWaterSplashTexture = 151, kGrainTexture = 6;
constexpr int kGroundSound = 13, kWaterSound = 14;
constexpr float kSoundDistance = 5.0f;
constexpr uint32_t kMeshLife = 180000;

}  // namespace

KNEffectDust::KNEffectDust(const float position[3], int32_t kind_, float) : kind(kind_), start(EffectClock()) {
  x = position[0], height = position[1], z = position[2];
  // A random 0 to 1.4 in steps of 0.2. Puff adds it to its sizes, so it must be set before the
  // first puff is made.
  scale = static_cast<float>(platform::rand() % 8) * 0.2f;
  if (kind == 0) {
    // The puffs start 6 units up and sink by 6.0, 5.9, 5.8 and 5.7, so the first ends at the
    // effect's height and the last 0.3 above it.
    for (int i = 0; i < 4; ++i)
      Puff({x, height + 6.0f, z - static_cast<float>(i + 3) * 0.02f}, 1000 + 100 * i, 0.05f,
           static_cast<float>(i) * 0.1f - 6.0f);
  } else if (kind == 1) {
    life = 2700;
    for (int i = 0; i < kStones; ++i) {
      StoneMesh(i);  // loaded now, drawn from the first frame
      // The offset leans with the index: stone 0 lands between -1 and 0 from the centre, stone 3
      // between 0.5 and 1.5.
      const auto spread = [i] { return static_cast<float>(i + platform::rand() % 3 - 2) * 0.5f; };
      stones[i][0] = x + spread();
      stones[i][1] = height + 12 + 5.0f * static_cast<float>(i);
      stones[i][2] = z + spread();
    }
  }
}

KNMesh* KNEffectDust::StoneMesh(int i) {
  KNMesh* mesh = g_MeshManager != nullptr ? g_MeshManager->GetMesh(static_cast<uint32_t>(40 + i), 0, kMeshLife) : nullptr;
  // The scales belong to the mesh from the manager, so they are applied at each fetch in case
  // another user changed them.
  if (mesh != nullptr) mesh->scaleXZ = 1.5f, mesh->scaleY = 2.3f;
  return mesh;
}

// One random number from 0 to 4 sets both the size and the sideways shift, so larger puffs sit
// further towards positive x. The shift runs from -3 to +1 steps of drift.
void KNEffectDust::Puff(Point at, int32_t lifeMs, float drift, float sink) const {
  const int r = platform::rand() % 5;
  const float across = static_cast<float>(r) * 0.1f + scale, up = static_cast<float>(r) * 0.3f + scale;
  auto* b = CreateEffect<KNEffectBillBoard>(kPuffTexture, lifeMs, across, up, across, 0.0001f, 1, 80);
  if (b == nullptr) return;
  b->x = at.x + static_cast<float>(r - 3) * drift, b->height = at.height, b->z = at.z;
  // Motion mode 1 computes the height from motionBase, so the base has to match the starting
  // place.
  b->motionBase[0] = b->x, b->motionBase[1] = b->height, b->motionBase[2] = b->z;
  if (sink != 0) {
    b->motionMode = 1;  // sinks from its start to the ground over its life
    b->motionHeight = sink;
  } else {
    b->anchorBottom = 1;  // rests on the ground
  }
}

int KNEffectDust::FrameMove(uint32_t) {
  // Nothing advances while the area is not shown. Since progress comes from the clock, the effect
  // catches up on the first update after that.
  if (!IsAreaShown(Tag, 4)) return 0;
  const uint32_t now = EffectClock();
  KNEffect::IsVisible();
  const float p = static_cast<float>(now - start) / static_cast<float>(life);
  if (p > 1) {
    if (kind != 1)
      for (int j = 0; j < 3; ++j) Puff({x, height - 0.4f, z}, 3000 + 100 * j, 0, 0);
    EndEffect(this);
    return 1;
  }
  if (kind != 1) return 1;
  // The fall is linear over the 2700 ms life. Stone 0 starts 6 units up and reaches the ground at
  // 6/21 of it, about 771 ms; stone 1 starts 11 up and gets there at about 1414 ms.
  const float d = 21 * p;
  for (int i = 0; i < kStones; ++i) {
    float& h = stones[i][1];
    h = height + 6 + 5.0f * static_cast<float>(i) - d;
    // The height is recomputed each frame and stays below ground after the landing, so the flag is
    // what keeps Impact to one call per stone. The clamp below then holds the stone at ground
    // level.
    if (h < height && landed[i] == 0) {
      landed[i] = 1;
      Impact(i);
    }
    if (h < height) h = height;
  }
  return 1;
}

// The water test at the stone's own place picks the ring, the sound, the texture and the spread.
// Height comes from the effect, not from the stone.
void KNEffectDust::Impact(int i) const {
  const float sx = stones[i][0], sz = stones[i][2];
  float level = 0;
  const bool water = GetWaterLevelAbove(sx, sz, &level) == 1;
  if (water) {
    if (auto* ring = CreateEffect<KNEffectBillBoard2>(kRingTexture, 1000, 0.01f, 0.01f, 0.01f, 0.0015f, 0)) {
      ring->additiveBlend = 1;
      ring->SetColor(0xAAAAAAAA);
      ring->x = sx, ring->height = MoveWindowGroundHeight(sx, sz) + 0.025f + 0.25f, ring->z = sz;
    }
  }
  const KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr;
  const KNObject* followed = camera != nullptr ? camera->GetTarget() : nullptr;
  // Heard only within 5 units, measured horizontally, of the object the camera follows; without
  // such an object there is no sound.
  if (followed != nullptr && std::hypot(followed->x - sx, followed->z - sz) < kSoundDistance)
    PlayEffectSound(water ? kWaterSound : kGroundSound);
  const int texture = water ? kWaterSplashTexture : kPuffTexture;
  const float spread = water ? 0.1f : 0.15f, growth = water ? 0.0002f : 0.0001f, step = water ? 0.2f : 0.0f;
  // Three billboards on a diagonal through the landing point, at -0.15, 0 and 0.15 on dry ground.
  // In water, later stones splash 0.2 higher per index.
  for (int j = -1; j <= 1; ++j) {
    auto* b = CreateEffect<KNEffectBillBoard>(texture, 3000, 0.5f, 1.8f, 0.5f, growth, 1, 80);
    if (b == nullptr) continue;
    b->colourCurve = 3;
    b->x = sx + static_cast<float>(j) * spread, b->height = height + static_cast<float>(i) * step;
    b->z = sz + static_cast<float>(j) * spread;
    b->motionBase[0] = b->x, b->motionBase[1] = b->height, b->motionBase[2] = b->z;
  }
}

void KNEffectDust::SetStoneMaterial(const RenderDevice& device) const {
  D3DMATERIAL9 m{};
  // These zone types use a fixed grey; the others mix the first light and the ground colour in
  // equal parts, so a light of 0.8 over ground of 0.4 gives a diffuse of 0.6. Without a scene the
  // ground counts as white.
  if (g_ZoneType == 0 || g_ZoneType == 3 || g_ZoneType == 4) {
    m.Diffuse = m.Specular = {0.7f, 0.7f, 0.7f, 0.7f};
    m.Emissive = {0.3f, 0.3f, 0.3f, 0};
  } else {
    float ground[4] = {1, 1, 1, 1};
    if (g_CurrentScene != nullptr) g_CurrentScene->GetGroundColor(ground, x, z);
    const D3DLIGHT9& light = device.lights[0];
    m.Diffuse = {light.Diffuse.r * 0.5f + ground[0] * 0.5f, light.Diffuse.g * 0.5f + ground[1] * 0.5f,
                 light.Diffuse.b * 0.5f + ground[2] * 0.5f, 1.0f};
    m.Specular = {1, 1, 1, 1};
    m.Emissive = {light.Specular.r * 0.3f + m.Diffuse.r * 0.4f, light.Specular.g * 0.3f + m.Diffuse.r * 0.4f,
                  light.Specular.b * 0.3f + m.Diffuse.r * 0.4f, 1.0f};
  }
  device.device->SetMaterial(&m);
}

int KNEffectDust::Render() {
  if (g_HideEffects != 0) return 1;
  if (!IsAreaShown(Tag, 4)) return 0;
  RenderDevice* device = g_RenderDevice;
  if (kind != 1 || KNEffect::IsVisible() == 0 || device == nullptr) return 1;
  SetStoneMaterial(*device);
  device->SetRenderState(D3DRS_FOGENABLE, device->fogEnabled);
  // The second texture stage reuses the first coordinate set, so the grain is multiplied over the
  // stone's own texture.
  device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
  device->SetTexture(1, UseEffectTexture(kGrainTexture, kBillboardTextureLife));
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
  // The stones are solid, so they write depth to cover one another correctly.
  device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
  for (int i = 0; i < kStones; ++i)
    if (KNMesh* mesh = StoneMesh(i)) mesh->RenderAt(stones[i][0], stones[i][1], stones[i][2], 0, 0, 0, 0, 0);
  // Depth writes and the second stage are switched off again so that the grain does not carry over
  // into later draws.
  device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
  return 1;
}
