// Putting a state snapshot back after a pass that changed states on its own.
#include <algorithm>
#include <memory>

#include "game/render/RenderDevice.h"
#include "platform/d3d9/DeviceState.h"

namespace {

// The states whose unknown saved value means "put the Direct3D 9 default back"; any other
// state whose value was unknown is left as the pass left it.
constexpr D3DRENDERSTATETYPE kDefaultedRenderStates[] = {
    D3DRS_ZENABLE, D3DRS_FILLMODE, D3DRS_SHADEMODE, D3DRS_ZWRITEENABLE, D3DRS_ALPHATESTENABLE,
    D3DRS_LASTPIXEL, D3DRS_SRCBLEND, D3DRS_DESTBLEND, D3DRS_CULLMODE, D3DRS_ZFUNC, D3DRS_ALPHAREF,
    D3DRS_ALPHAFUNC, D3DRS_DITHERENABLE, D3DRS_ALPHABLENDENABLE, D3DRS_FOGENABLE,
    D3DRS_SPECULARENABLE, D3DRS_FOGCOLOR, D3DRS_FOGTABLEMODE, D3DRS_FOGSTART, D3DRS_FOGEND,
    D3DRS_FOGDENSITY, D3DRS_RANGEFOGENABLE, D3DRS_STENCILENABLE, D3DRS_TEXTUREFACTOR,
    D3DRS_CLIPPING, D3DRS_LIGHTING, D3DRS_AMBIENT, D3DRS_FOGVERTEXMODE, D3DRS_COLORVERTEX,
    D3DRS_LOCALVIEWER, D3DRS_NORMALIZENORMALS, D3DRS_DIFFUSEMATERIALSOURCE,
    D3DRS_SPECULARMATERIALSOURCE, D3DRS_AMBIENTMATERIALSOURCE, D3DRS_EMISSIVEMATERIALSOURCE,
    D3DRS_VERTEXBLEND, D3DRS_MULTISAMPLEANTIALIAS, D3DRS_INDEXEDVERTEXBLENDENABLE,
    D3DRS_COLORWRITEENABLE, D3DRS_BLENDOP, D3DRS_ANTIALIASEDLINEENABLE,
    D3DRS_SEPARATEALPHABLENDENABLE};
// The cached type numbers 0 to 28 include gaps that name no Direct3D 9 state, such as 12 to 21;
// those are not listed, so an unknown value there is not sent.
constexpr D3DTEXTURESTAGESTATETYPE kDefaultedStageStates[] = {
    D3DTSS_COLOROP, D3DTSS_COLORARG1, D3DTSS_COLORARG2, D3DTSS_ALPHAOP, D3DTSS_ALPHAARG1,
    D3DTSS_ALPHAARG2, D3DTSS_BUMPENVMAT00, D3DTSS_BUMPENVMAT01, D3DTSS_BUMPENVMAT10,
    D3DTSS_BUMPENVMAT11, D3DTSS_TEXCOORDINDEX, D3DTSS_BUMPENVLSCALE, D3DTSS_BUMPENVLOFFSET,
    D3DTSS_TEXTURETRANSFORMFLAGS, D3DTSS_COLORARG0, D3DTSS_ALPHAARG0, D3DTSS_RESULTARG};
// Border colour, mip filter, mip bias and maximum mip level are among those absent: where their
// saved value is unknown, the pass's setting stays.
constexpr D3DSAMPLERSTATETYPE kDefaultedSamplerStates[] = {
    D3DSAMP_ADDRESSU, D3DSAMP_ADDRESSV, D3DSAMP_ADDRESSW, D3DSAMP_MAGFILTER, D3DSAMP_MINFILTER,
    D3DSAMP_MAXANISOTROPY};

template <typename T, size_t N>
bool Listed(const T (&list)[N], uint32_t state) {
  return std::find(std::begin(list), std::end(list), static_cast<T>(state)) != std::end(list);
}

// The Direct3D 9 defaults, with and without an automatic depth buffer (z-enable differs).
const d3d9::DeviceState& Defaults(bool autoDepth) {
  // Both tables are built on the first call and live until the program ends, so the returned
  // reference outlasts its callers.
  static const auto table = [] {
    auto both = std::make_unique<d3d9::DeviceState[]>(2);
    both[0].SetDefaults(false);
    both[1].SetDefaults(true);
    return both;
  }();
  return table[autoDepth ? 1 : 0];
}

// One cache's saved values put back unit by unit (stage, sampler; one unit of render
// states): a known value as saved, an unknown one as its default where it has one.
constexpr uint64_t kNoDefault = uint64_t{1} << 32;

// The fallback returns 64 bits so that kNoDefault, 2^32, lies outside the 32-bit state values: a
// default of 0xFFFFFFFF still counts as a default.
template <size_t N, typename Fallback, typename Set>
void RestoreTable(const CachedValues<N>& saved, uint32_t units, uint32_t perUnit, Fallback fallback, Set set) {
  for (uint32_t unit = 0; unit < units; ++unit)
    for (uint32_t state = 0; state < perUnit; ++state) {
      // The same layout as in the cached lookups below: for samplers, unit 2 and state 5 give 2 *
      // 14 + 5 = 33. units * perUnit must not exceed N.
      const uint32_t i = unit * perUnit + state;
      // The known flag decides, not the value, so a known 0xFFFFFFFF is put back as it was.
      if (saved.known[i]) {
        set(unit, state, saved.value[i]);
      } else if (const uint64_t value = fallback(unit, state); value != kNoDefault) {
        set(unit, state, static_cast<uint32_t>(value));
      }
    }
}

}  // namespace

