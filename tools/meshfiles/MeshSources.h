#pragma once
// Pieces of the readable mesh sources the demo meshes are made of: boxes as lines of the
// part text format (SkinSource.h) and as OBJ text (ObjMesh.h), and skeletons turned into
// their bone and motion files.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace meshfiles {

// The corner of the texture a box's faces show: (u0, v0) at one side, (u1, v1) at the other.
struct UvRect {
  float u0 = 0, v0 = 1, u1 = 1, v1 = 0;
};

// A box of the part text format: eight corners around (x, y, z) with half sizes, all on one
// bone reference, with its twelve triangles; `first` is the number of the first corner and
// advances past the box.
std::string PartBox(int ref, float x, float y, float z, float hx, float hy, float hz, int& first, UvRect uv = {});

// A house as OBJ text: a square box of walls `half` units each way from its middle and
// `walls` high, under a gable roof whose ridge runs along the OBJ's z at `ridge`; the walls
// show `wallMaterial`, the roof "roof01". The faces wind so that they face
// outward once the writer turns the file's y-up axes into the mesh's z-up ones. Ten corners.
std::string GableHouseObj(const char* wallMaterial, float half, float walls, float ridge);

// A box in a static mesh's own axes (z up), centre and half sizes.
struct MeshBox {
  float cx, cy, cz, hx, hy, hz;
};

// Boxes as OBJ text with one material. OBJ is y up, so each box's y and z trade places;
// every face winds counter-clockwise seen from outside, as OBJ faces do. Corners and normals
// are numbered from `first` on and advance past the boxes, so that several calls make one
// OBJ of several materials.
std::string BoxesObj(const char* material, std::initializer_list<MeshBox> boxes);
std::string BoxesObj(const char* material, std::initializer_list<MeshBox> boxes, int& first, int& normal);

// Game file names with their contents.
using MeshFileList = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// Throws with the reason when a demo source cannot be read: the sources are the tool's own.
void CheckSource(bool ok, const std::string& error);

// A skeleton's bone file and its motions; the motions are repeated for each of the first
// `stances` weapon stances (0101 as 0201, ...), so a character holding weapons moves too.
void AddSkeleton(MeshFileList& files, const char* source, const char* name, int stances);

}  // namespace meshfiles
