// Operations of the character that other scenes will bind: they answer "no" until then.
#include "game/characters/KNHuman.h"
#include "game/characters/SelectCharPicking.h"

bool SelectCharSceneAllowsPicking(const KNScene&, const KNHuman&) { return false; }

