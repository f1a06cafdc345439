/*
 * Sets short lists of render, sampler or texture-stage states through g_RenderDevice and later
 * puts the earlier values back. Applying swaps each in-range entry's value for the cached one, so
 * the array itself is the undo record: pass the same array to the matching restore, once, after
 * the draws. Without a device both halves do nothing. The two builders at the end return fresh
 * arrays, ready to apply.
 */
#include "game/render/StateBlocks.h"

#include "game/render/RenderDevice.h"

namespace {

// The value to put back: the remembered one, or the default where it was unknown.
uint32_t Restored(uint32_t remembered, uint32_t fallback) {
  // With fallback 1, a remembered 0 gives 0, while 0xFFFFFFFF gives 1. A state really set to
  // 0xFFFFFFFF also takes the fallback, since the cached value alone cannot tell the two cases
  // apart.
  return remembered == kStaleState ? fallback : remembered;
}

void SetSampler(RenderDevice& device, uint32_t sampler, uint32_t state, uint32_t value) {
  device.SetSamplerState(sampler, static_cast<D3DSAMPLERSTATETYPE>(state), value);
}

void SetStage(RenderDevice& device, uint32_t stage, uint32_t state, uint32_t value) {
  device.SetTextureStageState(stage, static_cast<D3DTEXTURESTAGESTATETYPE>(state), value);
}

// Sampler and texture-stage blocks: entries name a unit (sampler or stage) and a state of
// it; an entry outside the device's caches is skipped.
template <typename Entry, typename Set>
void ApplyUnitBlock(std::span<Entry> block, uint32_t units, uint32_t states, uint32_t Entry::*unit,
                    uint32_t (RenderDevice::*cached)(uint32_t, uint32_t) const, Set set) {
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr) return;
  for (Entry& entry : block) {
    // A skipped entry keeps its Value; the restore makes the same test, so that leftover does not
    // reach the device.
    if (entry.*unit >= units || entry.State >= states) continue;
    // Read before the set, which replaces the cached value. A block should name each state of a
    // unit once: a second entry would save the first one's new value, and the front-to-back
    // restore would end on it.
    const uint32_t before = (device->*cached)(entry.*unit, entry.State);
    set(*device, entry.*unit, entry.State, entry.Value);
    entry.Value = before;
  }
}

template <typename Entry, typename Set>
void RestoreUnitBlock(std::span<const Entry> block, uint32_t units, uint32_t states, uint32_t Entry::*unit, Set set) {
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr) return;
  for (const Entry& entry : block)
    if (entry.*unit < units && entry.State < states) set(*device, entry.*unit, entry.State, Restored(entry.Value, entry.Default));
}

}  // namespace

void ApplyRenderStates(std::span<RenderStateBlock> block) {
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr) return;
  for (RenderStateBlock& entry : block) {
    // For a state out of range the lookup gives kStaleState without indexing the cache, so it can
    // come before the range check.
    const uint32_t before = device->CachedRenderState(entry.State);
    if (entry.State < kRenderStateCount) device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(entry.State), entry.Value);
    entry.Value = before;
  }
}

void RestoreRenderStates(std::span<const RenderStateBlock> block) {
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr) return;
  for (const RenderStateBlock& entry : block) {
    // RestoreAsSaved lets even kStaleState through: an unknown fog colour goes back as 0xFFFFFFFF,
    // not as its Default of 0.
    const uint32_t value = entry.RestoreAsSaved != 0 ? entry.Value : Restored(entry.Value, entry.Default);
    if (entry.State < kRenderStateCount) device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(entry.State), value);
  }
}

void ApplySamplerStates(std::span<SamplerStateBlock> block) {
  ApplyUnitBlock(block, kCachedSamplers, kCachedSamplerStates, &SamplerStateBlock::Sampler,
                 &RenderDevice::CachedSamplerState, SetSampler);
}

void RestoreSamplerStates(std::span<const SamplerStateBlock> block) {
  RestoreUnitBlock(block, kCachedSamplers, kCachedSamplerStates, &SamplerStateBlock::Sampler, SetSampler);
}

void ApplyTextureStageBlock(std::span<TextureStageBlock> block) {
  ApplyUnitBlock(block, kCachedStages, kCachedStageStates, &TextureStageBlock::Stage,
                 &RenderDevice::CachedStageState, SetStage);
}

void RestoreTextureStageBlock(std::span<const TextureStageBlock> block) {
  RestoreUnitBlock(block, kCachedStages, kCachedStageStates, &TextureStageBlock::Stage, SetStage);
}

std::array<SamplerStateBlock, 5> ClampedLinearSamplers() {
  return {{
      {D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP, D3DTADDRESS_WRAP, 0},
      {D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP, D3DTADDRESS_WRAP, 0},
      {D3DSAMP_MINFILTER, D3DTEXF_LINEAR, D3DTEXF_POINT, 0},
      {D3DSAMP_MAGFILTER, D3DTEXF_LINEAR, D3DTEXF_POINT, 0},
      {D3DSAMP_MIPFILTER, D3DTEXF_NONE, D3DTEXF_NONE, 0},
  }};
}

std::array<RenderStateBlock, 13> GroundPassStates(uint32_t sourceBlend, uint32_t destinationBlend, uint32_t fogColour) {
  // The fog switch is read when the array is built, not when it is applied, so a later change of
  // fogEnabled does not reach the array.
  const uint32_t fog = g_RenderDevice != nullptr && g_RenderDevice->fogEnabled != 0 ? 1u : 0u;
  return {{
      {D3DRS_ALPHABLENDENABLE, 1, 0, 0},
      {D3DRS_BLENDOP, D3DBLENDOP_ADD, D3DBLENDOP_ADD, 0},
      {D3DRS_SRCBLEND, sourceBlend, D3DBLEND_ONE, 0},
      {D3DRS_DESTBLEND, destinationBlend, D3DBLEND_ZERO, 0},
      {D3DRS_ALPHATESTENABLE, 0, 0, 0},
      {D3DRS_ZWRITEENABLE, 0, 1, 0},
      {D3DRS_ZFUNC, D3DCMP_LESSEQUAL, D3DCMP_LESSEQUAL, 0},
      {D3DRS_CULLMODE, D3DCULL_NONE, D3DCULL_CCW, 0},
      {D3DRS_LIGHTING, 0, 1, 0},
      {D3DRS_FOGENABLE, fog, 0, 0},
      {D3DRS_FOGCOLOR, fogColour, 0, 1},
      {D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR, D3DFOG_NONE, 0},
      {D3DRS_FOGTABLEMODE, D3DFOG_NONE, D3DFOG_NONE, 0},
  }};
}
