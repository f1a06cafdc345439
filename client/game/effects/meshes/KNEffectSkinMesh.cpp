/*
 * Sets up, rebuilds and draws an effect made of one skinned model, or of two with the second
 * riding on the first, and leaves successor effects when it is destroyed. The appearance arrays
 * must be filled before the models are created, since the models are built from them. Drawing puts
 * the current colour into the main model's material, lets the blend mode complete it, then copies
 * it to the second model, which is posed from a bone of the first. Losing the device releases only
 * the meshes; the model objects stay and are built again.
 */
#include "game/effects/meshes/KNEffectSkinMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/effects/KNEffect.h"
#include "game/effects/skills/KNSkillFire.h"
#include "game/effects/skills/SkillPieces.h"
#include "game/render/RenderDevice.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

constexpr uint32_t kMsPerUnit = 200, kLongestTravel = 5000;
constexpr int32_t kModelFrameTime = 80;  // ms
constexpr int32_t kOrbitSkin = 20;
constexpr uint32_t kOrbitTime = 3000;  // ms

KNSkinMesh* NewModel(const uint16_t* look, const uint8_t* extras, int32_t skin, int32_t argument) {
  auto* model = new KNSkinMesh(look, extras, skin, argument, nullptr, 0, 0, 0, 0);
  model->Build();
  model->frameTime = kModelFrameTime;
  return model;
}

}  // namespace

KNEffectSkinMesh::KNEffectSkinMesh(int32_t skinKind, const float start[3], const float target[3], int32_t kind_,
                                   TreeNode* followed)
    : kind(kind_) {
  type = kSkinMeshEffectType;
  skinType = skinKind;
  Target = followed;
  std::copy(start, start + 3, startPosition);
  std::copy(target, target + 3, targetPosition);
  // Placed at its start, so a figure that does not move is not drawn at the world's origin.
  x = start[0], height = start[1], z = start[2];
  const uint32_t units = WholeUnits(PointDistance(start, target));
  // 7 units take 1400 ms and 25 or more take 5000. A distance of 0 gives 1, not 0, because 0 would
  // mean endless.
  travelTime = std::clamp(kMsPerUnit * units, 1u, kLongestTravel);
}

KNEffectSkinMesh::~KNEffectSkinMesh() {
  delete secondModel;
  secondModel = nullptr;
  if (FollowUpsAllowed()) LeaveFollowUps();
}

// Runs from the destructor and uses only this object's plain fields and its target. The orbiting
// figure gets kind 0 with movement type 3, which matches neither condition here, so it leaves
// nothing in turn and the chain ends.
void KNEffectSkinMesh::LeaveFollowUps() const {
  if (kind == 0 && movementType == 2 && noTrail == 0)
    CreateEffect<KNSkillFire>(targetPosition, 0, static_cast<TreeNode*>(nullptr), 0xFFFFFFFFu, 0x22331100u);
  if (kind != 1) return;
  const float origin[3] = {0, 0, 0};
  auto* orbit = new KNEffectSkinMesh(kOrbitSkin, targetPosition, origin, 0, Target);
  std::memcpy(orbit->appearance, appearance, sizeof appearance);
  std::memcpy(orbit->appearanceExtras, appearanceExtras, sizeof appearanceExtras);
  // Needs the appearance copied above. The scale below comes after it, as building a model sets
  // the scale itself.
  orbit->CreateModels(0);
  // Replaces the travel time the constructor derived from the distance to the dummy origin.
  orbit->travelTime = kOrbitTime;
  if (KNSkinMesh* model = orbit->skinMesh) model->scaleX = model->scaleY = model->scaleZ = 0.2f;
  orbit->blendMode = 0;
  orbit->colourMode = 0;
  orbit->phase = yaw;
  orbit->movementType = 3;
  if (!LinkEffect(orbit)) delete orbit;
}

void KNEffectSkinMesh::SetPositionAlias(float px, float pheight, float pz) {
  startPosition[0] = px, startPosition[1] = pheight, startPosition[2] = pz;
  KNObject::SetPosition(px, pheight, pz);
}

