/*
 * Draws the casters around the camera's target as flat shapes, seen from the sun, into a square
 * texture. Render decides whether the frame gets a mask, readies the targets, fits the light
 * projection, saves the device's target, viewport, matrices and states, runs DrawMask and puts
 * them all back. DrawMask ends with Blur when a second texture exists. The result counts only
 * while Active is set, and CurrentTexture tells which texture holds it. A failure to make or set a
 * mask target goes through Fail, which frees everything and makes later frames return early.
 */
#include "game/render/shadow/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include "game/characters/KNHuman.h"
#include "game/core/Log.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/ShadowCasterPass.h"
#include "game/world/KNCamera.h"
#include "game/world/KNObject.h"

namespace {

// Each matrix fills four registers from here on: 2 to 5 and 92 to 95.
constexpr uint32_t kProjectionRegister = 2, kInverseViewRegister = 92;

D3DXMATRIX Transposed(const D3DMATRIX& m) {
  D3DXMATRIX in, out;
  static_cast<D3DMATRIX&>(in) = m;
  D3DXMatrixTranspose(&out, &in);
  return out;
}

// Zone types with a sun: the open world.
bool ZoneCastsShadows(int zone) { return zone == 0 || zone == 3 || zone == 4; }

// The render target and depth surface a pass draws around. Putting them back comes first:
// setting a render target resets the viewport.
struct SavedTarget {
  IDirect3DDevice9* device;
  IDirect3DSurface9* colour = nullptr;
  IDirect3DSurface9* depth = nullptr;
  bool ok;
  explicit SavedTarget(IDirect3DDevice9* d) : device(d) {
    ok = SUCCEEDED(device->GetRenderTarget(0, &colour)) && colour != nullptr;
    // A device with no depth surface reports failure here; null is kept, and PutBack then binds no
    // depth surface again.
    if (ok && FAILED(device->GetDepthStencilSurface(&depth))) depth = nullptr;
  }
  void PutBack() {
    device->SetRenderTarget(0, colour);
    device->SetDepthStencilSurface(depth);
  }
  // The Get calls each added a reference, given back here on every way out of Render.
  ~SavedTarget() {
    ReleaseAndClear(colour);
    ReleaseAndClear(depth);
  }
  // A copy would release the same two references a second time.
  SavedTarget(const SavedTarget&) = delete;
  SavedTarget& operator=(const SavedTarget&) = delete;
};

// The layout must match the FVF set in Blur: a position already in pixels with its rhw, then one
// pair of texture coordinates.
struct BlurVertex {
  float x, y, z, rhw, u, v;
};

}  // namespace

// The light's luminance is scaled to 0.15..1 and darkens white by up to 110 steps. Light (1, 1, 1)
// gives 1.5, clamped to 1, so 255 - 110 = 145 (0xFF919191); light 0.5 gives 0.667, so 255 - 73 =
// 182; no light still gives 255 - 17 = 238.
uint32_t ShadowColourFor(const float light[3]) {
  float level = (0.3f * light[0] + 0.59f * light[1] + 0.11f * light[2] - 0.1f) / 0.6f;
  level = std::clamp(level, 0.15f, 1.0f);
  const auto v = static_cast<uint32_t>(std::floor(level * 110.0f + 0.5f));
  return 0xFF000000u | ((255u - v) * 0x010101u);
}

ShadowMap::~ShadowMap() { Release(); }

// OffForSession and FailureLogged are left alone, so making targets again cannot revive shadows
// after a failure. Calling it twice is harmless, as the pointers are cleared.
void ShadowMap::Release() {
  for (auto& surface : Surfaces) ReleaseAndClear(surface);
  for (auto& texture : Textures) ReleaseAndClear(texture);
  MapSize = 0;
  BlurEnabled = 0;
  CurrentTexture = 0;
  Active = 0;
  Casters.clear();
  PreviousCasters.clear();
}

