/*
 * Gives effect pieces a shared mesh, a culling size, an age and a set of glow render states. A
 * drawing piece fetches the mesh, saves its look, calls BeginGlowStates, then SetFactorStage
 * before each pass, and EndGlowStates at the end. The saved look goes back when its object leaves
 * scope.
 */
#include "game/effects/sequences/FxMeshPiece.h"

#include <algorithm>
#include <cmath>

#include "game/effects/EffectDraw.h"
#include "game/effects/KNEffect.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"

// The sign is tested before the cast, which would turn a negative index into a huge one.
KNMesh* FxPieceMesh(int32_t index, int textureList) {
  if (g_MeshManager == nullptr || index < 0) return nullptr;
  return g_MeshManager->GetMesh(static_cast<uint32_t>(index), textureList, kFxPieceMeshLife);
}

float FxMeshExtent(const KNMesh& mesh) {
  return std::max({std::fabs(mesh.minX), std::fabs(mesh.maxX), std::fabs(mesh.minY), std::fabs(mesh.maxY),
                   std::fabs(mesh.minZ), std::fabs(mesh.maxZ)});
}

// An extent of 2 with factor 0.62 and add 1 gives a scale of 2.24.
void FxScaleByMesh(KNEffect& piece, int32_t mesh, int textureList, float factor, float add) {
  if (const KNMesh* m = FxPieceMesh(mesh, textureList)) piece.scale = FxMeshExtent(*m) * factor + add;
}

// The flag is set before EndEffect and tested first, so a piece is ended only once, even if it is
// updated again. The signed difference makes a start still to come a negative age.
std::optional<int32_t> FxPieceAge(KNEffect& piece, uint8_t& finished, uint32_t startTime, int32_t life) {
  if (finished != 0) return std::nullopt;
  const auto age = static_cast<int32_t>(EffectClock() - startTime);
  if (age < life) return age;
  finished = 1;
  EndEffect(&piece);
  return std::nullopt;
}

SavedMeshLook::SavedMeshLook(KNMesh& mesh)
    : mesh_(mesh),
      textures_(mesh.textureIndices),
      textureList_(mesh.textureList),
      scaleXZ_(mesh.scaleXZ),
      scaleY_(mesh.scaleY) {}

// Holds the mesh by reference, so the mesh must outlive this object.
SavedMeshLook::~SavedMeshLook() {
  mesh_.textureIndices = textures_;
  mesh_.textureList = textureList_;
  mesh_.scaleXZ = scaleXZ_;
  mesh_.scaleY = scaleY_;
}

// The part count is held between 1 and kMaxSubsets, so the fill stays inside the array and a mesh
// reporting no parts still gets its texture.
void SavedMeshLook::SetAllParts(int32_t texture) {
  mesh_.textureList = 1;
  const uint32_t parts = std::clamp<uint32_t>(mesh_.subsetCount, 1, kMaxSubsets);
  std::fill_n(mesh_.textureIndices.begin(), parts, texture);
}

void BeginGlowStates(RenderDevice& device) {
  device.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  device.SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
  device.SetRenderState(D3DRS_ALPHATESTENABLE, 0);
  device.SetRenderState(D3DRS_ZWRITEENABLE, 0);
  device.SetRenderState(D3DRS_LIGHTING, 0);
  device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

// Without a texture the stage selects its first argument, the factor, and the second has no
// effect. With one, the two are multiplied, so a white texel shows the factor's own colour.
void SetFactorStage(RenderDevice& device, bool textured, uint32_t argb) {
  device.SetRenderState(D3DRS_TEXTUREFACTOR, argb);
  const uint32_t op = textured ? D3DTOP_MODULATE : D3DTOP_SELECTARG1;
  device.SetTextureStageState(0, D3DTSS_COLOROP, op);
  device.SetTextureStageState(0, D3DTSS_COLORARG1, textured ? D3DTA_TEXTURE : D3DTA_TFACTOR);
  device.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
  device.SetTextureStageState(0, D3DTSS_ALPHAOP, op);
  device.SetTextureStageState(0, D3DTSS_ALPHAARG1, textured ? D3DTA_TEXTURE : D3DTA_TFACTOR);
  device.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
}

// Needed after BeginGlowStates on every path, or later draws inherit the factor stage and the glow
// blending.
void EndGlowStates(RenderDevice& device) {
  device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  RestoreQuadStates(device, true);
}
