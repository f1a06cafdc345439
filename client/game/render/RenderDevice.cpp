/*
 * Takes the Direct3D 9 device through its life and brackets each frame. Create builds the device
 * and its helpers, InvalidateDeviceObjects and RestoreDeviceObjects release and rebuild what a
 * reset destroys, and Cleanup ends it all. In a frame, BeginFrame recovers a lost device, clears
 * and opens the scene; DrawFPS closes and presents it, and sets resetPending when the device was
 * lost. The state setters go through a cache that must be forgotten whenever the device's real
 * state changes behind it. The shader loaders create only what is missing, so they serve both the
 * start and a reset.
 */
#include "game/render/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "game/core/Log.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/KNFont2.h"
#include "game/render/MeshManager.h"
#include "game/render/shadow/ShadowMap.h"
#include "game/render/texture/TextureManager.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Window.h"
#include "platform/d3d9/DeviceState.h"

RenderDevice* g_RenderDevice = nullptr;
// Far plane distance at a view distance scale of 1; SetViewport and GetViewRange multiply it by
// the scale, but never by less than 1.
float g_BaseViewRange = 540.0f;
int g_ZoneType = 0;
int g_MinimapWidth = 256, g_MinimapHeight = 256;

namespace {

// Perspective projection in the row-vector, left-handed convention.
D3DMATRIX PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
  const float yScale = 1.0f / std::tan(fovY / 2.0f);
  D3DMATRIX m;
  m._11 = yScale / aspect;
  m._22 = yScale;
  // Makes w the view-space depth. Together with _33 and _43 this maps the near plane to 0 and the
  // far plane to 1: at z = zFar the sum is zFar, and dividing by w = zFar gives 1.
  m._33 = zFar / (zFar - zNear);
  m._34 = 1.0f;
  m._43 = -zNear * zFar / (zFar - zNear);
  return m;
}

D3DMATRIX Transposed(const D3DMATRIX& m) {
  D3DMATRIX t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) t(r, c) = m(c, r);
  return t;
}

// A whole file as shader tokens (little-endian 32-bit words); empty when unreadable.
std::vector<uint32_t> ReadTokens(const char* name) {
  std::vector<uint32_t> tokens;
  std::FILE* file = platform::OpenFile(name, "rb");
  if (!file) return tokens;
  const std::vector<uint8_t> bytes = platform::ReadWholeFile(file);
  // Takes whole words only; up to three trailing bytes are dropped.
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
    tokens.push_back(static_cast<uint32_t>(bytes[i]) | (static_cast<uint32_t>(bytes[i + 1]) << 8) |
                     (static_cast<uint32_t>(bytes[i + 2]) << 16) |
                     (static_cast<uint32_t>(bytes[i + 3]) << 24));
  if (tokens.empty()) tokens.push_back(0);  // an empty file is still a file: creation fails
  return tokens;
}

// Stream and usage index are fixed at 0, so a declaration can hold each usage once.
constexpr D3DVERTEXELEMENT9 Element(uint16_t offset, D3DDECLTYPE type, D3DDECLUSAGE usage) {
  return {0, offset, static_cast<uint8_t>(type), D3DDECLMETHOD_DEFAULT, static_cast<uint8_t>(usage), 0};
}

// The index, 0 to 3, equals the number of blend weights stored in the vertex. Each weight moves
// the later elements by 4 bytes, so the vertices take 36, 40, 44 and 48 bytes.
const std::vector<D3DVERTEXELEMENT9>& SkinningDeclaration(int influences) {
  static const std::vector<D3DVERTEXELEMENT9> kDeclarations[4] = {
      {Element(0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION),
       Element(12, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_BLENDINDICES),
       Element(16, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL),
       Element(28, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD), D3DDECL_END},
      {Element(0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION),
       Element(12, D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_BLENDWEIGHT),
       Element(16, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_BLENDINDICES),
       Element(20, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL),
       Element(32, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD), D3DDECL_END},
      {Element(0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION),
       Element(12, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_BLENDWEIGHT),
       Element(20, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_BLENDINDICES),
       Element(24, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL),
       Element(36, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD), D3DDECL_END},
      {Element(0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION),
       Element(12, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_BLENDWEIGHT),
       Element(24, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_BLENDINDICES),
       Element(28, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL),
       Element(40, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD), D3DDECL_END},
  };
  return kDeclarations[influences];
}

