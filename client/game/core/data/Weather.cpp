/*
 * Holds the one shared weather value, which starts at 0.
 */
#include "game/core/data/Weather.h"

int32_t g_WeatherType = 0;
