// Houses: kinds, extra meshes, light overlay, smoke and sparkles.
#include "game/world/objects/KNHouse.h"

#include <cmath>
#include <numbers>

#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/core/sound/CSound.h"
#include "game/core/sound/SoundManager.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/bursts/KNEffectParticle.h"
#include "game/field/KNFieldScene.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/mesh/KNMesh.h"
#include "game/render/texture/TextureManager.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNCamera.h"
#include "game/world/terrain/KNGround.h"
#include "platform/Random.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int32_t kSmokeTexture = 151;
constexpr uint32_t kModelTextureLife = 10000;
constexpr int kWheelSound = 6, kSparkleSound = 39;

struct LightMeshOf {
  int32_t type, mesh;
};
constexpr LightMeshOf kLightMeshes[] = {{195, 196},   {274, 281},   {292, 293},   {490, 491},   {697, 698},
                                        {699, 700},   {1520, 1521}, {1526, 1527}, {1535, 1536}, {1665, 1666},
                                        {1695, 1696}, {1993, 1994}, {2005, 2006}};

// Chimneys of a kind-2 house: radius, angle offset and the puff numbers (first..last).
struct Chimneys {
  // A negative radius puts the chimney on the opposite side of the house. When first is greater
  // than last, as in {0, 0, 1, 0}, the loop has nothing to do and no smoke rises.
  float radius, offset;
  int first, last;
};
Chimneys ChimneysOf(int32_t type) {
  switch (type) {
    case 274: return {1.0f, 0, 0, 0};
    case 195: return {0.8f, 0, 0, 3};
    case 697: return {-1.0f, 0, 0, 0};
    case 699: return {1.0f, 0, 0, 3};
    case 1520: case 1535: case 1695: return {0, 0, 1, 0};  // none
    case 1993: return {1.5f, kPi / 4, 0, 3};
    default: return {1.8f, 0, 1, 5};
  }
}
// Indexed by puff number, so the ranges in ChimneysOf must stay within 0..5.
constexpr float kPuffAngles[6] = {-1.346397f, 0, kPi / 2, kPi, 3 * kPi / 2, 5.105088f};

uint32_t Now() { return g_TimerManager != nullptr ? g_TimerManager->GetServerTime() : 0; }
KNCamera* Camera() { return g_ObjectManager != nullptr ? g_ObjectManager->GetCamera() : nullptr; }
// Null when the object manager, the camera or its target is missing; callers treat that as nobody
// to follow.
KNObject* Followed() {
  KNCamera* camera = Camera();
  return camera != nullptr ? camera->GetTarget() : nullptr;
}
KNMesh* MeshNumber(int32_t number) {
  return g_MeshManager != nullptr && number >= 0 ? g_MeshManager->GetMesh(static_cast<uint32_t>(number), 0, kObjectMeshLife)
                                                 : nullptr;
}
CSound* Sound(int index) { return g_SoundManager != nullptr ? g_SoundManager->GetSound(index) : nullptr; }
// The playing check lets callers ask repeatedly without restarting the sound.
void PlayOnce(int index, uint32_t flags) {
  if (CSound* sound = Sound(index); sound != nullptr && sound->IsPlaying() == 0) sound->Play(flags);
}

KNEffectBillBoard* Puff(int32_t texture, int32_t life, float sx, float sy, float sz, float growth) {
  return new KNEffectBillBoard(texture, life, sx, sy, sz, growth, 1, 80);
}
// Takes over the effect: one that cannot be linked is deleted, so callers must finish setting it
// up first and not touch it afterwards.
void Link(KNEffect* effect) {
  if (!LinkEffect(effect)) delete effect;
}

}  // namespace

// Reads type, which therefore has to be set beforehand. Type 195 gets mesh 196; types not in the
// table keep 280.
int KNHouse::InitObject() {
  lightMesh = 280;
  for (const LightMeshOf& entry : kLightMeshes)
    if (entry.type == type) lightMesh = static_cast<int16_t>(entry.mesh);
  return 1;
}

// The wheel offsets are worked out only if houseKind is already 5, and they use the member angle,
// hence SetAngle first. At angle 0 they are about (1.12, 1.41) and (-1.12, 1.41): two points on a
// circle of radius 1.8, mirrored across the z axis. RenderParts adds them to the house position.
void KNHouse::SetAngleAlias(float a, float yaw, float c) {
  SetAngle(a, yaw, c);
  if (houseKind != 5) return;
  constexpr float k = 0.8975979f;  // 2 pi / 7
  wheelOffsets[0] = std::cos(k - angle) * 1.8f, wheelOffsets[1] = std::sin(k - angle) * 1.8f;
  wheelOffsets[2] = -std::cos(-angle - k) * 1.8f, wheelOffsets[3] = -std::sin(-angle - k) * 1.8f;
}