// kStaleState answers for both an unknown entry and a number out of range; the range test comes
// first, so known is not indexed past its end.
uint32_t RenderDevice::CachedRenderState(uint32_t state) const {
  return state < kRenderStateCount && cache_.renderStates.known[state] ? cache_.renderStates.value[state]
                                                                       : kStaleState;
}

uint32_t RenderDevice::CachedStageState(uint32_t stage, uint32_t type) const {
  // May lie past the end for a bad stage or type, but is used only after both tests. Each needs
  // its own: stage 0 with type 29 would give 29, the slot of stage 1, type 0.
  const uint32_t i = stage * kCachedStageStates + type;
  return stage < kCachedStages && type < kCachedStageStates && cache_.stageStates.known[i]
             ? cache_.stageStates.value[i]
             : kStaleState;
}

uint32_t RenderDevice::CachedSamplerState(uint32_t sampler, uint32_t type) const {
  const uint32_t i = sampler * kCachedSamplerStates + type;
  return sampler < kCachedSamplers && type < kCachedSamplerStates && cache_.samplerStates.known[i]
             ? cache_.samplerStates.value[i]
             : kStaleState;
}

// Replays the snapshot through the device's setters instead of copying it into cache_. The
// snapshot is only read, so it can be restored again.
void RenderDevice::RestoreStateSnapshot(const StateSnapshot& snapshot) {
  if (!device) return;
  // The z-enable default follows the present parameters of this moment, not those in force when
  // the snapshot was taken.
  const d3d9::DeviceState& defaults = Defaults(presentParams.EnableAutoDepthStencil != 0);
  RestoreTable(snapshot.renderStates, 1, kRenderStateCount,
               [&](uint32_t, uint32_t state) -> uint64_t {
                 return Listed(kDefaultedRenderStates, state) ? defaults.renderStates[state] : kNoDefault;
               },
               [&](uint32_t, uint32_t state, uint32_t value) {
                 SetRenderState(static_cast<D3DRENDERSTATETYPE>(state), value);
               });
  RestoreTable(snapshot.stageStates, kCachedStages, kCachedStageStates,
               [&](uint32_t stage, uint32_t type) -> uint64_t {
                 // The list is common to the stages, the default is not: Direct3D 9 starts COLOROP
                 // as modulate on stage 0 and as disabled on the others.
                 return Listed(kDefaultedStageStates, type) ? defaults.stageStates[stage][type] : kNoDefault;
               },
               [&](uint32_t stage, uint32_t type, uint32_t value) {
                 SetTextureStageState(stage, static_cast<D3DTEXTURESTAGESTATETYPE>(type), value);
               });
  RestoreTable(snapshot.samplerStates, kCachedSamplers, kCachedSamplerStates,
               [&](uint32_t sampler, uint32_t type) -> uint64_t {
                 return Listed(kDefaultedSamplerStates, type) ? defaults.samplerStates[sampler][type] : kNoDefault;
               },
               [&](uint32_t sampler, uint32_t type, uint32_t value) {
                 SetSamplerState(sampler, static_cast<D3DSAMPLERSTATETYPE>(type), value);
               });
}
