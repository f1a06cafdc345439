/*
 * Moves a mesh around a point or a followed object, carries its glow along, drops trail billboards
 * and draws the mesh. The constructor sets the start time and links the glow; mesh index and
 * duration are filled in afterwards. Each update derives the angle from the clock, places the
 * effect, moves the glow to that place and then leaves a trail from it, so the order matters.
 * Drawing either recolours the shared vertices for additive blending or lights the mesh through a
 * material.
 */
#include "game/effects/meshes/KNEffectMeshRotate.h"

#include <cmath>

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/meshes/EffectMeshVertices.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNObject.h"
#include "platform/Random.h"

namespace {

constexpr uint32_t kMeshLife = 180000;
uint32_t g_MeshRotateSerial = 0;

// A trail billboard of texture 0 at the position, rising from there by its motion.
KNEffectBillBoard* Trail(const KNEffect& at, int32_t life, float size, float growth, int32_t mode, uint32_t argb) {
  auto* b = new KNEffectBillBoard(0, life, size, size, size, growth, 1, 80);
  b->x = at.x, b->height = at.height, b->z = at.z;
  b->motionBase[0] = at.x, b->motionBase[1] = at.height, b->motionBase[2] = at.z;
  b->motionMode = mode;
  b->additiveBlend = 1;
  b->colourCurve = 0;
  b->SetColor(argb);
  // A billboard that could not be linked is still owned here and is freed; callers therefore have
  // to expect null.
  if (!LinkEffect(b)) {
    delete b;
    return nullptr;
  }
  return b;
}

}  // namespace

KNEffectMeshRotate::KNEffectMeshRotate(float x_, float y_, float z_, int32_t kind_, TreeNode* followed, int32_t,
                                       int32_t)
    : base{x_, y_, z_}, cycle(kind_ == 1 ? 2000 : 1000), kind(kind_) {
  x = x_, height = y_, z = z_;
  Target = followed;
  const uint32_t now = EffectClock();
  // The serial shifts the start in steps of 100 ms, a tenth of a 1000 ms turn, so effects made
  // together need not circle at the same angle. Kind 2 measures its progress from the start and
  // begins at once.
  start = kind == 2 ? now : now + NextSerial(g_MeshRotateSerial, 10) * 100;
  KNEffectBillBoard* b = nullptr;
  if (kind == 0) {
    b = new KNEffectBillBoard(11, 0, 0.8f, 1.0f, 0.8f, 0, 8, 80);
    b->SetColor(0xFF440000);
  } else if (kind == 1) {
    b = new KNEffectBillBoard(56, 0, 1.5f, 1.5f, 1.5f, 0, 1, 80);
    b->SetColor(0xFF55AAFF);
    b->colourCurve = 2;
  }
  // Other kinds carry no glow.
  if (b == nullptr) return;
  if (kind == 0) b->colourCurve = 0;
  b->additiveBlend = 1;
  b->x = x, b->height = height, b->z = z;
  // The link is set only for a billboard that the effect layer accepted; a rejected one is deleted
  // here.
  if (LinkEffect(b))
    glow = b;
  else
    delete b;
}

KNEffectMeshRotate::~KNEffectMeshRotate() {
  if (KNEffectBillBoard* b = glow.get()) EndEffect(b);
}

int KNEffectMeshRotate::FrameMove(uint32_t) {
  if (g_HideEffects != 0) return 1;
  if (visible == 0) return 0;
  const uint32_t now = EffectClock();
  IsVisible();
  // The difference shrinks as the clock advances, so the turn runs backwards: 250 ms before the
  // start p is 0.25 with a cycle of 1000, and 100 ms later it is 0.15.
  float p = static_cast<float>((start - now) % cycle) / static_cast<float>(cycle);
  const float turn = 2 * kEffectPi * p;
  const auto* object = dynamic_cast<const KNObject*>(Target);
  if (kind == 1 && object != nullptr) {
    yaw = object->angle;
    pitch = 0;
  } else {
    // Two spins about its own axis for each circle.
    yaw = 2 * turn;
  }
  // Kinds 2 and 3 run once over their duration. Computed in float, a duration of 0 ends
  // them within their first two updates; a start still ahead of the clock counts as not
  // begun rather than as a wrapped age.
  if (kind == 2 || kind == 3)
    p = static_cast<float>(static_cast<int32_t>(now - start)) / static_cast<float>(duration);
  // Has to come before the glow and the trail, which both copy the position set here.
  Place(turn);
  if (KNEffectBillBoard* b = glow.get()) b->x = x, b->height = height + (kind == 1 ? 0 : 0.2f), b->z = z;
  // Swings between 0.6 and 0.8; Render uses the size for the brightness as well.
  if (pulse == 1) size = std::sin(turn) * 0.1f + 0.7f;
  if (!LeaveTrail(p)) MarkRemoved(this);
  return 1;
}

