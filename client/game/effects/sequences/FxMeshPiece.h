#pragma once
// What the mesh pieces of the projectiles and the sword share: their shared mesh, its
// extent, and its look (part textures, texture list, scales) saved before they draw it
// their own way and put back afterwards, so the mesh's other users see it unchanged.
#include <array>
#include <cstdint>
#include <optional>

#include "game/render/mesh/KNMesh.h"

class KNEffect;
class RenderDevice;

inline constexpr uint32_t kFxPieceMeshLife = 180000;  // ms

// The mesh of `index` from the mesh manager, its textures from `textureList` (0 model,
// 1 effect); null without a mesh manager or mesh.
KNMesh* FxPieceMesh(int32_t index, int textureList);

// The largest absolute coordinate of the mesh's bounding box.
float FxMeshExtent(const KNMesh& mesh);
// The piece's culling scale from its mesh: the extent x factor + add; left alone without
// the mesh.
void FxScaleByMesh(KNEffect& piece, int32_t mesh, int textureList, float factor, float add);

// The age of a piece started at `startTime` in ms (negative before its start), or nothing
// once it has ended: the first update at `life` or later marks it finished and ends it.
std::optional<int32_t> FxPieceAge(KNEffect& piece, uint8_t& finished, uint32_t startTime, int32_t life);

class SavedMeshLook {
public:
  explicit SavedMeshLook(KNMesh& mesh);
  ~SavedMeshLook();
  SavedMeshLook(const SavedMeshLook&) = delete;
  SavedMeshLook& operator=(const SavedMeshLook&) = delete;

  // Every part (at least one) takes `texture` of the effect list; -1 draws them untextured.
  void SetAllParts(int32_t texture);

private:
  KNMesh& mesh_;
  std::array<int32_t, kMaxSubsets> textures_;
  int32_t textureList_;
  float scaleXZ_, scaleY_;
};

// The additive glow the sword and the eagle draw with: source alpha onto the target, alpha
// function always, no alpha test, depth write, lighting or culling.
void BeginGlowStates(RenderDevice& device);
// Stage 0 colour and alpha from the texture factor `argb`, times the texture when `textured`.
void SetFactorStage(RenderDevice& device, bool textured, uint32_t argb);
// The default stage 0 states and the states the scene expects back.
void EndGlowStates(RenderDevice& device);
