/*
 * Gives the field-light counter its storage and its starting value, 2.
 */
#include "game/world/KNObjectContainer.h"

int32_t g_FieldLightCounter = 2;
