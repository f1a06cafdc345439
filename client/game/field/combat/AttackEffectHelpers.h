#pragma once
// Small helpers of the attack effects: positions of characters, sequences started toward
// a direction, billboards, shades and the random point near the last target shown.
#include <cstdint>

#include "game/field/combat/AttackResultSteps.h"
#include "platform/d3dx/D3DXMath.h"

class KNHuman;
class KNEffectBillBoard;

namespace attack_fx {

D3DXVECTOR3 Pos(const KNHuman& h, float up = 0);
// The ground direction a character faces.
void Facing(const KNHuman& h, float* dx, float* dz);
// Sequence `id` at a point toward a direction, after the record's start offset.
void FxAt(const AttackShow& s, int id, const D3DXVECTOR3& at, float dx, float dz);
// Sequence `id` at a character, pointing away from the attacker (or the attack origin).
void FxFromAttacker(const AttackShow& s, int id, const KNHuman& at);
// A billboard (texture, life, size, growth, motion mode 1 at height 80) tinted at a point.
KNEffectBillBoard* Billboard(int32_t texture, int32_t life, float size, float growth, uint32_t tint,
                             const D3DXVECTOR3& at);
// A ground shade under a point.
void ShadeUnder(int32_t texture, int32_t grid, float size, int32_t life, uint32_t colour, float x, float z);
// A point within `cells` of a centre at its height.
D3DXVECTOR3 RandomNear(const D3DXVECTOR3& centre, int cells);
// The target point of the record at a tenth of its movement attribute.
D3DXVECTOR3 TargetPoint(const AttackShow& s);
// The number of entries the skill's row lets a chained effect reach (0 without a row).
int SkillTargetCount(int16_t skill);

// The current scene's ground records a shake source at a time and place.
void ShakeGround(uint32_t now, float x, float z);

}  // namespace attack_fx
