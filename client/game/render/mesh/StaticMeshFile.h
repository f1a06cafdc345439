#pragma once
// The static mesh file (".msh" of scenery, items and effects): vertex format and stride,
// up to 32 subsets with an 11-byte texture name each, 16-bit indices, vertices. Every
// format but 0x142 is widened on reading by a second texture coordinate set, the one the
// texture animations scroll.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/render/mesh/MeshBounds.h"
#include "game/render/mesh/MeshSubset.h"

inline constexpr uint32_t kFvfColouredTextured = 0x142;  // position, colour, one set: kept
inline constexpr uint32_t kFvfTwoSets = 0x212;           // position, normal, two sets
inline constexpr uint32_t kWideningBytes = 8;            // one texture coordinate pair

struct StaticMeshData {
  uint32_t format = 0;  // after widening
  uint32_t stride = 0;  // after widening
  std::vector<MeshSubset> subsets;
  std::vector<std::string> textureNames;  // as stored, up to 11 characters
  std::vector<uint8_t> indices;           // the index data as stored
  std::vector<uint8_t> vertices;          // widened
  uint32_t vertexCount = 0;
  MeshBounds bounds;
};

// Reads a whole file; false with a reason when the file is short, a count or size does not
// fit the file, the stride cannot hold a position, or a subset or one of its indices lies
// outside the buffers.
bool ParseStaticMesh(std::span<const uint8_t> file, StaticMeshData& mesh, std::string& error);