int KNHouse::IsInViewRange() {
  const KNMesh* mesh = Mesh();
  const KNCamera* camera = Camera();
  if (mesh == nullptr || camera == nullptr) return visible = 0;
  const float dx = x - camera->eye[0], dy = height - camera->eye[1], dz = z - camera->eye[2];
  // A camera inside the mesh's radius sees the house whichever way it looks. The direction test
  // below could otherwise hide a house whose centre lies behind the viewer.
  if (mesh->radius >= std::sqrt(dx * dx + dy * dy + dz * dz)) return visible = 1;
  // A positive dot product means the centre is in front of the camera; only then is the screen
  // test made.
  if (dx * camera->viewDir[0] + dy * camera->viewDir[1] + dz * camera->viewDir[2] > 0) return visible = IsOnScreen();
  return visible = 0;
}

int KNHouse::FrameMove(uint32_t) {
  IsInViewRange();
  const uint32_t now = Now();
  // One full turn in 20 seconds: 5000 ms gives pi/2. The wrap from 2 pi to 0 is the same position,
  // so the wheels do not jump.
  spinAngle = static_cast<float>(now % 20000) / 10000 * kPi;
  KNObject* followed = Followed();
  // With nobody to follow, smoke and sparkles stop and targetIndoors keeps its last value.
  if (followed == nullptr) return 1;
  targetIndoors = followed->GetCellBit3() == 1 ? 1 : 0;
  // Chimney and column smoke is made only for a visible house, while the sparkles of kind 4 also
  // run out of view. PuffColumns checks its own interval, as that depends on the type.
  if (houseKind == 2 && visible == 1 && now - lastPuffTime > 200) PuffChimneys(now);
  if (houseKind == 3 && visible == 1) PuffColumns(now);
  if (houseKind == 4 && now - lastPuffTime > 200) Sparkle(now);
  return 1;
}

// Each pass makes one puff per chimney number: type 195 uses 0 to 3, and type 274 only 0. The
// single roll r, 0 to 4, sets both size and displacement, so the width runs from 0.1 to 0.5 and
// larger puffs sit farther off.
void KNHouse::PuffChimneys(uint32_t now) {
  const Chimneys c = ChimneysOf(type);
  for (int i = c.first; i <= c.last && g_HideEffects == 0; ++i) {
    const float r = static_cast<float>(platform::rand() % 5);
    KNEffectBillBoard* puff = Puff(kSmokeTexture, 1500, 0.1f * r + 0.1f, 0.15f * r + 0.12f, 0.1f * r + 0.1f, 0.0005f);
    puff->anchorBottom = 1;
    puff->SetColor(0xFFFFFFFF);
    const float a = c.offset + angle + kPuffAngles[i];
    puff->x = x - std::cos(a) * c.radius - 0.05f * r;
    puff->height = height + 0.3f;
    puff->z = z + std::sin(a) * c.radius - 0.05f * r;
    Link(puff);
  }
  // Set even when effects are hidden, which keeps the interval running.
  lastPuffTime = now;
}

