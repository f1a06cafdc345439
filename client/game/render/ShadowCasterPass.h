#pragma once
// Stand-in for the shadow maps' pass state until they land: whether the shadow-map pass
// is drawing casters now, and the flat colour casters are drawn in. Mesh drawers read both.
#include <cstdint>

extern int32_t g_ShadowCasterPass;
extern uint32_t g_ShadowColor;

// The caster states every mesh drawer applies during the shadow-map pass: the flat shadow
// colour, the texture's alpha kept for the alpha test, no fog, no blending.
void SetMeshRenderStates();

class KNObject;

// Whether the shadow-map pass is on and casts a real shadow for `object`. The shadow maps
// are not built yet: no object is cast, so every blob shadow is drawn.
inline bool ShadowMapCastsFor(const KNObject*) { return false; }
