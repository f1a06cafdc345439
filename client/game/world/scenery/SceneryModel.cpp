// The shared pieces of the animated scenery.
#include "game/world/scenery/SceneryModel.h"

#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/KNEffect.h"
#include "game/render/RenderDevice.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/world/KNObject.h"

namespace {

constexpr int kNearAreas = 4;

}  // namespace

KNSkinMesh* NewSceneryModel(KNObject& object, const SceneryLook& look) {
  auto* model = new KNSkinMesh(&look.parts[0][0], look.grades, object.skinType, 0, nullptr, 0, 0, 0, 0);
  model->owner = &object;
  model->x = object.x, model->y = object.height, model->z = object.z;
  // The object's plain angle goes in here; a ship adds its quarter turn afterwards through
  // SetAngleAlias.
  model->angles[1] = object.angle;
  return model;
}

// An existing model is kept and just has its meshes built again, so this undoes
// ReleaseSceneryModel as well as filling in a model that was never made.
void RestoreSceneryModel(KNObject& object, const SceneryLook& look) {
  if (object.skinMesh == nullptr) object.skinMesh = NewSceneryModel(object, look);
  object.skinMesh->Build();
}

void ReleaseSceneryModel(KNObject& object) {
  if (object.skinMesh != nullptr) object.skinMesh->ReleaseMeshes();
}

void SkinnedScenery::RestoreDeviceObjects() { RestoreSceneryModel(*this, look); }

void SkinnedScenery::InvalidateDeviceObjects() { ReleaseSceneryModel(*this); }

// Without a model the request is dropped, not remembered for a model made later.
void SkinnedScenery::SetMotion(int32_t index) {
  if (skinMesh != nullptr) skinMesh->SetMotion(index);
}

bool InNearArea(const KNObject& object) { return IsAreaShown(object.Tag, kNearAreas); }

D3DCOLORVALUE GroundColourAt(float x, float z) {
  // Starts as white so that a missing scene leaves the lit colour unchanged by the ground.
  float g[4] = {1, 1, 1, 1};
  if (g_CurrentScene != nullptr) g_CurrentScene->GetGroundColor(g, x, z);
  return {g[0], g[1], g[2], g[3]};
}

D3DCOLORVALUE SunColour() {
  const RenderDevice* device = g_RenderDevice;
  if (device == nullptr) return {1, 1, 1, 0};
  const float* s = device->sunLightColour;
  return {s[0], s[1], s[2], s[3]};
}

D3DCOLORVALUE AmbientColour() {
  const RenderDevice* device = g_RenderDevice;
  if (device == nullptr) return {0.69f, 0.69f, 0.69f, 0};
  const float* a = device->secondLightColour;
  return {a[0], a[1], a[2], a[3]};
}

void SetSunlitMaterial(KNSkinMesh& model, D3DCOLORVALUE c) {
  const D3DCOLORVALUE a = AmbientColour();
  D3DMATERIAL9& m = model.material;
  m.Diffuse = c;
  // The alpha of ambient, specular and emissive is not written and keeps the value the model
  // already had.
  m.Ambient.r = m.Ambient.g = m.Ambient.b = 0;
  m.Specular.r = m.Specular.g = m.Specular.b = 1.0f;
  // The lift takes red for all three channels, so it adds an even grey. With a red of 0.8 and an
  // ambient of 0.4, each emissive channel is 0.16 + 0.32 = 0.48.
  const float lift = 0.4f * c.r;
  m.Emissive.r = 0.4f * a.r + lift, m.Emissive.g = 0.4f * a.g + lift, m.Emissive.b = 0.4f * a.b + lift;
}

uint32_t SceneryAlphaRef() {
  const RenderDevice* device = g_RenderDevice;
  // Without a device the stricter 255 is used too.
  return device != nullptr && device->bitsPerPixel == 32 ? 170 : 255;
}

int DrawSceneryModel(KNSkinMesh& model) { return model.Render(0, 1.0f, 0); }