// Puffs rise along an arc around the house. Types 1526 and 2005 make four every 300 ms and also
// have a sound; the others make two every 100 ms, and type 1665 makes none.
void KNHouse::PuffColumns(uint32_t now) {
  if (type == 1665) return;
  const bool slow = type == 1526 || type == 2005;
  if (now - lastPuffTime < (slow ? 300u : 100u)) return;
  float radius = 3.2f, step = 0.1f, turn = 0, base = 0.4f, lift = 0.3f;
  int count = 2;
  if (type == 1526) {
    const KNGround* ground = g_CurrentScene != nullptr ? g_CurrentScene->Ground : nullptr;
    radius = 4.0f, step = 0.2f, count = 4, turn = 1.0f, base = 0.8f;
    // Used only by type 1526: its puffs start 1.9 below the house height, except on field 9, 28,
    // where they start level with it.
    lift = ground != nullptr && ground->fieldX == 9 && ground->fieldY == 28 ? 0 : -1.9f;
  } else if (type == 2005) {
    radius = 2.5f, step = 0.2f, count = 4, turn = 6.4f, base = 0.8f;
  }
  if (slow) {
    // The point on the arc where the first puff starts, before its random shift. The sound is
    // judged by the distance to this point and not to the house's centre.
    const float u = 0.3f * turn + angle + kPi / 2;
    const KNObject* followed = Followed();
    if (followed != nullptr &&
        std::hypot(followed->x - (x - std::cos(u) * radius), followed->z - (z + std::sin(u) * radius)) <= 7) {
      // Renewed on every pass with the followed object within 7 units, whereas the loop itself is
      // started only if it is not yet playing.
      g_LoopingSoundStamp = now;
      PlayOnce(kWheelSound, DSBPLAY_LOOPING);
    }
  }
  const float r = static_cast<float>(platform::rand() % 5);
  for (int i = 0; i < count && g_HideEffects == 0; ++i) {
    // Puffs grow along the arc: for type 1526 with r at 4, the sizes run from 1.4 for the first to
    // 2.3 for the fourth.
    const float size = 0.3f * static_cast<float>(i) + 0.15f * r + base;
    KNEffectBillBoard* puff = Puff(kSmokeTexture, 1500, size, size, size, 0.0005f);
    puff->hideable = 3;
    puff->anchorBottom = 1;
    puff->SetColor(0xFFFFFFFF);
    // Every further puff steps back by `step` radians, which spreads them along the arc instead of
    // stacking them.
    const float u = 0.3f * turn + angle - static_cast<float>(i) * step + kPi / 2;
    const float e = type == 1526 ? 0.15f * r : 0.05f * r;
    puff->x = x - std::cos(u) * radius - e;
    puff->height = type == 1526 ? height + lift : height + 0.3f;
    puff->z = z + std::sin(u) * radius - e;
    Link(puff);
  }
  lastPuffTime = now;
}

// Zone type 2 gets white smoke with ordinary blending, other zones blue additive sparks. The
// particle burst made with each one is the same in both cases.
void KNHouse::Sparkle(uint32_t now) {
  const bool smoky = g_ZoneType == 2;
  const int32_t texture = smoky ? kSmokeTexture : 0;
  for (int i = 0; i < 5 && g_HideEffects == 0; ++i) {
    // Runs from -5 to 4, so a lifetime lies between 1000 and 1900 ms.
    const float o = static_cast<float>(platform::rand() % 10 - 5);
    KNEffectBillBoard* spark =
        Puff(texture, static_cast<int32_t>((o + 15) * 100), 0.1f * o + 0.3f, 0.6f * o + 1.5f, 0.1f * o + 0.3f, 0.0001f);
    spark->anchorBottom = 0;
    spark->additiveBlend = smoky ? 0 : 1;
    spark->SetColor(smoky ? 0xFFFFFFFF : 0xFF00AAFF);
    spark->x = x + 0.05f * o, spark->height = height + 1, spark->z = z + 0.05f * o;
    spark->motionMode = 1;
    spark->motionHeight = 1.5f;
    // Copied after the position is set, because the motion starts from this base.
    spark->motionBase[0] = spark->x, spark->motionBase[1] = spark->height, spark->motionBase[2] = spark->z;
    Link(spark);
    Link(new KNEffectParticle(x, height + 1, z, 0, 3, 0.05f, 0xFF005588, 0, 56, 1.0f, 0, 0, 0, 0, 1000));
  }
  // Hiding effects silences the sound as well. Otherwise it plays when the camera's follow point
  // is within 3 units.
  if (g_HideEffects == 0) {
    const KNCamera* camera = Camera();
    if (camera != nullptr && std::hypot(camera->followX - x, camera->followZ - z) <= 3) PlayOnce(kSparkleSound, 0);
  }
  lastPuffTime = now;
}

bool KNHouse::FollowedNear() const {
  const KNObject* followed = Followed();
  return followed != nullptr && std::fabs(followed->x - x) < 6 && std::fabs(followed->z - z) < 6;
}

// The body is drawn with blending off, then the extra parts of a visible house. RenderParts uses
// g_RenderDevice unchecked and depends on the test made here.
int KNHouse::Render() {
  if (g_HideScenery != 0) return 0;
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr) return 0;
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  if (houseKind == 11) {
    if (Followed() == nullptr) return 1;
    const bool near = FollowedNear();
    // A house of kind 11 is blended only while the followed object is within 6 units on both axes.
    if (near) device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    KNMesh* mesh = Mesh();
    if (mesh == nullptr) return 0;
    mesh->RenderAt(x, height, z, angle, 0, 0, 0, 0);
    if (near) device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  } else {
    KNObject::Render();
  }
  if (visible == 1 && RenderParts() == 0) return 0;
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  return 1;
}

