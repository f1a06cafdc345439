/*
 * Defines the shared sky variant number, zero at program start.
 */
#include "game/world/SkyVariant.h"

int32_t g_SkyVariant = 0;
