#include "DemoScenery.h"

#include <algorithm>
#include <cmath>

namespace scenefiles {

namespace {

constexpr int32_t kCottageType = 274, kCottageLight = 281;  // a kind-2 house and its overlay
constexpr int32_t kTreeType = 331;                          // skin 63
constexpr int32_t kGrassType = 311;                         // skin 61, look (0, 0)
constexpr int32_t kSeaType = 2;
constexpr int32_t kShipType = 487;                          // hull mesh 487, skin 60

// The sea: 24 x 16 units over the basin north of where the demo knight enters the field
// (52, 52); the ground above its level stands out of it.
constexpr float kSeaX = 46, kSeaZ = 74, kSeaLevel = -2.5f;
constexpr int32_t kSeaWidth = 24, kSeaDepth = 16;

float GroundAt(const terrain::FieldSpec& field, float x, float z) {
  const int column = std::clamp(static_cast<int>(x) / 2, 0, terrain::kTiles - 1);
  const int row = std::clamp(static_cast<int>(z) / 2, 0, terrain::kTiles - 1);
  return static_cast<float>(field.tiles[static_cast<size_t>(row * terrain::kTiles + column)].height) * 0.1f;
}

terrain::FieldObjectSpec Standing(const terrain::FieldSpec& field, int32_t type, float x, float z, float angle = 0) {
  terrain::FieldObjectSpec object;
  object.type = type;
  object.x = x, object.z = z;
  object.height = GroundAt(field, x, z);
  object.angle = angle;
  return object;
}

// A 32 x 32 picture of waves running across it: `low` in the troughs and `high` on the
// crests, so a texture that scrolls shows the water moving.
std::vector<uint32_t> Waves(uint32_t low, uint32_t high) {
  std::vector<uint32_t> pixels(32 * 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const double t = 0.5 + 0.5 * std::sin(2 * M_PI * (y / 16.0 + 0.15 * std::sin(2 * M_PI * x / 32.0)));
      uint32_t pixel = 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const double a = (low >> shift) & 0xFF, b = (high >> shift) & 0xFF;
        pixel |= static_cast<uint32_t>(std::lround(a + (b - a) * t)) << shift;
      }
      pixels[static_cast<size_t>(y * 32 + x)] = pixel;
    }
  return pixels;
}

}  // namespace

std::vector<terrain::FieldObjectSpec> DemoSceneryObjects(const terrain::FieldSpec& field) {
  // Ahead of the demo knight as the field's camera first looks (north), which is also where
  // the server selection's camera path starts (kSceneryView): grass at his feet, the cottage
  // and the tree on the slope, the sea in the basin below with the ship on it. The cottage
  // turns its oven, where the smoke rises, to the south-east.
  std::vector<terrain::FieldObjectSpec> objects = {Standing(field, kCottageType, 56, 62, 5.27f),
                                                   Standing(field, kTreeType, 47, 64, 0)};
  for (const auto& [x, z] : {std::pair{50.5f, 56.0f}, {53.0f, 57.5f}, {55.0f, 55.5f}, {49.0f, 58.0f}, {52.0f, 59.5f}})
    objects.push_back(Standing(field, kGrassType, x, z));
  terrain::FieldObjectSpec sea;
  sea.type = kSeaType;
  sea.x = kSeaX, sea.z = kSeaZ;
  sea.height = kSeaLevel;
  sea.param1 = kSeaDepth, sea.param2 = kSeaWidth;
  objects.push_back(sea);
  terrain::FieldObjectSpec ship = sea;
  ship.type = kShipType;
  ship.x = kSeaX - 1, ship.z = kSeaZ;
  ship.angle = 0.4f;
  ship.param1 = ship.param2 = 0;
  objects.push_back(ship);
  return objects;
}

std::vector<std::pair<int32_t, std::string>> DemoSceneryMeshes() {
  return {{kCottageType, "mesh\\cottage.msh"},
          {kCottageLight, "mesh\\cottagelight.msh"},
          {kShipType, "mesh\\hull.msh"},
          {kDemoCannonMesh, "mesh\\cannon.msh"}};
}

std::vector<SkinSpec> DemoScenerySkins() {
  return {{63, 1, 1, "mesh\\pn01"}, {61, 1, 1, "mesh\\lf01"}, {60, 1, 1, "mesh\\sl01"}};
}

std::vector<texturefiles::ModelTexture> DemoSceneryTextures() {
  return {{"mesh\\pn010101.rnt", "Mesh/pn010101.rnt", 0xFF2F6B2A, 0xFF5A3A1E, 'N'},
          {"mesh\\lf010101.rnt", "Mesh/lf010101.rnt", 0xFFB8E060, 0xFF80B040, 'N'},
          {"mesh\\sl010101.rnt", "Mesh/sl010101.rnt", 0xFFE8E0C8, 0xFF6A4A2A, 'N'},
          {"mesh\\cannon01.rnt", "Mesh/cannon01.rnt", 0xFF303438, 0xFF202428, 'N'}};
}

std::vector<texturefiles::NumberedModelTexture> DemoSceneryWaterTextures() {
  return {{2, "mesh\\water.rnt", "Mesh/water.rnt", Waves(0xFF1E4A78, 0xFF5AA0D0)},
          {3, "mesh\\sheen.rnt", "Mesh/sheen.rnt", Waves(0xFF606868, 0xFFA0A8A8)}};
}

tables::ItemSpec DemoCannonItemSpec() {
  tables::ItemSpec cannon;
  cannon.index = kDemoCannonItem;
  cannon.name = "Canhão";
  cannon.mesh = kDemoCannonMesh, cannon.texture = 0;
  return cannon;
}

}  // namespace scenefiles