// Numbers run from 1 to 4, as in the shader file names; the vertices take 24, 32, 12 and 20 bytes.
const std::vector<D3DVERTEXELEMENT9>& EffectDeclaration(int number) {
  static const std::vector<D3DVERTEXELEMENT9> kDeclarations[4] = {
      {Element(0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION),
       Element(12, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR),
       Element(16, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD), D3DDECL_END},
      {Element(0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION),
       Element(12, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL),
       Element(24, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD), D3DDECL_END},
      {Element(0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION), D3DDECL_END},
      {Element(0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION),
       Element(12, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD), D3DDECL_END},
  };
  return kDeclarations[number - 1];
}

}  // namespace

// Needs no device yet: it stores the wanted size and marks the cached states unknown. The shadow
// map must exist from here on, since the restore and invalidate steps use it without a null check.
RenderDevice::RenderDevice(uint32_t wantedWidth, uint32_t wantedHeight, uint32_t bits,
                           int fullScreen)
    : startFullScreen(fullScreen) {
  width = wantedWidth;
  height = wantedHeight;
  bitsPerPixel = bits;
  viewport = {0, 0, wantedWidth, wantedHeight, 0.0f, 1.0f};
  for (D3DLIGHT9& light : lights) light = D3DLIGHT9{};
  auto normalised = [](float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    return D3DVECTOR{x / length, y / length, z / length};
  };
  // The length of (-10, 10, -6) is about 15.36, which gives (-0.65, 0.65, -0.39).
  lights[0].Direction = normalised(-10, 10, -6);
  lights[1].Direction = normalised(10, -14, 6);
  cache_.renderStates.Forget();
  cache_.stageStates.Forget();
  cache_.samplerStates.Forget();
  shadowMap = std::make_unique<ShadowMap>();
  g_RenderDevice = this;
}

RenderDevice::~RenderDevice() {
  Cleanup();
  // If a newer device has taken over the global, it is left alone.
  if (g_RenderDevice == this) g_RenderDevice = nullptr;
}

// Turns down any set of behaviour flags with hardware vertex processing and accepts the others;
// capabilities and format play no part.
HRESULT RenderDevice::AcceptBehaviorFlags(const D3DCAPS9&, uint32_t behaviorFlags, D3DFORMAT) {
  return (behaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING) ? E_FAIL : S_OK;
}

// Returns 1 on success, while D3DDevice::Create returns 0 for it. What a failed call has made
// stays in the members until Cleanup, and the null checks let a later call keep it.
int RenderDevice::Create(platform::WindowHandle window) {
  if (D3DDevice::Create(window) != 0) return 0;
  if (startFullScreen) ToggleFullscreen();
  if (!device) return 0;
  if (!textureManager && !CreateTextureManager()) return 0;
  if (!frameRateFont) frameRateFont = new KNFont2;
  if (!sprite && FAILED(D3DXCreateSprite(device, &sprite))) {
    LogPrintf("Error Create Sprite\r\n");
    return 0;
  }
  if (!LoadShaders()) {
    LogPrintf("Error VertexShader \r\n");
    return 0;
  }
  if (!LoadPixelShaders()) {
    LogPrintf("Error Pixel Shader \r\n");
    return 0;
  }
  if (!ResetStateCache()) {
    LogPrintf("Error Rendering State\r\n");
    return 0;
  }
  InitScratchQuad();
  ApplyGamma(false);
  return 1;
}

// The texture manager and its lists. One is all the program may have: a second one, or lists
// that cannot be read, fail the device's creation with the same log line.
int RenderDevice::CreateTextureManager() {
  try {
    auto manager = std::make_unique<TextureManager>();
    // Ownership passes to the raw member, which Cleanup deletes, even when the lists below fail to
    // load.
    textureManager = manager.release();
  } catch (const std::runtime_error&) {
    LogPrintf("Initialize Texture Manager Failed\r\n");
    return 0;
  }
  if (textureManager->InitTextureLists()) return 1;
  LogPrintf("Initialize Texture Manager Failed\r\n");
  return 0;
}

