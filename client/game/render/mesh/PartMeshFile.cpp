/*
 * Turns the bytes of a part mesh file into a PartMeshData, reading front to back: eight header
 * words, then matrices, bone ids, vertices and indices. Nothing is copied until all four blocks
 * are known to fit. A failure can leave the part partly filled, so callers must go by the return
 * value.
 */
#include "game/render/mesh/PartMeshFile.h"

#include <cstring>

#include "game/render/mesh/ByteCursor.h"

namespace {

constexpr uint32_t kPositionBytes = 12;
constexpr uint32_t kMatrixBytes = 64;

bool Fail(std::string& error, const char* reason) {
  error = reason;
  return false;
}

void ReadBones(std::span<const uint8_t> matrices, std::span<const uint8_t> ids, uint32_t count, PartMeshData& part) {
  part.boneOffsets.resize(count);
  part.boneIds.resize(count);
  for (uint32_t k = 0; k < count; ++k) {
    for (int e = 0; e < 16; ++e) part.boneOffsets[k].Data()[e] = ReadF32(matrices.data() + k * kMatrixBytes + 4 * e);
    part.boneIds[k] = ReadI32(ids.data() + 4 * k);
  }
}

}  // namespace

bool ParsePartMesh(std::span<const uint8_t> file, PartMeshData& part, std::string& error) {
  part = PartMeshData{};
  ByteCursor in(file);
  uint32_t boneId = 0, boneCount = 0;
  if (!in.U32(part.unused) || !in.U32(boneId) || !in.U32(part.format) || !in.U32(part.stride) ||
      !in.U32(part.influenceCount) || !in.U32(boneCount) || !in.U32(part.vertexCount) || !in.U32(part.indexCount))
    return Fail(error, "short header");
  part.boneId = static_cast<int32_t>(boneId);
  if (boneCount > kMaxPartBones) return Fail(error, "more bones than the skinning shaders hold");
  if (part.stride < kPositionBytes) return Fail(error, "stride holds no position");
  // Two influences need 32 + 4 * 2 = 40 bytes, so a stride of 36 is refused.
  if (part.stride < PartVertexBytes(part.influenceCount)) return Fail(error, "stride shorter than the skinned vertex");
  if (part.indexCount < 3) return Fail(error, "no triangle");
  std::span<const uint8_t> matrices, ids, vertices, indices;
  // The sizes are multiplied in 64 bits: 0x10000000 vertices of 32 bytes would wrap to 0 in 32
  // bits and pass.
  if (!in.Take(uint64_t{boneCount} * kMatrixBytes, matrices) || !in.Take(uint64_t{boneCount} * 4, ids) ||
      !in.Take(uint64_t{part.vertexCount} * part.stride, vertices) || !in.Take(uint64_t{part.indexCount} * 2, indices))
    return Fail(error, "counts past the end of the file");
  ReadBones(matrices, ids, boneCount, part);
  part.vertices.assign(vertices.begin(), vertices.end());
  part.indices.assign(indices.begin(), indices.end());
  // With at least three indices required above, a part without vertices always fails here.
  for (uint32_t i = 0; i < part.indexCount; ++i)
    if (ReadU16(part.indices.data() + 2 * i) >= part.vertexCount) return Fail(error, "index outside the vertices");
  part.bounds = MeshBounds::Of(part.vertices, part.stride, part.vertexCount);
  return true;
}
