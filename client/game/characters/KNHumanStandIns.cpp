// Operations of the character that belong to the label, frame-update and route code,
// which are not built yet: they change nothing visible until then.
#include "game/characters/KNHuman.h"

void KNHuman::UpdateNameTag(int) {}
void KNHuman::UpdateShadow() {}
