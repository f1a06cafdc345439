#pragma once
// What the demo game folder holds for the scenery of field 16/16, beside the demo house: a
// cottage with lit windows and chimney smoke, a tree, grass tufts, a sea over a valley with a ship
// on it, and a cannon the server can put on the ground. The game folder
// writer appends these to its lists (meshes, skins, model textures, items, the field's
// objects).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FieldObjectWriter.h"
#include "SceneFileWriters.h"
#include "TableWriters.h"
#include "TerrainWriters.h"
#include "TextureFileWriters.h"

namespace scenefiles {

// The view over the scenery, in field 16/16's world units: the point ahead of the demo
// knight's entry tile (2100, 2100), looking north, where the server selection's camera path
// starts and holds before it turns to the demo house.
inline constexpr float kSceneryViewX = 2100, kSceneryViewZ = 2110, kSceneryViewYaw = 1.5708f;

// The field cannon: its item (a ground object whose model is mesh 1607 is a cannon).
inline constexpr int kDemoCannonItem = 1607;
inline constexpr int16_t kDemoCannonMesh = 1607;

// The records of the field's scenery, each standing on `field`'s ground, and a sea with a
// ship on it in the valley below the view.
std::vector<terrain::FieldObjectSpec> DemoSceneryObjects(const terrain::FieldSpec& field);

// "Mesh\MeshList.txt" lines of the scenery's static meshes (cottage, windows, hull, cannon).
std::vector<std::pair<int32_t, std::string>> DemoSceneryMeshes();
// "Mesh\BoneAni4.txt" lines of the tree (63), the grass (61) and the sail (60).
std::vector<SkinSpec> DemoScenerySkins();
// The model textures of the skins and the cannon.
std::vector<texturefiles::ModelTexture> DemoSceneryTextures();
// The sea's water and the light it is modulated by, at the numbers the sea and the houses'
// light overlays read in the common zones (2 and 3): waves that show as the sea scrolls them.
std::vector<texturefiles::NumberedModelTexture> DemoSceneryWaterTextures();
tables::ItemSpec DemoCannonItemSpec();

}  // namespace scenefiles