// Also frees what CreateTargets had made before the failing step, so no half-made set remains.
void ShadowMap::Fail(const char* step, HRESULT code) {
  if (FailureLogged == 0) {
    LogPrintf("Shadow: %s failed (0x%08X); real shadows off for this session\r\n", step,
              static_cast<uint32_t>(code));
    FailureLogged = 1;
  }
  Release();
  OffForSession = 1;
  Active = 0;
}

bool ShadowMap::CreateTargets(IDirect3DDevice9* device, int32_t size, bool blur) {
  // Old targets go first even when nothing new is made, so a size below 1 simply leaves the map
  // empty and returns true.
  Release();
  if (OffForSession != 0 || device == nullptr) return false;
  if (size < 1) return true;
  const auto side = static_cast<uint32_t>(size);
  for (int i = 0; i < (blur ? 2 : 1); ++i) {
    if (HRESULT hr = device->CreateTexture(side, side, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                                           D3DPOOL_DEFAULT, &Textures[i], nullptr);
        FAILED(hr)) {
      Fail("CreateTexture", hr);
      return false;
    }
    if (HRESULT hr = Textures[i]->GetSurfaceLevel(0, &Surfaces[i]); FAILED(hr)) {
      Fail("GetSurfaceLevel", hr);
      return false;
    }
  }
  // Set only once every target exists; EnsureTargets compares these two with the wanted quality.
  MapSize = size;
  BlurEnabled = blur ? 1 : 0;
  CurrentTexture = 0;
  return true;
}

void ShadowMap::UnbindTextures() {
  RenderDevice* device = g_RenderDevice;
  if (device == nullptr) return;
  for (uint32_t stage = 0; stage < kCachedStages; ++stage) {
    IDirect3DTexture9* bound = device->CachedTexture(stage);
    // Without blur Textures[1] is null and would match every empty stage, hence the null test on
    // the bound texture.
    if (bound != nullptr && (bound == Textures[0] || bound == Textures[1])) device->SetTexture(stage, nullptr);
  }
}

bool ShadowMap::CastsFor(const KNObject* object) const {
  return Active != 0 && object != nullptr &&
         std::find(Casters.begin(), Casters.end(), object) != Casters.end();
}

// Relies on Render having checked the device, the object manager and its camera. The focus is
// written only when the result is true.
bool ShadowMap::ShouldDraw(float focus[3]) const {
  const RenderDevice* device = g_RenderDevice;
  if (!ZoneCastsShadows(g_ZoneType) || device->blackedOutThisFrame) return false;
  const KNCamera* camera = g_ObjectManager->Camera;
  if (camera->eyeUnderWater != 0) return false;
  const KNObject* target = camera->GetTarget();
  if (target == nullptr) return false;
  focus[0] = target->x, focus[1] = target->height, focus[2] = target->z;
  return true;
}

bool ShadowMap::EnsureTargets(const ShadowQuality& quality) {
  const bool blur = quality.BlurPasses > 0;
  // Targets are kept only if size and blur both match. Making them again runs Release, which
  // empties PreviousCasters as well.
  if (Surfaces[0] != nullptr && MapSize == quality.MapSize && (BlurEnabled != 0) == blur &&
      (!blur || Surfaces[1] != nullptr))
    return true;
  RenderDevice* device = g_RenderDevice;
  // A lost or resetting device skips the frame; it is no failure.
  if (device->resetPending || device->device->TestCooperativeLevel() != D3D_OK) return false;
  return CreateTargets(device->device, quality.MapSize, blur);
}

