// Post-processing resources: the targets and shaders the enabled effects need, made for the
// current back buffer, and the failure rule.
#include "game/render/PostProcessor.h"

#include "game/core/Log.h"
#include "game/render/PostShaderPrograms.h"
#include "game/render/RenderDevice.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

// The reset to defaults also zeroes the sizes, so EnsureTarget finds a plainly empty target.
void Release(TargetTexture& target) {
  ReleaseAndClear(target.surface);
  ReleaseAndClear(target.texture);
  target = TargetTexture{};
}

// Whether shader `index` is needed by the options in force.
bool ShaderWanted(int index) {
  // Bright pass, blur and composite share the default case because bloom needs all three.
  switch (index) {
    case kPostFxaa: return g_FxaaOn > 0;
    case kPostSharpen: return g_SharpenLevel > 0;
    default: return g_BloomLevel > 0;
  }
}

}  // namespace

// Only the first failure is logged. OffForSession outlives ReleaseAll, so a later device reset
// does not turn the effects on again; BeginFrame refuses while it is set.
void PostProcessor::Fail(const char* step, HRESULT code) {
  if (OffForSession == 0)
    LogPrintf("PostProcess: %s failed (0x%08X); post-processing off for this session\r\n", step,
              static_cast<unsigned>(code));
  OffForSession = 1;
  ReleaseAll();
}

void PostProcessor::ReleaseSceneTargets() {
  ReleaseAndClear(MsaaSurface);
  Release(SceneTarget);
  Release(PostTarget);
  for (TargetTexture& target : BloomQuarter) Release(target);
  for (TargetTexture& target : BloomEighth) Release(target);
}

// Also drops a back buffer reference still held from BeginFrame. RenderDevice runs this before a
// device reset, which default-pool targets would otherwise block.
void PostProcessor::ReleaseAll() {
  ReleaseAndClear(SavedBackBuffer);
  ReleaseSceneTargets();
  for (IDirect3DPixelShader9*& shader : Shaders) ReleaseAndClear(shader);
  Active = 0;
}

bool PostProcessor::EnsureTarget(RenderDevice& device, TargetTexture& target, uint32_t width,
                                 uint32_t height, const char* step) {
  // Size alone decides whether a target is kept; Create has already released the old ones if the
  // format changed.
  if (target.texture != nullptr && target.width == width && target.height == height) return true;
  Release(target);
  if (HRESULT hr = device.device->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET,
                                                static_cast<D3DFORMAT>(BackBufferFormat),
                                                D3DPOOL_DEFAULT, &target.texture, nullptr);
      FAILED(hr)) {
    Fail(step, hr);
    return false;
  }
  target.texture->GetSurfaceLevel(0, &target.surface);
  target.width = width;
  target.height = height;
  return target.surface != nullptr;
}

// Existing shaders are kept, so turning on one more effect creates only what it lacks. One index
// serves both Shaders and the program table.
bool PostProcessor::CreateShaders(RenderDevice& device) {
  for (int index = 0; index < kPostShaderCount; ++index) {
    if (Shaders[index] != nullptr || !ShaderWanted(index)) continue;
    const HRESULT hr = device.device->CreatePixelShader(PostShaderPrograms[index], &Shaders[index]);
    if (FAILED(hr) || Shaders[index] == nullptr) {
      Fail("CreatePixelShader", hr);
      return false;
    }
  }
  return true;
}

// BeginFrame calls this for every frame with an effect on; while the options and the back buffer
// stay the same, nothing is created.
bool PostProcessor::Create(RenderDevice& device) {
  IDirect3DSurface9* back = nullptr;
  if (HRESULT hr = device.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back); FAILED(hr)) {
    Fail("GetBackBuffer", hr);
    return false;
  }
  D3DSURFACE_DESC desc{};
  back->GetDesc(&desc);
  back->Release();
  const uint32_t format = desc.Format == D3DFMT_A8R8G8B8 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  if (SceneTarget.texture != nullptr &&
      (SceneTarget.width != desc.Width || SceneTarget.height != desc.Height ||
       BackBufferFormat != format || MultiSampleType != desc.MultiSampleType ||
       MultiSampleQuality != desc.MultiSampleQuality))
    ReleaseSceneTargets();
  BackBufferFormat = format;
  MultiSampleType = desc.MultiSampleType;
  MultiSampleQuality = desc.MultiSampleQuality;
  const uint32_t w = desc.Width, h = desc.Height;
  if (!EnsureTarget(device, SceneTarget, w, h, "CreateTexture (scene)")) return false;
  // A multisampled surface cannot be sampled as a texture, so the scene is drawn here and resolved
  // into SceneTarget. Type and quality match the back buffer's so that its depth buffer stays
  // usable.
  if (MultiSampleType != D3DMULTISAMPLE_NONE && MsaaSurface == nullptr) {
    if (HRESULT hr = device.device->CreateRenderTarget(
            w, h, static_cast<D3DFORMAT>(format), desc.MultiSampleType, desc.MultiSampleQuality,
            0, &MsaaSurface, nullptr);
        FAILED(hr)) {
      Fail("CreateRenderTarget (MSAA scene)", hr);
      return false;
    }
  }
  // One effect reads the scene target and writes straight to the back buffer; two or more need a
  // second full-size target to alternate with.
  const int effects = (g_FxaaOn > 0) + (g_SharpenLevel > 0) + (g_BloomLevel > 0);
  if (effects > 1) {
    if (!EnsureTarget(device, PostTarget, w, h, "CreateTexture (post)")) return false;
  } else {
    Release(PostTarget);
  }
  if (g_BloomLevel < 1) {
    for (TargetTexture& target : BloomQuarter) Release(target);
    for (TargetTexture& target : BloomEighth) Release(target);
  } else {
    // Sizes round up, so a partial block at the edge still gets a texel: a width of 1366 gives 342
    // at a quarter and 171 at an eighth.
    const uint32_t w4 = (w + 3) >> 2, h4 = (h + 3) >> 2, w8 = (w4 + 1) >> 1, h8 = (h4 + 1) >> 1;
    for (TargetTexture& target : BloomQuarter)
      if (!EnsureTarget(device, target, w4, h4, "CreateTexture (bloom 1/4)")) return false;
    for (TargetTexture& target : BloomEighth)
      if (!EnsureTarget(device, target, w8, h8, "CreateTexture (bloom 1/8)")) return false;
  }
  return CreateShaders(device);
}
