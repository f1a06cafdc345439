#pragma once
// The demo field's scenery meshes, from readable sources kept in DemoScenery.cpp: a cottage
// with an outdoor oven whose smoke the game puts beside it (house type 274) and its lit
// windows (its light overlay, mesh 281), a ship's hull (type 487), a field cannon (mesh
// 1607), and three small skins that sway: a tree "mesh\pn01", a grass tuft "mesh\lf01" and
// the ship's mast and sail "mesh\sl01".
#include "MeshSources.h"

namespace meshfiles {

// Game file names ("Mesh/cottage.msh") with their contents.
MeshFileList DemoSceneryFiles();

}  // namespace meshfiles
