// The scene's ground queries over its loaded fields: the current field first, then its
// neighbours toward x - 1, x + 1, y - 1, y + 1; the first field whose square holds the
// point answers.
#include <algorithm>
#include <cmath>

#include "game/characters/KNHuman.h"
#include "game/core/data/MoveWindow.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/world/scenery/KNSea.h"
#include "game/world/terrain/KNGround.h"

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

// The window index of a world coordinate: truncated, less the window origin, within
// 0..255. Clamped before it becomes an integer, so far or non-finite points land on the
// border (a non-finite one on 0) instead of overflowing the conversion.
int WindowIndex(float coordinate, int32_t origin) {
  const double offset = std::trunc(static_cast<double>(coordinate)) - origin;
  if (!(offset >= 0)) return 0;
  return static_cast<int>(std::min(offset, static_cast<double>(kMoveWindowSide - 1)));
}

// 1 with the level when the first water area of the point's field holding it lies above
// `height`.
int WaterAbove(KNGround* ground, float x, float z, float height, float* level) {
  const KNGround* field = FieldAt(ground, x, z);
  const KNSea* sea = field != nullptr ? field->SeaAt(x, z) : nullptr;
  if (sea == nullptr || height >= sea->height) return 0;
  *level = sea->height;
  return 1;
}

}  // namespace

D3DXVECTOR3 KNScene::PickGround(D3DXVECTOR3* out) {
  D3DXVECTOR3 result(0, kOutsideField, 0);
  const float r = Player != nullptr ? Player->height : -9000.0f;
  const auto off = [r](float h) { return std::fabs(r - h); };
  // Near the player's height and on real ground: no other field can do better.
  const auto settled = [&](float h) { return h > -5000.0f && off(result.y) < 2; };
  const auto finish = [&] {
    if (out != nullptr) *out = result;
    return result;
  };
  if (Ground == nullptr) return finish();

  const D3DXVECTOR3 own = Ground->PickCursor();
  if (off(own.y) < 4) result = own;
  if (result.y >= -5000.0f && off(result.y) < 2) return finish();

  if (Ground->westField != nullptr) {
    const D3DXVECTOR3 hit = Ground->westField->PickCursor();
    if (off(result.y) > off(hit.y) || off(hit.y) < 4) {
      result = hit;
      if (settled(hit.y)) return finish();
    }
  }
  for (KNGround* field : {Ground->eastField, Ground->southField}) {
    if (field == nullptr) continue;
    const D3DXVECTOR3 hit = field->PickCursor();
    if (off(result.y) > off(hit.y)) {
      result = hit;
      if (settled(hit.y) || off(hit.y) < 4) return finish();
    }
  }
  if (Ground->northField != nullptr) {
    const D3DXVECTOR3 hit = Ground->northField->PickCursor();
    if (off(result.y) > off(hit.y)) result = hit;
  }
  return finish();
}

uint8_t KNScene::GetTileValue(float x, float z) {
  if (g_CurrentScene == nullptr) return 0;
  const KNGround* field = FieldAt(g_CurrentScene->Ground, x, z);
  return field != nullptr ? static_cast<uint8_t>(field->GetAttribute(x, z)) : 0;
}

int8_t KNScene::GetMoveAttribute(float x, float z) const {
  return MoveWindow[WindowIndex(z, g_MoveOriginZ)][WindowIndex(x, g_MoveOriginX)];
}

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
  return WaterAbove(Ground, x, z, height, level);
}

float KNScene::GetWaveHeight(float* out, float x, float z) const {
  const KNGround* field = FieldAt(Ground, x, z);
  return field != nullptr ? field->GetWaterHeight(out, x, z) : kNoWater;
}

void SetGroundColor(float x, float z, uint32_t argb) {
  if (g_CurrentScene == nullptr) return;
  KNGround* field = FieldAt(g_CurrentScene->Ground, x, z);
  if (field == nullptr) return;
  const int column = static_cast<int>(x - field->originX) / 2, row = static_cast<int>(z - field->originZ) / 2;
  if (column >= 0 && column < kFieldTiles && row >= 0 && row < kFieldTiles) field->tiles[row][column].color = argb;
}

int GetWaterLevelAbove(float x, float z, float* level) {
  const KNScene* scene = g_CurrentScene;
  if (scene == nullptr) return 0;
  const float ground = static_cast<float>(scene->GetMoveAttribute(x, z)) * 0.1f;
  return WaterAbove(scene->Ground, x, z, ground, level);
}
