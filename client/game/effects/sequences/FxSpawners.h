#pragma once
// The only way into the effect sequences: each spawner checks for a scene with an effect
// layer, respects the limit of live sequences, chooses the definition, the part of its
// timeline, the cast sound and the time warp, and adds what a sequence cannot express
// (ribbons, rocks, a bird, a sword). Points are (x, height, z); a facing is a ground
// direction (callers holding a yaw pass (-cos yaw, sin yaw)).
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

class KNEffectBillBoard;

// Definition `id` (0..72; others start nothing). For ids 0 and 1 a phase of 0 plays the
// charge part (150..1099 ms), any other non-negative phase the release (from 1150 ms); a
// negative phase, like every other id, the whole timeline.
void FxSpawnSequence(int32_t id, int32_t phase, const D3DXVECTOR3& origin, float facingX, float facingZ);
// Projectile `id` (45, 46, 50, 54, 69) from the caster's point to the target's.
void FxSpawnProjectile(int32_t id, const D3DXVECTOR3& from, const D3DXVECTOR3& to);
// Definition `id` with its whole timeline, no sound and no warp, `delay` ms from now.
void FxSpawnSequenceAt(int32_t id, int32_t delay, const D3DXVECTOR3& origin, float facingX, float facingZ);
// The falling sword and its sequence (definition 52) at a point.
void FxSpawnSword(const D3DXVECTOR3& point, float facingX, float facingZ);
// One additive moving billboard (colour RGB); null while effects are hidden or without an
// effect layer.
KNEffectBillBoard* FxSpawnBillBoard(int32_t texture, int32_t life, float sizeAcross, float sizeUp, float growthAcross,
                                    float growthUp, int32_t motionMode, float motionHeight, float motionRadius,
                                    float motionFrequency, uint32_t colour, const D3DXVECTOR3& position);