// Both neighbouring meshes are looked up for every kind, but a case tests only those it draws, so
// a missing type + 2 does not matter to kind 0 or 1.
int KNHouse::RenderParts() {
  RenderDevice& device = *g_RenderDevice;
  KNMesh* first = MeshNumber(type + 1);
  KNMesh* second = MeshNumber(type + 2);
  switch (houseKind) {
    case 0: {
      // The type + 1 part is left out while the followed object is indoors. Returning 1 counts
      // that as success, so Render carries on.
      if (Followed() == nullptr || targetIndoors != 0) return 1;
      if (first == nullptr) return 0;
      const bool near = FollowedNear();
      if (near) {
        device.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_DESTCOLOR);
      }
      first->RenderAt(x, height, z, angle, 0, 0, 0, 0);
      // Restores the usual destination factor, which would otherwise stay at DESTCOLOR for later
      // blended draws.
      if (near) device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
      return 1;
    }
    case 1:
      if (first == nullptr) return 0;
      return first->RenderAt(x, height + 5.22f, z, angle - kPi / 2, spinAngle, kPi / 2, 0, 0);
    case 4:
      if (first == nullptr || second == nullptr) return 0;
      // Two copies of the first part turn one way at different heights while the second part
      // between them turns the other way.
      first->RenderAt(x, height + 0.45f, z, -spinAngle, 0, 0, 0, 0);
      first->RenderAt(x, height + 2.7f, z, -spinAngle, 0, 0, 0, 0);
      return second->RenderAt(x, height + 2, z, spinAngle, 0, 0, 0, 0);
    case 5:
      if (first == nullptr || second == nullptr) return 0;
      // The same mesh is drawn twice at the offsets from SetAngleAlias, with opposite spin so that
      // the wheels turn against each other.
      first->RenderAt(x + wheelOffsets[0], height + 1.2f, z + wheelOffsets[1], angle - kPi / 2, spinAngle, kPi / 2, 0, 0);
      first->RenderAt(x + wheelOffsets[2], height + 1.2f, z + wheelOffsets[3], angle - kPi / 2, -spinAngle, kPi / 2, 0,
                      0);
      return second->RenderAt(x, height, z, angle, 0, 0, 0, 0);
    case 6: case 7: case 8: case 9: {
      static constexpr int32_t kSteps[4] = {1, 20, 32, 61};
      static constexpr char kModes[4] = {6, 101, 100, 6};
      // Kind 7 takes index 1: mesh type + 20, drawn with mode 101.
      KNMesh* part = MeshNumber(type + kSteps[houseKind - 6]);
      if (part == nullptr) return 0;
      return part->RenderAt(x, height, z, angle, 0, 0, kModes[houseKind - 6], 0);
    }
    case 2: case 3:
      return RenderLightOverlay(device);
    default:
      return 1;
  }
}

// Draws the lightMesh chosen by InitObject over the house at the same place. Zone types 0, 3 and 4
// combine it with a second texture stage at doubled brightness; other zones use one stage with
// ordinary alpha blending.
int KNHouse::RenderLightOverlay(RenderDevice& device) {
  device.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  D3DMATERIAL9 material{};
  material.Diffuse = {0.5f, 0.5f, 0.5f, 0.5f};
  material.Ambient = material.Specular = {0.5f, 0.5f, 0.5f, 0};
  device.device->SetMaterial(&material);
  KNMesh* overlay = MeshNumber(lightMesh);
  if (overlay == nullptr) return 0;
  device.SetRenderState(D3DRS_LIGHTING, 1);
  // Both sides of the overlay's faces are drawn; culling is put back after the draw.
  device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  const bool snowy = g_ZoneType == 0 || g_ZoneType == 3 || g_ZoneType == 4;
  const bool columns = type == 292 || type == 490 || type == 1526 || type == 1665 || type == 2005;
  IDirect3DTexture9* stage1 =
      g_TextureManager != nullptr ? g_TextureManager->UseTexture(TextureList::Model, snowy ? 2 : 9, kModelTextureLife)
                                  : nullptr;
  device.SetTexture(1, stage1);
  if (snowy) {
    device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCCOLOR);
    device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_DESTALPHA);
    device.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
  } else {
    device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device.SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    device.SetRenderState(D3DRS_ZWRITEENABLE, 0);
    device.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  }
  // The mesh is fetched by number and several house types can share 280, so its texture slot is
  // chosen anew before each draw.
  overlay->textureIndices[0] = snowy ? 2 : columns ? 1 : 8;
  overlay->RenderAt(x, height, z, angle, 0, 0, snowy ? 4 : 7, 0);
  device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device.SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device.SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  // The source factor is left at ONE and not SRCALPHA. Render then turns blending on, so a later
  // draw that needs another factor has to set it.
  device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  return 1;
}
