// Post-processing in the frame: the redirection of the scene into the scene target and the
// chain FXAA -> sharpen -> bloom that writes the result into the back buffer.
#include <algorithm>

#include "game/render/GaussianTaps.h"
#include "game/render/PostProcessor.h"
#include "game/render/RenderDevice.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

constexpr uint32_t kPassFormat = D3DFVF_XYZRHW | D3DFVF_TEX1;

struct PassVertex {
  float x, y, z, rhw, u, v;
};

// Keeps an option value within the three entries of the strength tables.
int ClampLevel(int32_t level) { return std::clamp(level, 0, 2); }

}  // namespace

// On true, a reference to the previous target is held in SavedBackBuffer until EndFrame takes it.
// After a failure in here, Fail has released everything and the frame is drawn without effects.
bool PostProcessor::BeginFrame(RenderDevice& device) {
  Active = 0;
  if ((g_FxaaOn <= 0 && g_SharpenLevel <= 0 && g_BloomLevel <= 0) || OffForSession != 0 ||
      device.device == nullptr) {
    // The shaders stay for the next time an effect is turned on.
    if (SceneTarget.texture != nullptr) ReleaseSceneTargets();
    return false;
  }
  if (!Create(device)) return false;
  if (HRESULT hr = device.device->GetRenderTarget(0, &SavedBackBuffer); FAILED(hr)) {
    Fail("GetRenderTarget", hr);
    return false;
  }
  IDirect3DSurface9* target = MsaaSurface != nullptr ? MsaaSurface : SceneTarget.surface;
  if (HRESULT hr = device.device->SetRenderTarget(0, target); FAILED(hr)) {
    Fail("SetRenderTarget (scene)", hr);
    return false;
  }
  // A new target covers itself; the frame keeps the viewport it chose.
  device.device->SetViewport(&device.viewport);
  // Only colour is cleared: changing target 0 leaves the depth-stencil surface bound, so a depth
  // clear made by RenderDevice::BeginFrame still holds.
  device.device->Clear(0, nullptr, D3DCLEAR_TARGET, device.clearColour, 1.0f, 0);
  Active = 1;
  return true;
}

// Draws one quad over the whole target. Setting the target also resets the viewport to its full
// area, which the smaller bloom targets rely on. With a null shader, the fixed texture stage set
// by ApplyPassStates copies t0. A false return means Fail has already released the targets and
// shaders, so callers must stop at once.
bool PostProcessor::DrawPass(RenderDevice& device, IDirect3DSurface9* target, uint32_t width,
                             uint32_t height, IDirect3DPixelShader9* shader, IDirect3DTexture9* t0,
                             IDirect3DTexture9* t1, IDirect3DTexture9* t2, const float* constants,
                             uint32_t constantCount) {
  if (HRESULT hr = device.device->SetRenderTarget(0, target); FAILED(hr)) {
    Fail("SetRenderTarget (post pass)", hr);
    return false;
  }
  device.device->SetPixelShader(shader);
  if (shader != nullptr && constants != nullptr && constantCount > 0)
    device.device->SetPixelShaderConstantF(0, constants, constantCount);
  device.SetTexture(0, t0);
  device.SetTexture(1, t1);
  device.SetTexture(2, t2);
  // Half a pixel up and left puts texel centres on pixel centres.
  const float w = static_cast<float>(width) - 0.5f, h = static_cast<float>(height) - 0.5f;
  // For a width of 1920, x runs from -0.5 to 1919.5 while u runs from 0 to 1, so pixel 0, centred
  // on x = 0, samples u = 0.5 / 1920, the centre of texel 0.
  const PassVertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0, 0},
                              {w, -0.5f, 0, 1, 1, 0},
                              {-0.5f, h, 0, 1, 0, 1},
                              {w, h, 0, 1, 1, 1}};
  device.device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(PassVertex));
  return true;
}

