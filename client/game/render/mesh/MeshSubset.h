#pragma once
#include <cstdint>

// One draw range of a mesh, 20 bytes as the mesh files store it (a D3DX attribute range).
struct MeshSubset {
  uint32_t attribId = 0;
  uint32_t faceStart = 0;
  uint32_t faceCount = 0;
  uint32_t vertexStart = 0;
  uint32_t vertexCount = 0;
};

inline constexpr uint32_t kMaxSubsets = 32;
