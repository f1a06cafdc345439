#pragma once
// The client-wide option variables that `ClientSettings::Apply` writes and the renderer,
// camera, input, world and effects read every frame. The cursor mode (game/core/app/
// GameCursor.h) and the device's MSAA and vertical-sync values (game/render/D3DDevice.h)
// belong to their owners.
#include <cstdint>

extern int32_t g_GammaBrightness;    // the brightness option, 0..100; 50 = neutral ramp
extern int32_t g_InvertCamera;       // 1: the camera's mouse axis is inverted
extern int32_t g_CameraLock;         // 1: the mouse does not turn the camera
extern float g_ViewDistanceScale;    // 0.75, 1.0, 1.3, 1.6 for view distance 0..3
extern int32_t g_FocusEditOnly;      // the key type: 1 = focus only to edits, which ignore Esc
extern int32_t g_HideScenery;        // 1: scenery objects are not drawn
extern int32_t g_HideEffects;        // 1: effects are neither made nor drawn
extern int32_t g_HideSkillEffects;   // 1: skill and buff effects are not drawn (both words)
extern int32_t g_HideSkillEffects2;
extern int32_t g_Anisotropy;         // anisotropic filter level: 0, 2, 4, 8, 16
extern int32_t g_ShadowLevel;        // 0 off, 1 simple, 2 low, 3 high
extern int32_t g_FxaaOn;             // post-processing: FXAA 0/1, sharpen and bloom 0..2
extern int32_t g_SharpenLevel;
extern int32_t g_BloomLevel;
extern int32_t g_GrassLevel;         // grass distance: 0 off .. 3 long
