#pragma once
// The meshes of the demo game folder, made from readable sources kept in DemoMeshes.cpp: a
// house (OBJ), the sky dome, a brazier's flame, and the character skin "mesh\ch01" (its skeleton with a
// standing and a walking motion, a body and a head part).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace meshfiles {

// Game file names ("Mesh/house01.msh") with their contents.
std::vector<std::pair<std::string, std::vector<uint8_t>>> DemoMeshFiles();

}  // namespace meshfiles