HRESULT RenderDevice::RestoreDeviceObjects() {
  device->GetDeviceCaps(&caps);
  pixelShadersUsable = caps.PixelShaderVersion >= D3DPS_VERSION(1, 1) ? 1 : 0;
  SetViewport(0, 0, width, height);
  // Sent straight to the device, past the texture cache; ResetStateCache below makes the cache
  // forget what it knew.
  for (uint32_t stage = 0; stage < 10; ++stage) device->SetTexture(stage, nullptr);
  // A device without its sprite cannot draw the interface: the restore fails.
  if (!sprite)
    if (HRESULT hr = D3DXCreateSprite(device, &sprite); FAILED(hr)) return hr;
  // Nodes of the scene tree hold device resources of their own.
  if (g_ObjectManager) g_ObjectManager->RestoreDeviceObjects();
  CreateTextRenderer();
  // This call and the next each add a reference that InvalidateDeviceObjects must drop before
  // another reset.
  if (HRESULT hr = device->GetRenderTarget(0, &savedBackBuffer); FAILED(hr)) return hr;
  if (HRESULT hr = device->GetDepthStencilSurface(&savedDepthStencil); FAILED(hr)) return hr;
  // A reset device is back at its default states, so an old cached value would wrongly suppress a
  // needed call.
  ResetStateCache();
  LoadShaders();
  // The effect pixel shaders are released with every reset; bring back what is missing.
  LoadPixelShaders();
  if (caps.MaxTextureWidth > 256) g_MinimapWidth = g_MinimapHeight = 512;
  const ShadowQuality quality = GetShadowQuality();
  shadowMap->CreateTargets(device, quality.MapSize, quality.BlurPasses > 0);
  return S_OK;
}

// Clearing the pointers is what makes LoadShaders and LoadPixelShaders create the objects again.
void RenderDevice::ReleaseShaders() {
  for (auto& shader : skinningShaders) ReleaseAndClear(shader);
  for (auto& declaration : skinningDeclarations) ReleaseAndClear(declaration);
  for (auto& declaration : effectDeclarations) ReleaseAndClear(declaration);
  for (auto& shader : effectShaders) ReleaseAndClear(shader);
  for (auto& shader : effectPixelShaders) ReleaseAndClear(shader);
}

// Clears the way for a device reset, which Direct3D refuses while default-pool resources or
// references to the back buffer remain. The managers themselves stay and only give up their
// resources. The edge fade texture is left alone because managed textures survive a reset.
HRESULT RenderDevice::InvalidateDeviceObjects() {
  if (textureManager) textureManager->ReleaseAll();
  if (meshManager) meshManager->ReleaseAll();
  if (g_ObjectManager) g_ObjectManager->InvalidateDeviceObjects();
  ReleaseShaders();
  shadowMap->Release();  // default-pool targets do not survive a reset
  postProcessor.ReleaseAll();
  ReleaseTextRenderer();
  ReleaseAndClear(savedBackBuffer);
  ReleaseAndClear(savedDepthStencil);
  ReleaseAndClear(sprite);
  return S_OK;
}

// Device resources go first and the device last. Deleted pointers are set to null, so the
// destructor can run this again after an explicit call.
void RenderDevice::Cleanup() {
  if (device) {
    // The neutral ramp goes back before anything is released.
    g_GammaBrightness = 50;
    // Forced, because at 50 ApplyGamma would otherwise return without touching the ramp.
    ApplyGamma(true);
  }
  delete meshManager;
  meshManager = nullptr;
  delete textureManager;
  textureManager = nullptr;
  ReleaseAndClear(sprite);
  ReleaseAndClear(edgeFadeTexture);
  ReleaseShaders();
  if (shadowMap) shadowMap->Release();
  postProcessor.ReleaseAll();
  delete frameRateFont;
  frameRateFont = nullptr;
  FreeTextTextureTemplate();
  ReleaseDevice();
}

int RenderDevice::ResetStateCache() {
  cache_.renderStates.Forget();
  cache_.stageStates.Forget();
  cache_.samplerStates.Forget();
  textureCache_.fill(nullptr);
  // This flag is what forces the next call through; a null pointer alone would look like a stage
  // known to be empty.
  textureKnown_.fill(false);
  world = D3DMATRIX::Identity();
  if (device) device->SetTransform(D3DTS_WORLD, &world);
  return 1;
}

// Passes a state on only when Update reports that it is needed; states past the cached range are
// dropped, not forwarded.
void RenderDevice::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) {
  if (state < kRenderStateCount && cache_.renderStates.Update(state, value))
    device->SetRenderState(state, value);
}

void RenderDevice::SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                        uint32_t value) {
  // Stage and type share one flat index, so a type past its range must be refused or it would land
  // in the next stage's entries.
  if (stage < kCachedStages && type < kCachedStageStates &&
      cache_.stageStates.Update(stage * kCachedStageStates + type, value))
    device->SetTextureStageState(stage, type, value);
}

