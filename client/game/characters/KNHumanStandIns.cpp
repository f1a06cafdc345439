// Operations of the character that belong to the labels and the attached effects, which
// are not built yet: they change nothing visible until then.
#include "game/characters/KNHuman.h"
#include "game/characters/SelectCharPicking.h"

void KNHuman::UpdateNameTag(int) {}
void KNHuman::UpdateAttachedEffects(uint32_t) {}
void KNHuman::PlaceLabels() {}
void KNHuman::PlaceStatueLabels() {}
bool SelectCharSceneAllowsPicking(const KNScene&, const KNHuman&) { return false; }
