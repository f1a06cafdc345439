#pragma once
// The meshes of the demo game folder, made from readable sources kept in DemoMeshes.cpp: a
// house (OBJ), the sky dome, a brazier's flame, the demo knight's sword and shield and the
// shop's golden long sword (static meshes, held in the hands), the potion's flask (what a
// dropped potion shows on the ground), the character skin "mesh\ch01" (its skeleton with a
// standing, a walking and an attacking motion for the bare hands and for a one-handed
// weapon, a body and a head part, and the knight's helmet and armour) and the mount skin
// "mesh\hr01" (standing and walking, one part).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace meshfiles {

// Game file names ("Mesh/house01.msh") with their contents.
std::vector<std::pair<std::string, std::vector<uint8_t>>> DemoMeshFiles();

}  // namespace meshfiles
