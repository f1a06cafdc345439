// Drawing of a plain world object: its material from the zone and the ground under it, the
// fade of an object that hides the followed character, and the static mesh.
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/texture/TextureManager.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNObject.h"
#include "game/world/WorldCoordinates.h"
#include "game/world/sky/KNSky.h"

namespace {

constexpr uint32_t kReflectionTextureLife = 5000;

D3DCOLORVALUE Grey(float v, float a) { return {v, v, v, a}; }

bool ReflectsSky(int32_t type) { return type == 1934 || type == 1976 || type == 1977; }

// A mesh whose first model texture is named "N..." has no alpha worth testing; the
// glass-like meshes 156..185 are blended whatever their texture.
bool DrawsOpaque(const KNMesh& mesh, int32_t type) {
  // Judged by the first subset's texture alone; when that can't be looked up the answer is false,
  // and the mesh is alpha-tested and blended.
  if ((type >= 156 && type <= 185) || g_TextureManager == nullptr || mesh.subsetCount == 0) return false;
  const TextureListEntry* entry = g_TextureManager->Entry(TextureList::Model, mesh.textureIndices[0]);
  return entry != nullptr && entry->fileName[0] == 'N';
}

// The sky's texture mirrored on stage 1 of the reflecting meshes.
bool BindSkyReflection(RenderDevice& device) {
  const KNScene* current = g_CurrentScene;
  const KNSky* sky = current != nullptr ? current->Sky : nullptr;
  if (sky == nullptr || g_TextureManager == nullptr || sky->targetTexture < 0 || sky->targetTexture > 511) return false;
  device.SetTexture(1, g_TextureManager->UseTexture(TextureList::Effect, sky->targetTexture, kReflectionTextureLife));
  // ADDSMOOTH adds the two colours and subtracts their product, so 0.5 with 0.5 gives 0.75 and the
  // sum cannot pass 1.
  device.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADDSMOOTH);
  device.SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device.SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
  // The coordinates come from the reflection vector Direct3D works out per vertex, so the mesh
  // needs no second set of its own.
  device.SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
  device.SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
  return true;
}

void UnbindSkyReflection(RenderDevice& device) {
  device.SetTexture(1, nullptr);
  device.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device.SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
  device.SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
}

// Puts back the states the fade changed, where the cache knew them before.
void RestoreFadeStates(RenderDevice& device, const StateSnapshot& saved) {
  // A state the cache held no value for keeps what the fade set, as there is nothing to return it
  // to.
  for (const D3DRENDERSTATETYPE state : {D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND, D3DRS_ALPHATESTENABLE,
                                         D3DRS_ALPHAFUNC, D3DRS_ALPHAREF})
    if (saved.renderStates.known[state]) device.SetRenderState(state, saved.renderStates.value[state]);
  for (const D3DTEXTURESTAGESTATETYPE state : {D3DTSS_ALPHAOP, D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2})
    if (saved.stageStates.known[state]) device.SetTextureStageState(0, state, saved.stageStates.value[state]);
}

}  // namespace

bool KNObject::InFadeBlock() const {
  // In 128-unit blocks: column 13 counts over its whole length, x 1664 to 1791, while columns 17
  // to 19 count from z 3840 up.
  const int32_t bx = TruncCoordinate(x) >> 7, bz = TruncCoordinate(z) >> 7;
  return (bx == 31 && bz == 31) || (bx >= 17 && bx <= 19 && bz >= 30) || bx == 13 || (bx == 14 && bz == 28);
}

// Moves the fade by one step per call. While occluding, alpha drops by 0.02 until it is at 0.75 or
// below, then settles at 0.7; from 1 that takes 14 steps. Afterwards it climbs by 0.05 to about
// 0.95, snaps to 1 and clears fadeState, which stays set until then so that Render keeps blending.
// An object that occludes on its first step, with fadeAlpha still 0, goes straight to 0.7.
void KNObject::StepFade(int occlusion) {
  if (occlusion != 0) fadeState = occlusion;
  if (fadeState == 0) {
    fadeAlpha = 1.0f;
    return;
  }
  if (occlusion != 0) {
    fadeAlpha = fadeAlpha <= 0.75f ? 0.7f : fadeAlpha - 0.02f;
  } else if (fadeAlpha >= 0.95f) {
    fadeAlpha = 1.0f;
    fadeState = 0;
  } else {
    fadeAlpha += 0.05f;
  }
}