// Builds only what is missing, so repeated calls keep existing models. The argument goes to the
// single model, or to the rider when there are two; the mount then gets 0.
int KNEffectSkinMesh::CreateModels(int32_t argument) {
  if (secondSkinKind < 0) {
    if (skinMesh == nullptr) {
      skinMesh = NewModel(appearance, appearanceExtras, skinType, argument);
      skinMesh->scaleX = skinMesh->scaleY = skinMesh->scaleZ = scale;
    }
  } else {
    if (skinMesh == nullptr) {
      skinMesh = NewModel(appearance, appearanceExtras, skinType, 0);
      skinMesh->owner = this;
      skinMesh->poseType = 0;
    }
    if (secondModel == nullptr) {
      secondModel = NewModel(secondAppearance, appearanceExtras, secondSkinKind, argument);
      // A rider on a mount of kind 20: pose 4 for look 7, else the seat of that mount.
      const int pose = skinType == kOrbitSkin ? (secondAppearance[0] == 7 ? 4 : 3) : 2;
      // On any mount other than kind 20 the pose is 2.
      secondModel->SetBaseRotation(pose, skinType);
    }
  }
  // Both branches above guarantee a main model, so it is used without a test. Motion 0 is timed
  // from now.
  if (movementType == 10) {
    skinMesh->currentMotion = 0;
    skinMesh->motionStartTime = EffectClock();
  }
  return 1;
}

void KNEffectSkinMesh::RestoreDeviceObjects() {
  if (skinMesh == nullptr) skinMesh = new KNSkinMesh(appearance, appearanceExtras, skinType, 0, nullptr, 0, 0, 0, 0);
  if (secondModel == nullptr && secondSkinKind >= 0)
    secondModel = new KNSkinMesh(secondAppearance, appearanceExtras, secondSkinKind, 0, nullptr, 0, 0, 0, 0);
  // Models that survived the device loss and those just created are built in the same pass.
  for (KNSkinMesh* model : {skinMesh, secondModel})
    if (model != nullptr) model->Build();
}

void KNEffectSkinMesh::InvalidateDeviceObjects() {
  for (KNSkinMesh* model : {skinMesh, secondModel})
    if (model != nullptr) model->ReleaseMeshes();
}

int KNEffectSkinMesh::Render() {
  // The option that hides effects spares kinds 3 to 6.
  if (g_HideEffects != 0 && (kind < 3 || kind > 6)) return 1;
  if (skinMesh == nullptr || hidden != 0 || IsInViewRange() != 1) return 1;
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr || device->device == nullptr) return 1;
  D3DMATERIAL9& material = skinMesh->material;
  material.Diffuse = {currentColour[0], currentColour[1], currentColour[2], currentColour[3]};
  material.Specular = {1, 1, 1, material.Specular.a};
  // Follows the diffuse colour, from which mode 2 derives its glow, and precedes the copy to the
  // second model, which thereby gets the finished material.
  ApplyBlend();
  if (secondModel != nullptr) secondModel->material = material;
  skinMesh->Render(0, 1.0f, 0);
  if (secondModel != nullptr) {
    const float s = secondModelScale;
    // Read after the main model has rendered. The offsets and factor below compensate for the
    // rider's scale: s = 2 passes -0.74, 0.5 and 0.4.
    secondModel->poseMatrix = skinMesh->capturedBone;
    secondModel->Render(-0.37f * s, 1 / s, 0.2f * s);
  }
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
  return 1;
}

// Relies on Render having checked the device and the main model.
void KNEffectSkinMesh::ApplyBlend() const {
  RenderDevice& device = *g_RenderDevice;
  D3DMATERIAL9& material = skinMesh->material;
  device.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device.SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
  device.SetRenderState(D3DRS_ALPHATESTENABLE, 0);
  // Each mode replaces the emissive colour but keeps its alpha.
  const float e = material.Emissive.a;
  switch (blendMode) {
    case 0:
      device.SetRenderState(D3DRS_FOGENABLE, 1);
      device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
      device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
      device.SetRenderState(D3DRS_ZWRITEENABLE, 1);
      material.Emissive = {0, 0, 0, e};
      break;
    case 1:
    case 2: {
      device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
      device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
      device.SetRenderState(D3DRS_ZWRITEENABLE, 0);
      const D3DCOLORVALUE& d = material.Diffuse;
      // Mode 1 adds a fixed grey glow; mode 2 glows with 0.69 of the current colour, so a channel
      // of 0.5 gives 0.345.
      material.Emissive = blendMode == 1 ? D3DCOLORVALUE{0.3f, 0.3f, 0.3f, e}
                                         : D3DCOLORVALUE{d.r * 0.69f, d.g * 0.69f, d.b * 0.69f, e};
      break;
    }
    default:
      // The screen colour is multiplied by itself before the model is added: 0.5 behind it drops
      // to 0.25, so dark areas darken and white stays.
      device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_DESTCOLOR);
      device.SetRenderState(D3DRS_ZWRITEENABLE, 0);
      material.Emissive = {0, 0, 0, e};
      break;
  }
}
