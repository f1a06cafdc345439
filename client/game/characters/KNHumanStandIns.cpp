// Operations of the character that belong to the attached effects, which are not built
// yet: they change nothing visible until then.
#include "game/characters/KNHuman.h"
#include "game/characters/SelectCharPicking.h"

void KNHuman::UpdateAttachedEffects(uint32_t) {}
bool SelectCharSceneAllowsPicking(const KNScene&, const KNHuman&) { return false; }