void KNObject::ApplyMaterial() const {
  RenderDevice* device = g_RenderDevice;
  D3DMATERIAL9 material{};
  if (g_ZoneType == 0 || g_ZoneType == 3 || g_ZoneType == 4) {
    material.Diffuse = material.Specular = Grey(0.7f, 1);
    material.Emissive = Grey(0.3f, 1);
  } else {
    float g[4] = {1, 1, 1, 1};
    if (g_CurrentScene != nullptr) g_CurrentScene->GetGroundColor(g, x, z);
    const D3DCOLORVALUE& l = device->lights[0].Diffuse;
    const D3DCOLORVALUE& k = device->lights[0].Specular;
    material.Diffuse = {(l.r + g[0]) / 2, (l.g + g[1]) / 2, (l.b + g[2]) / 2, 1};
    // Red alone sets the lift for all three channels: light 0.8 and ground 0.6 give diffuse 0.7
    // and a lift of 0.28.
    const float lift = 0.4f * material.Diffuse.r;
    material.Emissive = {0.3f * k.r + lift, 0.3f * k.g + lift, 0.3f * k.b + lift, 1};
    material.Specular = Grey(1, 1);
  }
  // Replaces the zone's diffuse colour, because its alpha is what carries the fade into the blend.
  if (fadeState != 0) material.Diffuse = {0.69f, 0.69f, 0.69f, fadeAlpha};
  device->device->SetMaterial(&material);
}

// Answers 0 when scenery is switched off, the area is inactive, or the device or mesh is missing;
// a hidden or out-of-view object still answers 1.
int KNObject::Render() {
  if (g_HideScenery != 0) return 0;
  const KNScene* current = g_CurrentScene;
  const int32_t kind = current != nullptr ? current->Kind : 0;
  if (IsInActiveArea() == 0 && !(type == 1562 && kind == kKindSelectChar)) return 0;
  if (type == -1) return 1;
  if (hidden == 1 || IsInViewRange() == 0) return 1;
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr || device->device == nullptr) return 0;
  if (kind == kKindField && fadesWhenOccluding == 1 && InFadeBlock()) StepFade(OccludesCamera());
  if (fadeState == 0) fadeAlpha = 1.0f;
  ApplyMaterial();
  device->SetRenderState(D3DRS_FOGENABLE, device->fogEnabled != 0);
  KNMesh* mesh = Mesh();
  if (mesh == nullptr) return 0;
  // Taken before the fade touches blending, so the restore can bring back the earlier states.
  // Depth writing, set just after, is not among those restored.
  const StateSnapshot saved = device->TakeStateSnapshot();
  const bool fading = fadeState != 0;
  device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
  if (fading) {
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device->SetRenderState(D3DRS_ALPHAREF, device->AdapterAlphaRef());
    // Output alpha is texture alpha times diffuse alpha, so a solid texel is drawn at fadeAlpha,
    // 0.7 once the fade has settled.
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  } else if (DrawsOpaque(*mesh, type)) {
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  } else {
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    // On a scale of 0 to 255, 170 lets pixels through from two thirds alpha up; at other colour
    // depths just full alpha passes.
    device->SetRenderState(D3DRS_ALPHAREF, device->bitsPerPixel == 32 ? 170 : 255);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  }
  // Has to follow the branches above, two of which disable stage 1 and would undo the binding. The
  // flag records whether the sky was really bound, so the unbinding matches.
  const bool reflecting = ReflectsSky(type) && BindSkyReflection(*device);
  mesh->RenderAt(x, height, z, angle, 0, 0, 0, 0);
  if (reflecting) UnbindSkyReflection(*device);
  // The fade's states go back; the other two branches leave theirs set for whatever is drawn next.
  if (fading) RestoreFadeStates(*device, saved);
  return 1;
}
