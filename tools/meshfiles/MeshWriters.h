#pragma once
// Writers of the mesh files: static meshes (".msh" of scenery, items and effects), part
// meshes (".msh" of skinned models) and the motion file index "Mesh\ValidIndex.bin", from
// plain records; ObjMesh.h and SkinSource.h read the readable sources into them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace meshfiles {

struct Subset {
  uint32_t attribId = 0, faceStart = 0, faceCount = 0, vertexStart = 0, vertexCount = 0;
};

struct StaticMesh {
  uint32_t format = 0x112;  // position, normal, one texture coordinate set
  uint32_t stride = 32;
  std::vector<Subset> subsets;
  std::vector<std::string> textureNames;  // one per subset, at most 11 characters kept
  std::vector<uint16_t> indices;
  std::vector<uint8_t> vertices;  // stride bytes each
};
std::vector<uint8_t> WriteStaticMesh(const StaticMesh& mesh);

// A vertex of a 0x112 mesh.
void AppendVertex(std::vector<uint8_t>& out, const std::array<float, 8>& xyzNormalUv);
// A vertex of a 0x142 mesh: position, ARGB colour, one texture coordinate pair.
void AppendColouredVertex(std::vector<uint8_t>& out, const std::array<float, 3>& xyz, uint32_t argb, float u, float v);

struct PartMesh {
  uint32_t unused = 0;
  int32_t boneId = 0;
  uint32_t format = 0;
  uint32_t stride = 0;
  uint32_t influenceCount = 1;
  std::vector<std::array<float, 16>> boneOffsets;  // row-major
  std::vector<int32_t> boneIds;                    // as many as offsets
  std::vector<uint8_t> vertices;
  uint32_t vertexCount = 0;
  std::vector<uint16_t> indices;
};
std::vector<uint8_t> WritePartMesh(const PartMesh& part);

// The vertex layout the part writer uses for n influences (1..4): position, n - 1 blend
// weights, four byte bone indices, normal, one texture coordinate pair.
uint32_t PartFormat(uint32_t influences);
uint32_t PartStride(uint32_t influences);

// "Mesh\ValidIndex.bin": 100 rows of 186 entries (the animation file number minus 1 of
// each motion slot); rows and entries not given are 0.
std::vector<uint8_t> WriteValidIndex(const std::vector<std::vector<int32_t>>& rows);

}  // namespace meshfiles