void RenderDevice::SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value) {
  if (sampler < kCachedSamplers && type < kCachedSamplerStates &&
      cache_.samplerStates.Update(sampler * kCachedSamplerStates + type, value))
    device->SetSamplerState(sampler, type, value);
}

void RenderDevice::SetTexture(uint32_t stage, IDirect3DTexture9* texture) {
  if (stage >= kCachedStages || (textureKnown_[stage] && textureCache_[stage] == texture)) return;
  textureCache_[stage] = texture;
  textureKnown_[stage] = true;
  device->SetTexture(stage, texture);
}

// Fills vertex shader constants 2 to 5. The matrix is built for row vectors, and transposing puts
// each of its columns into one register, so a shader can get each output component with one dot
// product.
void RenderDevice::LoadProjectionConstants() {
  const D3DMATRIX transposed = Transposed(projection);
  device->SetVertexShaderConstantF(2, transposed.Data(), 4);
}

HRESULT RenderDevice::SetViewport(uint32_t x, uint32_t y, uint32_t viewWidth, uint32_t viewHeight) {
  viewport = {x, y, viewWidth, viewHeight, 0.0f, 1.0f};
  if (FAILED(device->SetViewport(&viewport))) LogPrintf("Error : 0x%x\r\n", 0x10000006);
  // The aspect ratio comes from the whole picture less the insets, not from the viewport passed
  // in. The casts let the subtraction run on signed values. 1024 x 768 without insets gives 1.333.
  const float aspect = static_cast<float>(static_cast<int32_t>(width) - viewInsetWidth) /
                       static_cast<float>(static_cast<int32_t>(height) - viewInsetHeight);
  // With the base of 540, a scale of 1.5 gives 810, while 0.5 still gives 540.
  const float farPlane = std::max(g_ViewDistanceScale, 1.0f) * g_BaseViewRange;
  projection = PerspectiveFovLH(0.7853982f, aspect, 0.966f, farPlane);
  // The fixed pipeline takes the projection from here, the vertex shaders from their constants, so
  // both must be updated together.
  device->SetTransform(D3DTS_PROJECTION, &projection);
  LoadProjectionConstants();
  return S_OK;
}

int RenderDevice::BeginFrame(bool clear) {
  if (!device) return 0;
  if (resetPending) {
    const HRESULT hr = device->TestCooperativeLevel();
    // The device cannot be reset yet, so this frame is skipped and the next call asks again.
    if (hr == D3DERR_DEVICELOST) return 0;
    if (hr == D3DERR_DEVICENOTRESET) {
      // A windowed back buffer follows the desktop format, which may have changed since the device
      // was created.
      if (windowed) {
        D3DDISPLAYMODE mode;
        if (SUCCEEDED(direct3d->GetAdapterDisplayMode(ActiveSettings().combo->adapterOrdinal, &mode)))
          presentParams.BackBufferFormat = mode.Format;
      }
      // A reset that returns S_OK ends this call with 0, so drawing starts again with the next
      // frame.
      const HRESULT reset = ResetDevice();
      if (SUCCEEDED(reset)) resetPending = false;
      return reset;
    }
    if (FAILED(hr)) return hr;
    resetPending = false;
  }
  if (clear) {
    // Without both a scene and a sky, or with a sky state outside 0 to 3 in these zones, the
    // previous clearColour stays. PostProcessor::BeginFrame clears its scene target with the same
    // value.
    if (frame.hasScene && frame.hasSky) {
      if (g_ZoneType == 0 || g_ZoneType == 3 || g_ZoneType == 4) {
        static constexpr uint32_t kSkyClear[] = {0xFF335599, 0xFF333333, 0xFF441100, 0xFF222222};
        if (frame.skyState >= 0 && frame.skyState < 4) clearColour = kSkyClear[frame.skyState];
      } else {
        clearColour = 0;
      }
    }
    if (FAILED(ClearTargetAndDepth(clearColour))) return 0;
  }
  const HRESULT hr = device->BeginScene();
  return SUCCEEDED(hr) && hr != D3DERR_INVALIDCALL ? 1 : 0;
}

HRESULT RenderDevice::ClearTargetAndDepth(uint32_t colour) {
  uint32_t flags = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER;
  const uint32_t depth = presentParams.AutoDepthStencilFormat;
  // Clear fails when asked for stencil on a depth buffer that has none, so the flag depends on the
  // format.
  if (presentParams.EnableAutoDepthStencil &&
      (depth == D3DFMT_D15S1 || depth == D3DFMT_D24S8 || depth == D3DFMT_D24X4S4 || depth == 83))
    flags |= D3DCLEAR_STENCIL;
  return device->Clear(0, nullptr, flags, colour, 1.0f, 0);
}

