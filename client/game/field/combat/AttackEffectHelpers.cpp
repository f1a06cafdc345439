/*
 * Turns the positions and directions of an attack into effect sequences, billboards, ground shades
 * and a ground shake. FxFromAttacker works out a direction and passes it to FxAt, which gets its
 * start offset from the attack record. Billboard and ShadeUnder configure an effect only after
 * checking that it was created.
 */
#include "game/field/combat/AttackEffectHelpers.h"

#include <cmath>

#include "game/characters/KNHuman.h"
#include "game/core/data/SkillDataEntry.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/KNEffect.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/decals/KNShade.h"
#include "game/effects/sequences/FxSpawners.h"
#include "game/world/terrain/KNGround.h"
#include "platform/Random.h"

namespace attack_fx {

D3DXVECTOR3 Pos(const KNHuman& h, float up) { return {h.x, h.height + up, h.z}; }

// The result has unit length: angle 0 gives (-1, 0) and a quarter turn gives (0, 1).
void Facing(const KNHuman& h, float* dx, float* dz) {
  *dx = -std::cos(h.angle);
  *dz = std::sin(h.angle);
}

void FxAt(const AttackShow& s, int id, const D3DXVECTOR3& at, float dx, float dz) {
  FxSpawnSequenceAt(id, AttackEffectGate(s.record, 500), at, dx, dz);
}

void FxFromAttacker(const AttackShow& s, int id, const KNHuman& at) {
  // Without an attacker object the recorded origin stands in, so a direction can still be formed.
  // The difference is passed on unnormalised.
  const float fromX = s.attacker != nullptr ? s.attacker->x : s.origin[0];
  const float fromZ = s.attacker != nullptr ? s.attacker->z : s.origin[2];
  FxAt(s, id, Pos(at), at.x - fromX, at.z - fromZ);
}

// May return null, so callers must check before changing the billboard further.
KNEffectBillBoard* Billboard(int32_t texture, int32_t life, float size, float growth, uint32_t tint,
                             const D3DXVECTOR3& at) {
  auto* b = CreateEffect<KNEffectBillBoard>(texture, life, size, size, size, growth, 1, 80);
  if (b == nullptr) return nullptr;
  b->additiveBlend = 1;
  b->x = at.x, b->height = at.y, b->z = at.z;
  b->SetColor(tint);
  return b;
}

void ShadeUnder(int32_t texture, int32_t grid, float size, int32_t life, uint32_t colour, float x, float z) {
  auto* shade = CreateEffect<KNShade>(grid, texture, size);
  if (shade == nullptr) return;
  shade->life = life;
  shade->SetColor(colour);
  shade->SetPosition(x, z);
}

D3DXVECTOR3 RandomNear(const D3DXVECTOR3& centre, int cells) {
  // With cells 2 the span is 5, so the remainder 0 to 4 becomes an offset of -2 to 2. Both axes
  // are drawn separately, giving a square of whole steps.
  const int span = 2 * cells + 1;
  return {centre.x + static_cast<float>(platform::rand() % span - cells), centre.y,
          centre.z + static_cast<float>(platform::rand() % span - cells)};
}

D3DXVECTOR3 TargetPoint(const AttackShow& s) { return {s.point[0], s.point[1], s.point[2]}; }

void ShakeGround(uint32_t now, float x, float z) {
  KNScene* scene = g_CurrentScene;
  // The ground holds one shake source, so a new one replaces the last.
  if (scene != nullptr && scene->Ground != nullptr) scene->Ground->shake = {now, x, z};
}

int SkillTargetCount(int16_t skill) {
  const SkillDataEntry* row = AttackSkillRow(skill);
  return row != nullptr ? row->MaxTargets : 0;
}

}  // namespace attack_fx
