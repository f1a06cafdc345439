#pragma once
// The weather type of the current field, set when the own character enters the world and
// applied when the field loads (3 counts as 2 for skill values).
#include <cstdint>

extern int32_t g_WeatherType;
