#pragma once
// The part mesh file (".msh" of a skinned model's body part): the bone the part hangs on,
// its skinning layout, the offset matrices and ids of the bones that deform it, vertices
// and a 16-bit triangle list.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/render/mesh/MeshBounds.h"
#include "platform/d3dx/D3DXMath.h"

// The skinning shaders hold bone k in registers c9+3k..c11+3k below the inverse view in
// c92..c95, so a part can reference at most 27 bones (the file format would allow 40).
inline constexpr uint32_t kMaxPartBones = 27;
inline constexpr uint32_t kPartBoneIdSlots = 40;  // the id buffer of a cache slot

// Bytes of one vertex the skinning shaders read for 1..4 influences: position,
// influences - 1 weights, four index bytes, normal and one texture pair. Other counts are
// never skinned and need only the position.
constexpr uint32_t PartVertexBytes(uint32_t influences) {
  return influences >= 1 && influences <= 4 ? 32 + 4 * influences : 12;
}

struct PartMeshData {
  uint32_t unused = 0;  // the first header word, kept in the cache slot
  int32_t boneId = 0;
  uint32_t format = 0;
  uint32_t stride = 0;
  uint32_t influenceCount = 0;
  uint32_t vertexCount = 0;
  uint32_t indexCount = 0;
  std::vector<D3DXMATRIX> boneOffsets;
  std::vector<int32_t> boneIds;
  std::vector<uint8_t> vertices;
  std::vector<uint8_t> indices;
  MeshBounds bounds;
};

// Reads a whole file; false with a reason when the file is short, a count does not fit the
// file, the stride cannot hold a position or the skinned vertex of its influence count, the
// part has no triangle, references more bones than the shaders hold, or an index lies
// outside the vertices.
bool ParsePartMesh(std::span<const uint8_t> file, PartMeshData& part, std::string& error);
