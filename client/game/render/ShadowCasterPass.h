#pragma once
// The shadow maps' pass state: whether the shadow-map pass is drawing casters now, and the
// flat colour casters are drawn in. Mesh drawers read both.
#include <cstdint>

extern int32_t g_ShadowCasterPass;
extern uint32_t g_ShadowColor;

// The caster states every mesh drawer applies during the shadow-map pass: the flat shadow
// colour, the texture's alpha kept for the alpha test, no fog, no blending.
void SetMeshRenderStates();

class KNObject;

// Whether this frame's shadow map holds a real shadow of `object` (its blob shadow steps
// aside then).
bool ShadowMapCastsFor(const KNObject* object);
