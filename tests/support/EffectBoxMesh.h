#pragma once
// A box mesh for effect tests and benchmarks: eight vertices of `half` size around the
// origin and twelve triangles, made on any device. In the effects' own vertex layout (24
// bytes, every vertex `colour`, texture coordinates at the centre) or, with a stride of 40,
// the widened two-set layout the mesh files use, every byte 0x5A.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/effects/EffectDraw.h"
#include "game/render/mesh/KNMesh.h"
#include "game/render/mesh/StaticMeshFile.h"
#include "platform/d3d9/Device.h"
#include "platform/d3d9/Resources.h"

namespace testsupport {

// Null when the device cannot make the buffers.
inline KNMesh* MakeBoxMesh(IDirect3DDevice9& device, float half, uint32_t stride = sizeof(EffectVertex),
                           uint32_t colour = 0xFFFFFFFF) {
  auto* mesh = new KNMesh;
  mesh->vertexStride = stride;
  mesh->vertexFormat = stride == sizeof(EffectVertex) ? kFvfColouredTextured : kFvfTwoSets;
  std::vector<uint8_t> bytes(8 * stride, 0x5A);
  for (int c = 0; c < 8 && stride == sizeof(EffectVertex); ++c) {
    const EffectVertex v{c & 1 ? half : -half, c & 2 ? half : -half, c & 4 ? half : -half, colour, 0.5f, 0.5f};
    std::memcpy(bytes.data() + c * stride, &v, sizeof v);
  }
  static constexpr uint16_t kFaces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                          2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
  void* data = nullptr;
  if (FAILED(device.CreateVertexBuffer(static_cast<uint32_t>(bytes.size()), 0, mesh->vertexFormat, D3DPOOL_MANAGED,
                                       &mesh->vertexBuffer, nullptr)) ||
      FAILED(device.CreateIndexBuffer(sizeof kFaces, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &mesh->indexBuffer,
                                      nullptr))) {
    delete mesh;
    return nullptr;
  }
  mesh->vertexBuffer->Lock(0, 0, &data, 0);
  std::memcpy(data, bytes.data(), bytes.size());
  mesh->vertexBuffer->Unlock();
  mesh->indexBuffer->Lock(0, 0, &data, 0);
  std::memcpy(data, kFaces, sizeof kFaces);
  mesh->indexBuffer->Unlock();
  mesh->subsetCount = 1;
  mesh->subsets[0].vertexCount = 8;
  mesh->subsets[0].faceCount = 12;
  mesh->minX = mesh->minY = mesh->minZ = -half;
  mesh->maxX = mesh->maxY = mesh->maxZ = half;
  mesh->radius = std::max(1.0f, half);
  mesh->extent = half;
  return mesh;
}

}  // namespace testsupport
