#pragma once
// The weapon damage of the player's two hands that skill values build on.
#include "game/core/data/CharacterRecord.h"

// The stronger hand's damage plus a third of the weaker's, with 40 for each hand's weapon
// refined to 9 or more (not for the kinds that count for nothing in that hand).
int GetCombinedWeaponDamage(const CharacterRecord& record);
// The own record's (0 without one).
int GetCombinedWeaponDamage();
