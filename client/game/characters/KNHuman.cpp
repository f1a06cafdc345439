#include "game/characters/KNHuman.h"

int32_t g_HumanCount = 0;
