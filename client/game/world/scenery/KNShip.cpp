// Ships: hull mesh plus a skinned model.
#include "game/world/scenery/KNShip.h"

#include <numbers>

#include "game/render/RenderDevice.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/windows/options/OptionGlobals.h"

// The hull number becomes the mesh of part 0, cut to 16 bits, with texture 0. Nothing is loaded
// here: InitObject hands the look to the model, so the look has to be filled in by then.
KNShip::KNShip(int32_t shipType, int32_t shipSkinType, int32_t hullNumber) {
  type = shipType;
  skinType = shipSkinType;
  look.SetPart0(static_cast<uint16_t>(hullNumber), 0);
}

int KNShip::InitObject() {
  if (skinMesh == nullptr) {
    skinMesh = NewSceneryModel(*this, look);
    skinMesh->Build();
    // NewSceneryModel copies the plain heading, so the angle is set again to give the new model
    // its quarter turn.
    SetAngleAlias(0, angle, 0);
  }
  return 1;
}

void KNShip::SetPositionAlias(float px, float pheight, float pz) {
  x = px, height = pheight, z = pz;
  if (skinMesh != nullptr) skinMesh->x = px, skinMesh->y = pheight, skinMesh->z = pz;
}

void KNShip::SetAngleAlias(float a, float yaw, float c) {
  angle = yaw;
  if (skinMesh == nullptr) return;
  // A heading of 0 turns the model to about 1.57. The turn is added to the model's copy, not to
  // `angle`, so repeated calls do not pile it up.
  skinMesh->angles[0] = a, skinMesh->angles[1] = yaw + std::numbers::pi_v<float> / 2, skinMesh->angles[2] = c;
}

int KNShip::FrameMove(uint32_t) {
  if (!InNearArea(*this)) return 0;
  if (skinMesh == nullptr || IsInViewRange() != 1) return 1;
  D3DMATERIAL9& m = skinMesh->material;
  m = {};
  m.Diffuse = m.Specular = {0.7f, 0.7f, 0.7f, 0};
  m.Emissive = {0.3f, 0.3f, 0.3f, 0};
  skinMesh->FrameMove();
  return 1;
}

int KNShip::Render() {
  if (g_HideScenery != 0 || !InNearArea(*this)) return 0;
  KNObject::Render();
  RenderDevice* device = g_RenderDevice;
  if (skinMesh != nullptr && visible == 1 && device != nullptr) {
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    DrawSceneryModel(*skinMesh);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  }
  return 1;
}
