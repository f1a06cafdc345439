#pragma once
// What a shadow map covers: the quality the shadows option asks for, and the sun's
// orthographic view of the square around the camera's focus.
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

struct ShadowQuality {
  int32_t MapSize = 0;       // texels a side; 0 = no real shadows
  float LightRadius = 0.0f;  // half the side of the world square the map covers
  int32_t MaxCasters = 0;    // characters drawn besides the local player
  uint8_t StaticCasters = 0; // trees, houses and plain objects cast too
  int32_t BlurPasses = 0;    // above 0: the mask is softened into a second texture
};

// The quality of the current shadows option (g_ShadowLevel).
ShadowQuality GetShadowQuality();

struct ShadowProjection {
  D3DXMATRIX ViewProj;   // LightView x LightProj
  D3DXMATRIX LightView;
  D3DXMATRIX LightProj;
  float EyePoint[3] = {};  // the snapped focus (x, height, z)
  float LightRadius = 0.0f;
  int32_t MapSize = 0;
};

// The light's view of the square of `radius` around `focus`, seen along `sunDirection`.
// The focus snaps to the map's texel grid (on a fixed 64-unit anchor) so that shadow edges
// stay put while the focus moves.
ShadowProjection FitShadowProjection(int32_t size, float radius, const float focus[3],
                                     const float sunDirection[3]);