// Splits the blur into two one-dimensional passes: source to temporary along x, then temporary to
// destination along y. Temporary must differ from both others, since a pass cannot sample the
// texture it draws into.
bool PostProcessor::BlurPass(RenderDevice& device, TargetTexture& source, TargetTexture& temporary,
                             TargetTexture& destination, float sigma) {
  const GaussianTaps taps = ComputeGaussianTaps(sigma);
  // Nine registers of four floats: the first holds the texel step in x and y and the centre
  // weight, the next eight an offset and a weight each. Tap 0 fills constants[4] and [5], tap 7
  // fills constants[32] and [33].
  float constants[9 * 4] = {};
  constants[2] = taps.centre;
  for (int k = 0; k < 8; ++k) {
    constants[4 * (k + 1)] = taps.offset[k];
    constants[4 * (k + 1) + 1] = taps.weight[k];
  }
  constants[0] = 1.0f / static_cast<float>(source.width);
  if (!DrawPass(device, temporary.surface, temporary.width, temporary.height, Shaders[kPostBlur],
                source.texture, nullptr, nullptr, constants, 9))
    return false;
  constants[0] = 0.0f;
  constants[1] = 1.0f / static_cast<float>(source.height);
  return DrawPass(device, destination.surface, destination.width, destination.height,
                  Shaders[kPostBlur], temporary.texture, nullptr, nullptr, constants, 9);
}

