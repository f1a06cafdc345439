#pragma once
// Short lists of states a pass sets through the render device's caches and puts back
// afterwards. Applying a block overwrites each entry's value with the one in force before,
// so the same array carries what restoring needs.
#include <array>
#include <cstdint>
#include <span>

struct RenderStateBlock {
  uint32_t State;
  uint32_t Value;
  uint32_t Default;        // restored when the value before was unknown
  uint8_t RestoreAsSaved;  // 1: restore exactly what was there, unknown or not
};

struct SamplerStateBlock {
  uint32_t State;
  uint32_t Value;
  uint32_t Default;
  uint32_t Sampler;
};

struct TextureStageBlock {
  uint32_t Stage;
  uint32_t State;
  uint32_t Value;
  uint32_t Default;
};

void ApplyRenderStates(std::span<RenderStateBlock> block);
void RestoreRenderStates(std::span<const RenderStateBlock> block);
void ApplySamplerStates(std::span<SamplerStateBlock> block);
void RestoreSamplerStates(std::span<const SamplerStateBlock> block);
void ApplyTextureStageBlock(std::span<TextureStageBlock> block);
void RestoreTextureStageBlock(std::span<const TextureStageBlock> block);

// The samplers of the ground passes (shadow receiver, light pool): sampler 0 clamped and
// filtered linearly, without mip filter.
std::array<SamplerStateBlock, 5> ClampedLinearSamplers();

// The render states of a pass blended over the ground (shadow receiver, light pool): no
// depth writes, both faces, unlit, linear vertex fog in `fogColour` (restored as it was)
// when the device fogs, and the pass's own blend factors.
std::array<RenderStateBlock, 13> GroundPassStates(uint32_t sourceBlend, uint32_t destinationBlend, uint32_t fogColour);
