#pragma once
// Static meshes from Wavefront OBJ text: "v", "vt", "vn" and "f" lines (polygons are cut
// into fans, negative references count back), "usemtl" starts a subset whose texture is
// the material's name. OBJ is right-handed with v up the image; the mesh is left-handed
// with v down, so z and v are flipped and the triangles' winding reversed.
#include <string>

#include "MeshWriters.h"

namespace meshfiles {

// The mesh in format 0x112; false with a reason for a line it cannot use.
bool StaticMeshFromObj(const std::string& text, StaticMesh& mesh, std::string& error);

}  // namespace meshfiles
