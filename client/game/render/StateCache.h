#pragma once
// The render device's compare-then-set caches of render, texture-stage and sampler states
// and bound textures. Each entry carries its own known flag: after a reset every entry is
// unknown, so the next set of any value (0xFFFFFFFF included) reaches the device.
#include <array>
#include <cstdint>

#include "platform/d3d9/D3D9Types.h"

class IDirect3DTexture9;

inline constexpr uint32_t kCachedStages = 8;
inline constexpr uint32_t kCachedStageStates = 29;
inline constexpr uint32_t kCachedSamplers = 8;
inline constexpr uint32_t kCachedSamplerStates = 14;
inline constexpr uint32_t kStaleState = 0xFFFFFFFF;

template <size_t N>
struct CachedValues {
  std::array<uint32_t, N> value{};
  std::array<bool, N> known{};

  // True when `v` must reach the device; records it.
  bool Update(size_t index, uint32_t v) {
    if (known[index] && value[index] == v) return false;
    value[index] = v;
    known[index] = true;
    return true;
  }
  void Forget() {
    value.fill(kStaleState);
    known.fill(false);
  }
};

// A copy of the three state caches, taken and put back around passes that change states
// directly.
struct StateSnapshot {
  CachedValues<kRenderStateCount> renderStates;
  CachedValues<kCachedStages * kCachedStageStates> stageStates;
  CachedValues<kCachedSamplers * kCachedSamplerStates> samplerStates;
};