// Updates the device object's copies along with Direct3D, so code reading either sees the same
// matrices. Render calls it again with the saved pair to undo the light's view.
void ShadowMap::SetLightTransforms(const D3DMATRIX& view, const D3DMATRIX& projection) {
  RenderDevice& device = *g_RenderDevice;
  device.view = view;
  device.projection = projection;
  device.device->SetTransform(D3DTS_VIEW, &device.view);
  device.device->SetTransform(D3DTS_PROJECTION, &device.projection);
  // The matrices are for row vectors; transposed, each register holds one column, ready for a dot
  // product with the position.
  const D3DXMATRIX projectionT = Transposed(projection);
  device.device->SetVertexShaderConstantF(kProjectionRegister, projectionT.Data(), 4);
  D3DXMATRIX inverse, source;
  static_cast<D3DMATRIX&>(source) = view;
  D3DXMatrixInverse(&inverse, nullptr, &source);
  const D3DXMATRIX inverseT = Transposed(inverse);
  device.device->SetVertexShaderConstantF(kInverseViewRegister, inverseT.Data(), 4);
}

bool ShadowMap::DrawMask(const ShadowQuality& quality, const float focus[3]) {
  RenderDevice& device = *g_RenderDevice;
  IDirect3DDevice9* d3d = device.device;
  if (HRESULT hr = d3d->SetRenderTarget(0, Surfaces[0]); FAILED(hr)) {
    Fail("SetRenderTarget", hr);
    return false;
  }
  // Direct3D 9 wants a depth surface at least as large as the target, which the frame's own may
  // not be. All casters share one colour, so their order does not matter and depth can stay off.
  d3d->SetDepthStencilSurface(nullptr);
  const auto side = static_cast<uint32_t>(MapSize);
  const D3DVIEWPORT9 viewport{0, 0, side, side, 0.0f, 1.0f};
  d3d->SetViewport(&viewport);
  device.SetRenderState(D3DRS_ZENABLE, 0);
  device.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  device.SetRenderState(D3DRS_FOGENABLE, 0);
  device.SetRenderState(D3DRS_SPECULARENABLE, 0);
  // White means no shadow: the receiver multiplies the ground by the mask.
  d3d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
  SetLightTransforms(Projection.LightView, Projection.LightProj);

  // The colour and the pass flag are set before any caster is drawn, and the flag is dropped again
  // before the blur.
  g_ShadowColor = ShadowColourFor(device.sunLightColour);
  g_ShadowCasterPass = 1;
  CollectHumanCasters(focus[0], focus[2], quality.LightRadius, quality.MaxCasters);
  if (quality.StaticCasters != 0) {
    d3d->SetVertexShader(nullptr);
    DrawStaticCasters();
  }
  g_ShadowCasterPass = 0;
  d3d->SetVertexShader(nullptr);
  // Without a second texture the plain mask is the finished result; otherwise success depends on
  // Blur.
  return BlurEnabled == 0 || Surfaces[1] == nullptr || Blur(d3d);
}

void ShadowMap::Render() {
  // Cleared before any early return, so a skipped frame never shows the mask of an earlier one.
  Active = 0;
  // Last frame's casters move to PreviousCasters; the older list is emptied and its storage used
  // again.
  std::swap(Casters, PreviousCasters);
  Casters.clear();
  CurrentTexture = 0;
  RenderDevice* device = g_RenderDevice;
  if (OffForSession != 0 || device == nullptr || device->device == nullptr) return;
  if (g_CurrentScene == nullptr || g_CurrentScene->Kind != kKindField) return;
  if (g_ObjectManager == nullptr || g_ObjectManager->Camera == nullptr) return;

  const ShadowQuality quality = GetShadowQuality();
  if (quality.MapSize <= 0) {
    if (Textures[0] != nullptr || Textures[1] != nullptr) {
      // Unbinding compares against Textures, so it has to come before Release clears them.
      UnbindTextures();
      Release();
    }
    return;
  }
  float focus[3];
  if (!ShouldDraw(focus) || !EnsureTargets(quality)) return;
  Projection = FitShadowProjection(quality.MapSize, quality.LightRadius, focus, g_SunDirection);
  UnbindTextures();  // a texture must not stay bound while it is a render target

  SavedTarget target(device->device);
  if (!target.ok) return;
  // Copies, not references: drawing the mask overwrites the device object's view and projection.
  const D3DVIEWPORT9 viewport = device->viewport;
  const D3DMATRIX view = device->view, projection = device->projection;
  const StateSnapshot snapshot = device->TakeStateSnapshot();
  const bool drawn = DrawMask(quality, focus);
  g_ShadowCasterPass = 0;
  target.PutBack();
  // This call takes no depth range, so the saved viewport is then stored and set whole, with its
  // MinZ and MaxZ.
  device->SetViewport(viewport.X, viewport.Y, viewport.Width, viewport.Height);
  device->viewport = viewport;
  device->device->SetViewport(&device->viewport);
  SetLightTransforms(view, projection);
  device->RestoreStateSnapshot(snapshot);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetRenderState(D3DRS_FOGENABLE, device->fogEnabled != 0 ? 1 : 0);
  if (drawn && OffForSession == 0) {
    Active = 1;
  } else {
    // Leaves nothing for the next frame to take over as PreviousCasters.
    Casters.clear();
  }
}