// Circles at a radius of 1. Around a followed object it also floats 1 higher unless fixed. Without
// an object, or when its position cannot be had, the point given at construction serves.
void KNEffectMeshRotate::Place(float turn) {
  const float c = fixed == 1 ? 0 : std::cos(turn), s = fixed == 1 ? 0 : std::sin(turn);
  float fx = 0, fh = 0, fz = 0;
  if (Target != nullptr && FollowedPosition(Target, &fx, &fh, &fz)) {
    x = fx + c, height = fh + (fixed == 1 ? 0 : 1), z = fz + s;
  } else {
    x = base[0] + c, height = base[1], z = base[2] + s;
  }
}

bool KNEffectMeshRotate::LeaveTrail(float progress) {
  const int r = platform::rand();
  switch (kind) {
    case 1: {
      const float q = static_cast<float>(r % 5);
      // r = 7 gives q = 2: a puff 0.12 wide and 0.22 high.
      KNEffectBillBoard* b = Trail(*this, 800, 0, 0.0005f, 1, 0xFF6688AA);
      if (b != nullptr) {
        b->size[0] = b->size[2] = 0.05f * q + 0.02f;
        b->size[1] = 0.1f * q + 0.02f;
        b->motionHeight = 0;
      }
      return true;
    }
    case 2: {
      if (progress > 1) return false;
      // r = 7 gives a size of 0.2 * 12 = 2.4.
      if (KNEffectBillBoard* b = Trail(*this, 900, 0.2f * static_cast<float>(r % 20 + 5), 0.0005f, 3, 0xFF6677CC))
        b->motionHeight = 2.0f;
      return true;
    }
    case 3: {
      if (progress > 1) return false;
      // Lowers the trail's origin and this update's draw; Place sets the height anew next time, so
      // the drop does not add up.
      height -= 0.8f;
      if (KNEffectBillBoard* b = Trail(*this, 1500, 0.2f * static_cast<float>(r % 20 + 3), 0.00001f, 3, 0xFFFF0000)) {
        b->motionRadius = 1.0f;
        b->motionHeight = 5.0f;
      }
      return true;
    }
    default: return true;
  }
}

int KNEffectMeshRotate::Render() {
  if (g_HideEffects != 0) return 1;
  if (visible == 0) return 0;
  RenderDevice* device = g_RenderDevice;
  const bool additive = additiveBlend == 1;
  KNMesh* mesh = g_MeshManager != nullptr && device != nullptr && meshIndex >= 0
                     ? g_MeshManager->GetMesh(static_cast<uint32_t>(meshIndex), additive ? 1 : 0, kMeshLife)
                     : nullptr;
  if (mesh == nullptr) return 0;
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
  device->SetRenderState(D3DRS_LIGHTING, 0);
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  if (additive) {
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    // The brightness follows the size: about 0.95 at 0.6 and 0.59 at 0.8. Kind 1 keeps its full
    // colour. A mesh of another vertex layout is not written and draws with its own colours.
    RecolourEffectMesh(*mesh, ScaleArgb(channels, kind == 1 ? 1.0f : std::sin(kEffectPi * size)));
  } else {
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetRenderState(D3DRS_LIGHTING, 1);
    device->SetRenderState(D3DRS_FOGENABLE, device->fogEnabled);
    // White stands in when there is no scene. Each channel is 0.3 of the first light plus 0.2 of
    // the ground's first component: light 1.0 over ground 0.5 gives 0.4.
    float ground[4] = {1, 1, 1, 1};
    if (g_CurrentScene != nullptr) g_CurrentScene->GetGroundColor(ground, x, z);
    const D3DCOLORVALUE& light = device->lights[0].Diffuse;
    const D3DCOLORVALUE c{0.3f * light.r + 0.2f * ground[0], 0.3f * light.g + 0.2f * ground[0],
                          0.3f * light.b + 0.2f * ground[0], 1.0f};
    D3DMATERIAL9 material{};
    material.Diffuse = material.Ambient = material.Emissive = c;
    device->device->SetMaterial(&material);
  }
  // Written before every draw because other users of the shared mesh set these scales too.
  mesh->scaleXZ = mesh->scaleY = size;
  mesh->RenderAt(x, height, z, yaw, kind == 1 ? pitch : 0, kEffectPi / 2, 0, 0);
  RestoreSceneStates(*device);
  return 1;
}