// Closes the scene opened by BeginFrame whatever the argument; only a value of 1 counts the frame,
// draws the rate and presents the picture.
int RenderDevice::DrawFPS(int present) {
  if (present == 1 && frameRateFont) {
    const float t = static_cast<float>(platform::timeGetTime()) * 0.001f;
    ++framesCounted;
    // The rate is an average over slightly more than a second: 61 frames in 1.016 s read as 60.0.
    if (t - frameCountStart > 1.0f) {
      measuredFrameRate = static_cast<float>(framesCounted) / (t - frameCountStart);
      framesCounted = 0;
      frameCountStart = t;
      if (showFrameRate) {
        char text[32];
        std::snprintf(text, sizeof text, "FPS: %.1f", static_cast<double>(measuredFrameRate));
        frameRateText = text;
      }
    }
    nodeStatisticsRequest = 0;
    if (showFrameRate) {
      // The text is rasterised again only when the rate shown changes.
      if (frameRateText != frameRateFont->text) frameRateFont->SetText(frameRateText.c_str(), 0xFFFFFFFF, 0);
      frameRateFont->Render(10, static_cast<int>(height) - 15, 0);
    }
  }
  if (FAILED(device->EndScene())) return 0;
  // A lost device is only noted here; the next BeginFrame deals with it.
  if (present == 1 && device->Present(nullptr, nullptr, nullptr, nullptr) == D3DERR_DEVICELOST)
    resetPending = true;
  return 1;
}

void RenderDevice::ApplyGamma(bool force) {
  const int b = g_GammaBrightness;
  // 50 is the neutral level, so an unforced call leaves the ramp as it is.
  if (b == 50 && !force) return;
  if (!device) return;
  D3DGAMMARAMP ramp;
  device->GetGammaRamp(0, &ramp);
  for (int i = 0; i < 256; ++i) {
    // At 50 the factor is 1 and entry 255 becomes 65280. At 100 it is 2, so entry 128 reaches
    // 65536 and is cut to 65535; the limit is applied in 64 bits because narrowing first would
    // wrap it to 0.
    const float level = static_cast<float>(b) * 0.02f * static_cast<float>(i) * 256.0f;
    const auto v = static_cast<uint16_t>(std::min(static_cast<int64_t>(level), int64_t{65535}));
    ramp.red[i] = ramp.green[i] = ramp.blue[i] = v;
  }
  // The ramp applies to the game's own picture only; the desktop keeps its gamma.
  device->SetGammaRamp(0, 0, &ramp);
}

float RenderDevice::GetViewRange() const {
  const float s = g_ViewDistanceScale;
  const float r = std::max(s, 1.0f) * g_BaseViewRange;
  // Without fog or a camera the whole far distance counts: 540 x 1.25 = 675 at scale 1.
  if (!fogEnabled || !frame.hasCamera) return r * 1.25f;
  const float e = fogEndBase, d = frame.cameraDistance, limit = r * 0.98f;
  // a is the scaled fog end, b the same moved out by the camera distance less 15. Above scale 1
  // each is capped at 98% of r but never falls below its unscaled value. The larger one counts, up
  // to r. With s = 1, e = 300 and d = 50, a is 300, b is 335 and the result is 335 x 1.25 =
  // 418.75.
  float a = e * s;
  if (s > 1.0f) a = std::max(std::min(a, limit), e);
  float b = (e + d - 15.0f) * s;
  if (s > 1.0f) b = std::max(std::min(b, limit), e + d - 15.0f);
  return std::min(std::max(a, b), r) * 1.25f;
}

