// Operations of the character that belong to the attached and motion effects,
// the render-time auras and the combat actions, which are not built yet: they change
// nothing visible until then.
#include "game/characters/KNHuman.h"
#include "game/characters/SelectCharPicking.h"

void KNHuman::ApplyHit(const int32_t*) {}
void KNHuman::AttackOrApproach(KNHuman*, int) {}
void KNHuman::UpdateAttachedEffects(uint32_t) {}
void KNHuman::UpdateMotionEffects(int) {}
void KNHuman::SpawnAuras() {}
bool SelectCharSceneAllowsPicking(const KNScene&, const KNHuman&) { return false; }
