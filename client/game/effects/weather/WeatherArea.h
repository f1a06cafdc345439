#pragma once
// What rain and snow share: the box they fall in (centred on the camera's target), the
// roofed cells they leave dry, their looping sound and the camera-facing quad they draw.
#include <cstdint>

#include "game/effects/EffectDraw.h"

class KNObject;
class RenderDevice;

// Where the weather falls this frame: the centre on the ground plane, the height a particle
// lands at, and the camera's target (null without one).
struct WeatherCentre {
  float x = 0, z = 0, base = 0;
  KNObject* target = nullptr;
};

// The camera target's point and height; without a target the camera's followed point moved
// by 2.5 on both axes at height 0. Server selection's snow (`eyeRelative`) falls in front of
// the fixed eye instead.
WeatherCentre FindWeatherCentre(bool eyeRelative);

// Whether the attribute map marks the 4-unit cell under the point as roofed (bit 3). A
// coordinate outside the map counts as its first cell on that axis.
bool IsRoofedCell(float x, float z);

// Stops every playing buffer of sound `index`.
void StopLoopingSound(int index);
// Starts sound `index` unless it is already playing.
void KeepSoundPlaying(int index);

// The additive weather blending (no fog, no lighting, no alpha test or depth writes) with
// `cull`, the effect vertex format and effect texture `texture` on stage 0.
void BeginWeatherDraw(RenderDevice& device, D3DCULL cull, int texture);
// Draws `quad` translated to the point.
void DrawWeatherQuad(RenderDevice& device, const EffectVertex quad[4], float x, float y, float z);
