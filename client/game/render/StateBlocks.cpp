#include "game/render/StateBlocks.h"

#include "game/render/RenderDevice.h"

namespace {

// The value to put back: the remembered one, or the default where it was unknown.
uint32_t Restored(uint32_t remembered, uint32_t fallback) {
  return remembered == kStaleState ? fallback : remembered;
}

}  // namespace

void ApplyRenderStates(std::span<RenderStateBlock> block) {
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr) return;
  for (RenderStateBlock& entry : block) {
    const uint32_t before = device->CachedRenderState(entry.State);
    if (entry.State < kRenderStateCount) device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(entry.State), entry.Value);
    entry.Value = before;
  }
}

void RestoreRenderStates(std::span<const RenderStateBlock> block) {
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr) return;
  for (const RenderStateBlock& entry : block) {
    const uint32_t value = entry.RestoreAsSaved != 0 ? entry.Value : Restored(entry.Value, entry.Default);
    if (entry.State < kRenderStateCount) device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(entry.State), value);
  }
}

void ApplySamplerStates(std::span<SamplerStateBlock> block) {
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr) return;
  for (SamplerStateBlock& entry : block) {
    if (entry.Sampler >= kCachedSamplers || entry.State >= kCachedSamplerStates) continue;
    const uint32_t before = device->CachedSamplerState(entry.Sampler, entry.State);
    device->SetSamplerState(entry.Sampler, static_cast<D3DSAMPLERSTATETYPE>(entry.State), entry.Value);
    entry.Value = before;
  }
}

void RestoreSamplerStates(std::span<const SamplerStateBlock> block) {
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr) return;
  for (const SamplerStateBlock& entry : block)
    if (entry.Sampler < kCachedSamplers && entry.State < kCachedSamplerStates)
      device->SetSamplerState(entry.Sampler, static_cast<D3DSAMPLERSTATETYPE>(entry.State),
                              Restored(entry.Value, entry.Default));
}

void ApplyTextureStageBlock(std::span<TextureStageBlock> block) {
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr) return;
  for (TextureStageBlock& entry : block) {
    if (entry.Stage >= kCachedStages || entry.State >= kCachedStageStates) continue;
    const uint32_t before = device->CachedStageState(entry.Stage, entry.State);
    device->SetTextureStageState(entry.Stage, static_cast<D3DTEXTURESTAGESTATETYPE>(entry.State), entry.Value);
    entry.Value = before;
  }
}

void RestoreTextureStageBlock(std::span<const TextureStageBlock> block) {
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr) return;
  for (const TextureStageBlock& entry : block)
    if (entry.Stage < kCachedStages && entry.State < kCachedStageStates)
      device->SetTextureStageState(entry.Stage, static_cast<D3DTEXTURESTAGESTATETYPE>(entry.State),
                                   Restored(entry.Value, entry.Default));
}
