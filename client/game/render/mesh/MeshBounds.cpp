/*
 * Folds the position at the start of each vertex into a box.
 */
#include "game/render/mesh/MeshBounds.h"

#include <algorithm>
#include <cmath>

#include "game/render/mesh/ByteCursor.h"

// Nothing is checked here: the span must hold count * stride bytes.
MeshBounds MeshBounds::Of(std::span<const uint8_t> vertices, uint32_t stride, uint32_t count) {
  MeshBounds b;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* p = vertices.data() + static_cast<size_t>(i) * stride;
    const float x = ReadF32(p), y = ReadF32(p + 4), z = ReadF32(p + 8);
    // The first vertex seeds both ends; starting from zeros would stretch the box to the origin.
    if (i == 0) {
      b = {x, x, y, y, z, z};
      continue;
    }
    b.minX = std::min(b.minX, x), b.maxX = std::max(b.maxX, x);
    b.minY = std::min(b.minY, y), b.maxY = std::max(b.maxY, y);
    b.minZ = std::min(b.minZ, z), b.maxZ = std::max(b.maxZ, z);
  }
  return b;
}

float MeshBounds::Radius(float floor) const {
  float r = floor;
  for (float v : {minX, maxX, minY, maxY, minZ, maxZ}) r = std::max(r, std::fabs(v));
  return r;
}