// Built on first use and owned by this object; callers only borrow it. A failure sets
// edgeFadeFailed, so later calls return null without trying again.
IDirect3DTexture9* RenderDevice::GetEdgeFadeTexture() {
  if (edgeFadeTexture) return edgeFadeTexture;
  if (edgeFadeFailed || !device) return nullptr;
  if (FAILED(device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &edgeFadeTexture,
                                   nullptr))) {
    edgeFadeTexture = nullptr;
    edgeFadeFailed = true;
    return nullptr;
  }
  D3DLOCKED_RECT locked;
  if (FAILED(edgeFadeTexture->LockRect(0, &locked, nullptr, 0))) {
    ReleaseAndClear(edgeFadeTexture);
    edgeFadeFailed = true;
    return nullptr;
  }
  for (int y = 0; y < 64; ++y) {
    // t is the row's centre between 0 and 1. a rises over the first quarter and b falls over the
    // last, each smoothed by x * x * (3 - 2x). Row 0 gets 1, row 8 gets 139, and rows 16 to 47 get
    // 255.
    const float t = (static_cast<float>(y) + 0.5f) / 64.0f;
    const float a = std::clamp(4.0f * t, 0.0f, 1.0f);
    const float b = std::clamp(4.0f * (1.0f - t), 0.0f, 1.0f);
    const float f = (3.0f - 2.0f * a) * a * a * (3.0f - 2.0f * b) * b * b;
    const auto v = static_cast<uint8_t>(f * 255.0f + 0.5f);
    auto* row = static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch;
    // All four channels get the same value. Rows start Pitch bytes apart, which may exceed the 256
    // bytes written.
    std::fill(row, row + 64 * 4, v);
  }
  edgeFadeTexture->UnlockRect(0);
  return edgeFadeTexture;
}

int RenderDevice::LoadShaders() {
  // The member holds a usage flag or 0 rather than a plain yes or no; software stays in force
  // unless the device offers vertex shader 1.1.
  softwareSkinning = D3DUSAGE_SOFTWAREPROCESSING;
  D3DCAPS9 deviceCaps;
  device->GetDeviceCaps(&deviceCaps);
  const bool hardware = deviceCaps.VertexShaderVersion >= D3DVS_VERSION(1, 1);
  if (hardware) softwareSkinning = 0;
  if (!skinningShaders[0]) LogPrintf(hardware ? "VertexShader HW Accel Enabled\r\n" : "VertexShader SW Mode \r\n");
  // Makes one shader with its declaration. Both pointers are taken by reference, so a half-made
  // pair keeps its finished half and a later call adds the other.
  auto load = [this](const char* pattern, int n, const std::vector<D3DVERTEXELEMENT9>& elements,
                     IDirect3DVertexDeclaration9*& declaration, IDirect3DVertexShader9*& shader) {
    if (declaration && shader) return true;
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    const std::vector<uint32_t> tokens = ReadTokens(name);
    if (tokens.empty()) {
      LogPrintf("Read VertexShader %d Error.. \r\n", n);
      return false;
    }
    if (!declaration && FAILED(device->CreateVertexDeclaration(elements.data(), &declaration)))
      return false;
    return shader || SUCCEEDED(device->CreateVertexShader(tokens.data(), &shader));
  };
  // Only what is missing is loaded, so a set left partial by an earlier failure completes.
  const bool skinningMissing = !skinningShaders[7];
  // Shaders 5 to 8 reuse the vertex layouts of 1 to 4: n = 6 takes layout 1. Each still gets a
  // declaration object of its own.
  for (int n = 1; n <= 8; ++n)
    if (!load("Shader\\skinmesh%d.bin", n, SkinningDeclaration((n - 1) % 4),
              skinningDeclarations[n - 1], skinningShaders[n - 1]))
      return 0;
  // The last slot is filled last, so it stands for the whole set. Once the set is complete, the
  // projection constants are sent again.
  if (skinningMissing) LoadProjectionConstants();
  for (int n = 1; n <= 4; ++n)
    if (!load("Shader\\vseffect%d.bin", n, EffectDeclaration(n), effectDeclarations[n - 1],
              effectShaders[n - 1]))
      return 0;
  return 1;
}

int RenderDevice::LoadPixelShaders() {
  D3DCAPS9 deviceCaps;
  device->GetDeviceCaps(&deviceCaps);
  // A device without pixel shaders counts as success with pixelShadersUsable at 0, so Create goes
  // on.
  if (deviceCaps.PixelShaderVersion < D3DPS_VERSION(1, 1)) {
    pixelShadersUsable = 0;
    return 1;
  }
  for (int n = 1; n <= 6; ++n) {
    // Filled slots are kept, so a set left incomplete by a failure resumes at its first gap.
    if (effectPixelShaders[n - 1]) continue;
    char name[64];
    std::snprintf(name, sizeof name, "Shader\\pseffect%d.bin", n);
    const std::vector<uint32_t> tokens = ReadTokens(name);
    if (tokens.empty()) {
      LogPrintf("Read PixelShader %d Error.. \r\n", n);
      return 0;
    }
    if (FAILED(device->CreatePixelShader(tokens.data(), &effectPixelShaders[n - 1]))) return 0;
  }
  return 1;
}
