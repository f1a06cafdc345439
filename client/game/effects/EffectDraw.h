#pragma once
// What every drawing effect shares: its vertex layouts, the effect texture lookup and the
// blending states set before a draw and the scene's states set back after it. States go
// through the render device's cache, so effects drawn one after another with the same
// blending cost no device calls.
#include <cstdint>

#include "platform/d3d9/D3D9Types.h"

class IDirect3DTexture9;
class RenderDevice;

inline constexpr float kEffectPi = 3.14159265358979f;

// Position, one diffuse colour and one texture coordinate pair (24 bytes).
struct EffectVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
static_assert(sizeof(EffectVertex) == 24);
inline constexpr uint32_t kEffectFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// A pre-transformed screen vertex: pixels, depth, reciprocal w, colour, texture (28 bytes).
struct ScreenEffectVertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};
static_assert(sizeof(ScreenEffectVertex) == 28);
inline constexpr uint32_t kScreenEffectFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Time-to-live of the effect textures: billboards and the like, ground decals.
inline constexpr uint32_t kBillboardTextureLife = 5000;
inline constexpr uint32_t kDecalTextureLife = 10000;

// The texture of effect list entry `index`, loaded when needed and stamped with now and
// `timeToLive`; null outside 0..511, without a texture manager or when it cannot load.
IDirect3DTexture9* UseEffectTexture(int index, uint32_t timeToLive);
// True when the list entry exists and names no file: such an effect draws nothing.
bool IsEffectTextureEmpty(int index);

// The four channels A, R, G, B of an ARGB colour.
void SplitArgb(uint32_t argb, int32_t channels[4]);
// Packs four channels (each truncated to 0..255) into an ARGB colour.
uint32_t PackArgb(int a, int r, int g, int b);
// Scales the channels by `f`; with `alphaOnly` only A is scaled.
uint32_t ScaleArgb(const int32_t channels[4], float f, bool alphaOnly = false);

// A number fixed for an instance's life that differs between instances (its address), for
// effects that pulse out of step: 0 .. modulo - 1.
uint32_t InstancePhase(const void* instance, uint32_t modulo);

// The blending of the effects: alpha (additive 0) or additive, with lighting, fog, alpha
// test and depth write off and the given cull mode. The mesh effects that write their own
// vertex colours leave stage 0's alpha operation as it is (`stageAlpha` false).
void SetEffectBlendStates(RenderDevice& device, bool additive, D3DCULL cull, bool stageAlpha = true);
// The states the rest of the scene expects back: counter-clockwise culling, lighting on,
// source blend one, alpha function greater-or-equal, alpha test and depth write on.
void RestoreSceneStates(RenderDevice& device);
// The effect blending with `cull`, the vertex format and the texture on stage 0: what
// comes before the quads of the billboard kinds.
void BeginEffectQuads(RenderDevice& device, bool additive, D3DCULL cull, uint32_t fvf, IDirect3DTexture9* texture);
// One quad of four vertices as a two-triangle fan from client memory; false when the
// draw fails.
bool DrawQuadFan(RenderDevice& device, const void* vertices, uint32_t stride);

// RestoreSceneStates, then what the quad effects leave after them: the destination blend
// back to inverse source alpha after an additive quad, else stage 0 alpha from the texture.
void RestoreQuadStates(RenderDevice& device, bool additive);