// Must run after EndFrame has taken its snapshot, as it overwrites the scene's states. Depth,
// blending and fog are off, so a pass simply replaces the pixels of its target.
void PostProcessor::ApplyPassStates(RenderDevice& device) {
  device.device->SetVertexShader(nullptr);
  device.device->SetFVF(kPassFormat);
  for (auto [state, value] : {std::pair{D3DRS_ZENABLE, 0u}, {D3DRS_ZWRITEENABLE, 0u},
                              {D3DRS_ALPHATESTENABLE, 0u}, {D3DRS_ALPHABLENDENABLE, 0u},
                              {D3DRS_CULLMODE, static_cast<uint32_t>(D3DCULL_NONE)},
                              {D3DRS_FOGENABLE, 0u}, {D3DRS_LIGHTING, 0u},
                              {D3DRS_STENCILENABLE, 0u}, {D3DRS_COLORWRITEENABLE, 15u}})
    device.SetRenderState(state, value);
  // Stage 0 passes the texture through unchanged and stage 1 ends the chain; this is the copy used
  // when DrawPass gets no shader.
  device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device.SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
  device.SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, 0);
  device.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device.SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  for (uint32_t sampler = 0; sampler < 3; ++sampler) {
    device.SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device.SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device.SetSamplerState(sampler, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    // Clamping keeps blur taps beyond an edge on the edge texel instead of wrapping to the
    // opposite side.
    device.SetSamplerState(sampler, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device.SetSamplerState(sampler, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    device.SetSamplerState(sampler, D3DSAMP_SRGBTEXTURE, 0);
  }
}

bool PostProcessor::Bloom(RenderDevice& device, TargetTexture& source, IDirect3DSurface9* backBuffer,
                          const float* texelConstants) {
  // Blur widths are meant for a picture 900 high and scale with it, so the glow covers the same
  // share of the screen. At 1080, k is 1.2 and the sigmas are 1.8 quarter-size texels and 2.7
  // eighth-size texels.
  const float k = static_cast<float>(SceneTarget.height) / 900.0f;
  TargetTexture* quarter = BloomQuarter;
  TargetTexture* eighth = BloomEighth;
  if (!DrawPass(device, quarter[0].surface, quarter[0].width, quarter[0].height, Shaders[kPostBright],
                source.texture, nullptr, nullptr, texelConstants, 1))
    return false;
  if (!BlurPass(device, quarter[0], quarter[1], quarter[2], k * 6.0f * 0.25f)) return false;
  // The fixed stage copies the bright pass down with linear filtering.
  if (!DrawPass(device, eighth[0].surface, eighth[0].width, eighth[0].height, nullptr,
                quarter[0].texture, nullptr, nullptr, nullptr, 0))
    return false;
  if (!BlurPass(device, eighth[0], eighth[1], eighth[2], k * 18.0f * 0.125f)) return false;
  const float strength[4] = {kBloomStrength[ClampLevel(g_BloomLevel)], 0, 0, 0};
  return DrawPass(device, backBuffer, SceneTarget.width, SceneTarget.height, Shaders[kPostComposite],
                  source.texture, quarter[2].texture, eighth[2].texture, strength, 1);
}

// With all three effects, FXAA goes from scene to post target, sharpen from post back to scene,
// and bloom reads the scene target and writes the back buffer. A single effect goes directly from
// scene to back buffer.
void PostProcessor::RunChain(RenderDevice& device, IDirect3DSurface9* backBuffer) {
  const uint32_t w = SceneTarget.width, h = SceneTarget.height;
  const float texel[4] = {1.0f / static_cast<float>(w), 1.0f / static_cast<float>(h), 0, 0};
  const int s = ClampLevel(g_SharpenLevel), b = ClampLevel(g_BloomLevel);
  int remaining = (g_FxaaOn > 0) + (s > 0) + (b > 0);
  // Intermediate results alternate between the post target and the scene target.
  TargetTexture* source = &SceneTarget;
  TargetTexture* spare = &PostTarget;
  if (g_FxaaOn > 0) {
    --remaining;
    IDirect3DSurface9* target = remaining == 0 ? backBuffer : PostTarget.surface;
    if (!DrawPass(device, target, w, h, Shaders[kPostFxaa], source->texture, nullptr, nullptr, texel, 1))
      return;
    if (remaining != 0) std::swap(source, spare);
  }
  if (s > 0) {
    const float params[4] = {texel[0], texel[1], kSharpenStrength[s], 0};
    // Sharpen is still counted in remaining here, so 1 means that nothing follows it.
    IDirect3DSurface9* target = remaining == 1 ? backBuffer : spare->surface;
    if (!DrawPass(device, target, w, h, Shaders[kPostSharpen], source->texture, nullptr, nullptr, params, 1))
      return;
    if (remaining != 1) std::swap(source, spare);
  }
  if (b > 0) Bloom(device, *source, backBuffer, texel);
}

void PostProcessor::EndFrame(RenderDevice& device) {
  if (Active == 0) return;
  Active = 0;
  // Taking the back buffer out of the member first keeps it alive if a pass fails, as Fail
  // releases whatever SavedBackBuffer holds.
  IDirect3DSurface9* backBuffer = SavedBackBuffer;
  SavedBackBuffer = nullptr;
  IDirect3DDevice9& d3d = *device.device;
  d3d.EndScene();
  HRESULT resolved = D3D_OK;
  if (MsaaSurface != nullptr)
    resolved = d3d.StretchRect(MsaaSurface, nullptr, SceneTarget.surface, nullptr, D3DTEXF_NONE);
  d3d.BeginScene();
  if (FAILED(resolved)) {
    // The back buffer is bound again before Fail releases the scene targets, so the overlay and UI
    // still have a target.
    d3d.SetRenderTarget(0, backBuffer);
    d3d.SetViewport(&device.viewport);
    backBuffer->Release();
    Fail("StretchRect (MSAA resolve)", resolved);
    return;
  }
  const StateSnapshot saved = device.TakeStateSnapshot();
  ApplyPassStates(device);
  RunChain(device, backBuffer);
  d3d.SetPixelShader(nullptr);
  // The scene target must not stay bound as a texture when the next frame draws into it.
  for (uint32_t stage = 0; stage < 3; ++stage) device.SetTexture(stage, nullptr);
  device.RestoreStateSnapshot(saved);
  // Done whether or not the chain succeeded. SetRenderTarget resets the viewport, so the frame's
  // own is set after it; the last line gives back the reference taken in BeginFrame.
  d3d.SetRenderTarget(0, backBuffer);
  d3d.SetViewport(&device.viewport);
  backBuffer->Release();
}
