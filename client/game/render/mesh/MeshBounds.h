#pragma once
// The axis-aligned bounds of a mesh's vertex positions (the first 12 bytes of each vertex).
#include <cstdint>
#include <span>

struct MeshBounds {
  float minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;

  // Bounds of `count` vertices of `stride` bytes; all zero without vertices.
  static MeshBounds Of(std::span<const uint8_t> vertices, uint32_t stride, uint32_t count);
  // The largest absolute bound coordinate, at least `floor`.
  float Radius(float floor) const;
};
