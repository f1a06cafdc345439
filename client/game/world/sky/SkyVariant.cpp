/*
 * Holds the sky choice shared between scenes, 0 until one is picked.
 */
#include "game/world/sky/SkyVariant.h"

int32_t g_SkyVariant = 0;
