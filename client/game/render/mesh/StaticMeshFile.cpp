#include "game/render/mesh/StaticMeshFile.h"

#include <cstring>

#include "game/render/mesh/ByteCursor.h"
#include "platform/d3d9/VertexLayout.h"

namespace {

constexpr uint32_t kSubsetBytes = 20;
constexpr uint32_t kTextureNameBytes = 11;
constexpr uint32_t kPositionBytes = 12;
constexpr size_t kFirstSetAt = 24, kSecondSetAt = 32;  // in a 0x212 vertex

bool Fail(std::string& error, const char* reason) {
  error = reason;
  return false;
}

bool ReadSubsets(ByteCursor& in, uint32_t count, StaticMeshData& mesh) {
  std::span<const uint8_t> bytes;
  if (!in.Take(uint64_t{count} * kSubsetBytes, bytes)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* p = bytes.data() + i * kSubsetBytes;
    mesh.subsets.push_back({ReadU32(p), ReadU32(p + 4), ReadU32(p + 8), ReadU32(p + 12), ReadU32(p + 16)});
  }
  if (!in.Take(uint64_t{count} * kTextureNameBytes, bytes)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const char* name = reinterpret_cast<const char*>(bytes.data() + i * kTextureNameBytes);
    mesh.textureNames.emplace_back(name, strnlen(name, kTextureNameBytes));
  }
  return true;
}

// The stored vertices, each widened by one texture coordinate pair unless the format is
// kept; a 0x212 vertex starts its second pair as a copy of the first.
void StoreVertices(std::span<const uint8_t> stored, uint32_t storedStride, StaticMeshData& mesh) {
  if (mesh.format == kFvfColouredTextured) {
    mesh.vertices.assign(stored.begin(), stored.end());
    return;
  }
  mesh.format += 0x100;
  mesh.stride = storedStride + kWideningBytes;
  mesh.vertices.assign(static_cast<size_t>(mesh.vertexCount) * mesh.stride, 0);
  for (uint32_t j = 0; j < mesh.vertexCount; ++j) {
    uint8_t* to = mesh.vertices.data() + static_cast<size_t>(j) * mesh.stride;
    std::memcpy(to, stored.data() + static_cast<size_t>(j) * storedStride, storedStride);
    if (mesh.format == kFvfTwoSets) std::memcpy(to + kSecondSetAt, to + kFirstSetAt, kWideningBytes);
  }
}

// Every subset's faces within the index data, its vertex range and indices within the
// vertices.
bool SubsetsFit(const StaticMeshData& mesh) {
  const uint64_t indexCount = mesh.indices.size() / 2;
  for (const MeshSubset& s : mesh.subsets) {
    if (uint64_t{s.vertexStart} + s.vertexCount > mesh.vertexCount) return false;
    const uint64_t first = uint64_t{s.faceStart} * 3, count = uint64_t{s.faceCount} * 3;
    if (first + count > indexCount) return false;
    for (uint64_t i = first; i < first + count; ++i)
      if (ReadU16(mesh.indices.data() + 2 * i) >= mesh.vertexCount) return false;
  }
  return true;
}

}  // namespace

bool ParseStaticMesh(std::span<const uint8_t> file, StaticMeshData& mesh, std::string& error) {
  mesh = StaticMeshData{};
  ByteCursor in(file);
  uint32_t storedStride = 0, subsetCount = 0;
  if (!in.U32(mesh.format) || !in.U32(storedStride) || !in.U32(subsetCount)) return Fail(error, "short header");
  if (subsetCount > kMaxSubsets) return Fail(error, "more than 32 subsets");
  if (storedStride < kPositionBytes) return Fail(error, "stride holds no position");
  // The device reads each vertex as its format lays it out: a format larger than the
  // stride would read the last vertices past the buffer.
  if (d3d9::LayoutFromFvf(mesh.format).fvfStride > storedStride) return Fail(error, "vertex format larger than its stride");
  mesh.stride = storedStride;
  if (!ReadSubsets(in, subsetCount, mesh)) return Fail(error, "subsets past the end of the file");
  uint32_t size = 0;
  std::span<const uint8_t> bytes;
  if (!in.U32(size) || !in.Take(size, bytes)) return Fail(error, "indices past the end of the file");
  mesh.indices.assign(bytes.begin(), bytes.end());
  if (!in.U32(size) || !in.Take(size, bytes)) return Fail(error, "vertices past the end of the file");
  mesh.vertexCount = size / storedStride;
  StoreVertices(bytes, storedStride, mesh);
  // The added pair is two floats unless the format's size bits give that set more: the
  // widened format must still fit the widened stride.
  if (d3d9::LayoutFromFvf(mesh.format).fvfStride > mesh.stride)
    return Fail(error, "widened vertex format larger than its stride");
  if (!SubsetsFit(mesh)) return Fail(error, "subset outside the buffers");
  mesh.bounds = MeshBounds::Of(mesh.vertices, mesh.stride, mesh.vertexCount);
  return true;
}
