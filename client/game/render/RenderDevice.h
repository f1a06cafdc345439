#pragma once
// The client's one render device: the Direct3D device with everything the game draws
// through it: state caches, viewport and projection, lights and fog, gamma, the frame
// bracket and frame rate, shaders, and display-mode switching.
#include <array>
#include <cstdint>
#include <string>

#include "game/render/D3DDevice.h"
#include "game/render/StateCache.h"
#include "game/windows/OptionGlobals.h"

class IDirect3DVertexDeclaration9;
class IDirect3DVertexShader9;
class IDirect3DPixelShader9;
class MeshManager;

// Program-wide values the device reads or writes.
extern float g_BaseViewRange;      // the far distance before scaling
extern int g_ZoneType;             // zone type of the current terrain
extern int g_MinimapWidth, g_MinimapHeight;
extern float g_SunDirection[3];    // the direction sunlight travels, normalised

// What the frame renderer tells the device about the scene before it lights a frame (the
// current scene, its camera and sky).
struct RenderFrameContext {
  bool hasScene = false;
  bool fieldScene = false;        // the current scene is the field scene
  int32_t* sunOffRequest = nullptr;  // the field scene's one-frame sun-off request
  bool hasCamera = false;
  float cameraDistance = 0.0f;    // camera to its target
  float viewDirection[3] = {0, 0, 1};
  bool hasSky = false;
  int skyState = 0;
  bool hasClock = false;
  uint32_t serverTime = 0;        // milliseconds
};

class RenderDevice : public D3DDevice {
public:
  RenderDevice(uint32_t width, uint32_t height, uint32_t bitsPerPixel, int startFullScreen);
  ~RenderDevice() override;

  int Create(platform::WindowHandle window) override;
  HRESULT RestoreDeviceObjects() override;
  HRESULT InvalidateDeviceObjects() override;
  void Cleanup();
  HRESULT SetViewport(uint32_t x, uint32_t y, uint32_t viewWidth, uint32_t viewHeight);
  int BeginFrame(bool clear);
  int DrawFPS(int present);
  static HRESULT AcceptBehaviorFlags(const D3DCAPS9& caps, uint32_t behaviorFlags, D3DFORMAT format);

  int ResetStateCache();
  void SetRenderState(D3DRENDERSTATETYPE state, uint32_t value);
  void SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value);
  void SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value);
  void SetTexture(uint32_t stage, IDirect3DTexture9* texture);
  StateSnapshot TakeStateSnapshot() const { return cache_; }
  void RestoreStateSnapshot(const StateSnapshot& snapshot) { cache_ = snapshot; }

  void ApplyGamma(bool force);
  float GetViewRange() const;
  IDirect3DTexture9* GetEdgeFadeTexture();
  int LoadShaders();
  int LoadPixelShaders();
  int SetLighting(int mode);
  uint32_t AdapterAlphaRef() const;

  void ApplyDisplayMode();

  // Frame services of the main loop and the scene tree.
  void SetView(const float eye[3], const float lookAt[3]);
  void SetDepthTest(bool on);
  int GetAvailableTextureMemMb();
  // UI drawing: the sprite layer sets its transforms and draws its records.
  void SetUiTransforms(float aspect);
  void DrawUISpriteRecord(const struct UISpriteRecord& record);
  HRESULT SetDisplayMode(uint32_t newWidth, uint32_t newHeight, int mode);
  // The text renderer, made for the text metrics in force (no effect when it exists).
  void CreateTextRenderer();
  void ReleaseTextRenderer();
  int32_t textRendererFontHeight = 0;  // the font height it was made for; 0 = none

  // Fields read and written by other drawing code.
  IDirect3DTexture9* edgeFadeTexture = nullptr;
  bool edgeFadeFailed = false;
  float lastViewRange = 0.0f;
  int32_t worldLightingCount = 0;
  int32_t lightCountOption = 0;  // how many point lights the field keeps lit (0 = all six)
  D3DVIEWPORT9 viewport;
  int32_t viewInsetWidth = 0, viewInsetHeight = 0;
  D3DMATRIX projection = D3DMATRIX::Identity();
  D3DMATRIX view = D3DMATRIX::Identity();
  D3DMATRIX world = D3DMATRIX::Identity();
  float cameraEye[3] = {}, cameraLookAt[3] = {};
  IDirect3DSurface9* savedBackBuffer = nullptr;
  IDirect3DSurface9* savedDepthStencil = nullptr;
  std::array<IDirect3DVertexShader9*, 8> skinningShaders{};
  std::array<IDirect3DVertexDeclaration9*, 8> skinningDeclarations{};
  std::array<IDirect3DVertexDeclaration9*, 4> effectDeclarations{};
  std::array<IDirect3DVertexShader9*, 4> effectShaders{};
  std::array<IDirect3DPixelShader9*, 6> effectPixelShaders{};
  float sunLightColour[4] = {1.0f, 1.0f, 1.0f, 0.0f};
  float secondLightColour[4] = {0.69f, 0.69f, 0.69f, 0.0f};
  std::array<D3DLIGHT9, 2> lights{};
  int32_t softwareSkinning = 0;
  uint32_t fogColour = 0, clearColour = 0;
  int32_t fogEnabled = 1;
  int32_t nodeStatisticsRequest = 0;
  float fogStartBase = 60.0f, fogEndBase = 156.0f;
  int32_t startFullScreen = 0;
  bool desktopModeRecorded = false;
  int32_t startupFlag = 0;
  int32_t pixelShadersUsable = 0;
  float measuredFrameRate = 0.0f;
  int32_t showFrameRate = 1;
  std::string frameRateText;
  bool switching = false;
  RenderFrameContext frame;
  int32_t meshDataLoaded = 0;     // the mesh tables of the first frame were read
  MeshManager* meshManager = nullptr;  // published by the first frame; owned here
  int32_t postProcessActive = 0;  // post-processing draws this frame (the overlay waits)

private:
  void LoadProjectionConstants();
  void ReleaseShaders();
  int SetWorldLighting();

  StateSnapshot cache_;
  std::array<IDirect3DTexture9*, kCachedStages> textureCache_{};
  std::array<bool, kCachedStages> textureKnown_{};
};

extern RenderDevice* g_RenderDevice;

// Sets the screen to that mode (a refresh rate of 0 keeps the desktop's); true on success.
bool ChangeScreenResolution(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                            uint32_t refreshRate);
