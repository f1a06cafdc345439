/*
 * Defines the shared option variables with the values they hold until settings are applied:
 * brightness 50, normal view distance, simple shadows and nothing hidden.
 */
#include "game/windows/options/OptionGlobals.h"

int32_t g_GammaBrightness = 50;
int32_t g_InvertCamera = 0;
int32_t g_CameraLock = 0;
float g_ViewDistanceScale = 1.0f;
int32_t g_FocusEditOnly = 0;
int32_t g_HideScenery = 0;
int32_t g_HideEffects = 0;
int32_t g_HideSkillEffects = 0;
int32_t g_HideSkillEffects2 = 0;
int32_t g_Anisotropy = 0;
int32_t g_ShadowLevel = 1;
int32_t g_FxaaOn = 0;
int32_t g_SharpenLevel = 0;
int32_t g_BloomLevel = 0;
int32_t g_GrassLevel = 1;
