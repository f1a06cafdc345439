/*
 * Defines the shared interface scales and margins, initially unscaled and without margins.
 */
#include "game/ui/layout/UIScale.h"

float g_UIScaleX = 1.0f;
float g_UIScaleY = 1.0f;
float g_UIScale = 1.0f;
float g_UIOffsetX = 0.0f;
float g_UIOffsetY = 0.0f;
