// The outline around a targeted character: each part drawn a second time, a little larger
// and pushed away from the eye, flat in the character's outline colour, so that only a rim
// shows around the body.
#include <initializer_list>

#include "game/characters/KNHuman.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/ShadowCasterPass.h"
#include "game/render/mesh/KNMesh.h"
#include "game/render/mesh/ListedTexture.h"
#include "game/render/skin/CMesh.h"
#include "game/render/skin/KNSkinMesh.h"
#include "game/world/KNCamera.h"
#include "platform/d3d9/Device.h"

namespace {

// Which of the current scene's two targets the part's character is: 0, 1, or -1.
int TargetSlot(const KNSkinMesh& model) {
  // A character that is in both slots counts as slot 0.
  if (model.owner == nullptr || g_CurrentScene == nullptr) return -1;
  for (int slot = 0; slot < 2; ++slot)
    if (g_CurrentScene->Targets[slot] != nullptr && g_CurrentScene->Targets[slot] == model.owner) return slot;
  return -1;
}

D3DXVECTOR3 EyePosition() {
  KNCamera* camera = g_ObjectManager != nullptr ? g_ObjectManager->Camera : nullptr;
  // Without a camera the world origin stands in for the eye, so the outline still has a direction
  // to move in.
  if (camera == nullptr) return {0, 0, 0};
  const float* eye = camera->GetEye();
  return {eye[0], eye[1], eye[2]};
}

// The colour comes from the texture factor alone, but alpha still comes from the part's texture,
// so its transparent areas stay cut out of the rim.
void SetOutlineStates(RenderDevice& device, uint32_t colour) {
  device.SetRenderState(D3DRS_TEXTUREFACTOR, colour);
  device.SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
  device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device.SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  device.SetRenderState(D3DRS_FOGENABLE, 0);
  device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
  device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
}

// Writes fixed values instead of ones saved beforehand, so they have to match what the draws that
// follow expect.
void RestoreStates(RenderDevice& device) {
  device.SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  device.SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
  device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device.SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  device.SetRenderState(D3DRS_FOGENABLE, 1);
  device.SetRenderState(D3DRS_ALPHATESTENABLE, 1);
}

}  // namespace

// Runs inside DrawSkinned and issues its draw with the buffers, declaration and shader still bound
// there, replacing just the bone registers, texture and states.
void CMesh::DrawOutline() {
  if (g_ShadowCasterPass != 0 || (g_ObjectManager != nullptr && g_ObjectManager->OutlineSuppressed != 0)) return;
  const int slot = TargetSlot(*owner);
  // A slot of 0 or 1 also proves that the owner and the current scene exist, so neither is tested
  // again below.
  if (slot < 0 || owner->owner->hidden == 1) return;
  // The outline needs the model's position, which the first bone reference carries.
  if (boneCount == 0 || boneMatrixRefs[0] == nullptr) return;
  RenderDevice& device = *g_RenderDevice;
  const D3DXMATRIX& first = *boneMatrixRefs[0];
  const D3DXVECTOR3 position{first(3, 0), first(3, 1), first(3, 2)};
  const D3DXVECTOR3 eye = EyePosition();
  D3DXVECTOR3 away{position.x - eye.x, position.y - eye.y, position.z - eye.z};
  D3DXVec3Normalize(&away, &away);
  D3DXMATRIX shift, grow;
  // Being 0.1 units farther from the eye, the copy loses the depth test behind the body and shows
  // only where it reaches past the silhouette.
  D3DXMatrixTranslation(&shift, 0.1f * away.x, 0.1f * away.y, 0.1f * away.z);
  const float base = owner->skinType == 41 && owner->classFlag == 0 ? 0.94f : 1.0f;
  // The scale rises with the length of the bone's position: a length of 1000 gives 1.02, or 0.96
  // on skin type 41 with classFlag 0.
  const float s = base + 0.00002f * D3DXVec3Length(&position);
  D3DXMatrixScaling(&grow, s, s, s);
  // The normal registers need no restoring, since each DrawSkinned call writes its own before
  // drawing.
  SetBoneRegisters(grow, shift);

  if (slot == 0 && g_CurrentScene->Kind != kKindSelectChar) {
    // A reference to the model's own material, so the grey stays after this call and parts drawn
    // later take it up through SetShaderConstants.
    D3DMATERIAL9& m = owner->material;
    for (D3DCOLORVALUE* c : {&m.Diffuse, &m.Specular, &m.Emissive}) c->r = c->g = c->b = 0.5f;
  }
  device.SetTexture(0, UseListedTexture(false, textureIndex, kPartTextureLife));
  // The target in this slot is the model's owner, so this is that character's own colour.
  SetOutlineStates(device, g_CurrentScene->Targets[slot]->BodyColor);
  device.device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, mesh->subsets[0].vertexCount, 0, triangleCount);
  RestoreStates(device);
}
