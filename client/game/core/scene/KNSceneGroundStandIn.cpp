// The scene's ground queries over its loaded fields: the current field first, then its
// neighbours toward x - 1, x + 1, y - 1, y + 1; the first field whose square holds the
// point answers. Thin until field loading brings the rest of the queries.
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/world/KNGround.h"
#include "game/world/KNSea.h"

namespace {

bool Contains(const KNGround& field, float x, float z) {
  return x >= field.originX && x < field.originX + kFieldSize && z >= field.originZ && z < field.originZ + kFieldSize;
}

KNGround* FieldAt(KNGround* ground, float x, float z) {
  if (ground == nullptr) return nullptr;
  KNGround* const order[5] = {ground, ground->westField, ground->eastField, ground->southField, ground->northField};
  for (KNGround* field : order)
    if (field != nullptr && Contains(*field, x, z)) return field;
  return nullptr;
}

}  // namespace

float KNScene::GetGroundHeight(float x, float z) const {
  const KNGround* field = FieldAt(Ground, x, z);
  return field != nullptr ? field->GetHeight(x, z) : kOutsideField;
}

void KNScene::GetGroundColor(float out[4], float x, float z) const {
  if (const KNGround* field = FieldAt(Ground, x, z)) {
    field->GetColor(x, z, out);
    return;
  }
  out[0] = out[1] = out[2] = out[3] = 1.0f;
}

int KNScene::GetWaterHeight(float x, float z, float height, float* level) const {
  const KNGround* field = FieldAt(Ground, x, z);
  const KNSea* sea = field != nullptr ? field->SeaAt(x, z) : nullptr;
  if (sea == nullptr || height >= sea->height) return 0;
  *level = sea->height;
  return 1;
}

void SetGroundColor(float x, float z, uint32_t argb) {
  if (g_CurrentScene == nullptr) return;
  KNGround* field = FieldAt(g_CurrentScene->Ground, x, z);
  if (field == nullptr) return;
  const int column = static_cast<int>(x - field->originX) / 2, row = static_cast<int>(z - field->originZ) / 2;
  if (column >= 0 && column < kFieldTiles && row >= 0 && row < kFieldTiles) field->tiles[row][column].color = argb;
}