// Reads Textures[0] and writes Textures[1]. The four shifted passes add up to a 3 x 3 filter with
// weights 1 2 1, 2 4 2, 1 2 1 over 16, since the centre texel falls in all four samples, a side
// texel in two and a corner in one.
bool ShadowMap::Blur(IDirect3DDevice9* d3d) {
  // Switching the target first frees Textures[0] from being the render target before it is bound
  // for reading below.
  if (HRESULT hr = d3d->SetRenderTarget(0, Surfaces[1]); FAILED(hr)) {
    Fail("SetRenderTarget (blur)", hr);
    return false;
  }
  RenderDevice& device = *g_RenderDevice;
  d3d->SetVertexShader(nullptr);
  d3d->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
  device.SetRenderState(D3DRS_ZENABLE, 0);
  device.SetRenderState(D3DRS_ALPHATESTENABLE, 0);
  device.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  device.SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
  device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device.SetRenderState(D3DRS_FOGENABLE, 0);
  device.SetRenderState(D3DRS_LIGHTING, 0);
  // 0x40 is 64 of 255, about a quarter: white gives 64 a pass and 256 after four, which saturates
  // at 255, so unshadowed areas stay white.
  device.SetRenderState(D3DRS_TEXTUREFACTOR, 0x40404040);
  device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
  device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  device.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
  device.SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
  device.SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  device.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  device.SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  device.SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  device.SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  device.SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
  // Samples past the border repeat the edge texel; wrapping would bring in shadow from the
  // opposite side.
  device.SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device.SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  device.SetTexture(0, Textures[0]);
  device.SetTexture(1, nullptr);

  // Four quarter-weight bilinear samples half a texel diagonally away: the first pass
  // overwrites, the other three add.
  static constexpr float kShifts[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
  // Pixel centres lie on whole numbers in Direct3D 9, so a 1024 target is covered from -0.5 to
  // 1023.5 and each pixel meets its own texel's centre before the shift.
  const float size = static_cast<float>(MapSize), far = size - 0.5f;
  for (int pass = 0; pass < 4; ++pass) {
    // As the first pass replaces every pixel, the second texture needs no clear.
    if (pass == 1) device.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    const float du = kShifts[pass][0] / size, dv = kShifts[pass][1] / size;
    const BlurVertex quad[4] = {{-0.5f, -0.5f, 0, 1, du, dv},
                                {far, -0.5f, 0, 1, 1 + du, dv},
                                {-0.5f, far, 0, 1, du, 1 + dv},
                                {far, far, 0, 1, 1 + du, 1 + dv}};
    d3d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(BlurVertex));
  }
  device.SetTexture(0, nullptr);
  // Reached only when the blur was drawn; until then receivers are pointed at the plain mask.
  CurrentTexture = 1;
  return true;
}
