#pragma once
// The client's one render device: the Direct3D device with everything the game draws
// through it: state caches, viewport and projection, lights and fog, gamma, the frame
// bracket and frame rate, shaders, and display-mode switching.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/render/D3DDevice.h"
#include "game/render/PostProcessor.h"
#include "game/render/StateCache.h"
#include "game/windows/options/OptionGlobals.h"
#include "platform/d3dx/D3DXSprite.h"
#include "platform/text/TextFont.h"
#include "platform/text/TextSurface.h"

class IDirect3DVertexDeclaration9;
class IDirect3DVertexShader9;
class IDirect3DPixelShader9;
class MeshManager;
class ShadowMap;
class TextureManager;
struct UISpriteRecord;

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
  // Sets every saved state that differs from the caches; a state unknown when the snapshot
  // was taken goes back to its Direct3D 9 default where it has a documented one.
  void RestoreStateSnapshot(const StateSnapshot& snapshot);
  // The cached values; kStaleState when unknown (or out of range).
  uint32_t CachedRenderState(uint32_t state) const;
  uint32_t CachedStageState(uint32_t stage, uint32_t type) const;
  uint32_t CachedSamplerState(uint32_t sampler, uint32_t type) const;
  // The texture the cache holds for a stage (null when none or unknown).
  IDirect3DTexture9* CachedTexture(uint32_t stage) const {
    return stage < kCachedStages && textureKnown_[stage] ? textureCache_[stage] : nullptr;
  }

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
  // The view of one pass that draws from another camera (the pass puts the saved one back).
  void SetViewMatrix(const D3DMATRIX& matrix);
  // Clears target and depth (and stencil when the depth format has one); the device result.
  HRESULT ClearTargetAndDepth(uint32_t colour);
  // The UI pass's fixed projection and view: a narrow perspective (aspect = back-buffer
  // width / height x 0.94) looking down the z axis. The 3-D view kept for picking stays.
  void SetUiTransforms(float aspect);

  // 2-D drawing in back-buffer pixels from the scratch quad. Source rectangles are in the
  // pixels of the UI data; a double-resolution texture reads twice as many and is drawn at
  // half the scale, so the picture keeps its nominal size.
  void DrawSprite(float srcX, float srcY, float srcWidth, float srcHeight, float x, float y,
                  IDirect3DTexture9* texture, float scaleX, float scaleY);
  void DrawSpriteTransformed(float srcX, float srcY, float srcWidth, float srcHeight, float x,
                             float y, float centreX, float centreY, float rotation,
                             IDirect3DTexture9* texture, float scaleX, float scaleY);
  // A region of a text atlas (atlas pixels); the caller has chosen the text drawing mode.
  void DrawTextRegion(float srcX, float srcY, float srcWidth, float srcHeight, float x, float y,
                      IDirect3DTexture9* texture, uint32_t colour, float scaleX, float scaleY);
  void DrawColourQuad(float x, float y, float quadWidth, float quadHeight, uint32_t colour, bool blend);
  // Rotated about its centre unless |rotation| <= 0.1.
  void DrawRotatedQuad(float srcX, float srcY, float srcWidth, float srcHeight, float x, float y,
                       float quadWidth, float quadHeight, IDirect3DTexture9* texture,
                       uint32_t colour, float rotation, float scale);
  // Blend mode 1 alpha, 2 additive, other opaque; a diamond (|diamond| > 0.1) shows the
  // picture turned by 45 degrees.
  void DrawCentredSprite(float srcX, float srcY, float srcWidth, float srcHeight, float centreX,
                         float centreY, float quadWidth, float quadHeight,
                         IDirect3DTexture9* texture, uint32_t colour, int blendMode,
                         float diamond, float scale);
  // A record whose picture comes from a UI texture set or a guild-mark slot.
  void DrawTextureSetRecord(const UISpriteRecord& record);
  // The pulsing additive glow behind a 3-D item model.
  void DrawItemHighlight(const UISpriteRecord& record, uint32_t colour, int effectTextureIndex);
  HRESULT SetDisplayMode(uint32_t newWidth, uint32_t newHeight, int mode);
  // The text renderer, made for the text metrics in force (no effect when it exists).
  void CreateTextRenderer();
  void ReleaseTextRenderer();
  // The text renderer: the W x W pixel buffer every text is rasterised into, and the
  // normal and small fonts selected into it.
  std::unique_ptr<platform::TextSurface> textSurface;
  std::unique_ptr<platform::TextFont> textFont, smallTextFont;

  // Fields read and written by other drawing code.
  IDirect3DTexture9* edgeFadeTexture = nullptr;
  bool edgeFadeFailed = false;
  float lastViewRange = 0.0f;
  int32_t worldLightingCount = 0;
  int32_t lightCountOption = 0;  // how many point lights the field keeps lit (0 = all six)
  int32_t lowEffectsOption = 0;  // 1: characters raise no running dust and no landing splash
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
  // 1 when the adapter lacks source-alpha or inverse-source-alpha blending; the GL device
  // always has both, so effects that draw additively on such adapters never do here.
  int32_t noAlphaBlending = 0;
  // The frames since the rate was last measured, and when (s). The device lives as long as
  // the program, so the count runs over the whole program.
  uint32_t framesCounted = 0;
  float frameCountStart = 0.0f;
  int32_t showFrameRate = 1;
  std::string frameRateText;
  class KNFont2* frameRateFont = nullptr;  // owned
  bool switching = false;
  RenderFrameContext frame;
  int32_t meshDataLoaded = 0;     // the mesh tables of the first frame were read
  MeshManager* meshManager = nullptr;  // published by the first frame; owned here
  TextureManager* textureManager = nullptr;  // made by the first Create; owned here
  // The lighting step blacked the sun out this frame (the field's sun-off request, which it
  // clears before the scene walk); the shadow pass draws nothing then.
  bool blackedOutThisFrame = false;
  std::unique_ptr<ShadowMap> shadowMap;  // real shadows; made and freed with the device
  PostProcessor postProcessor;  // its Active flag: this frame goes through it (the overlay waits)
  ID3DXSprite* sprite = nullptr;
  // The 2-D scratch quad (corners top left, top right, bottom right, bottom left), rewritten
  // by every 2-D draw.
  std::array<d3dx::SpriteVertex, 4> scratchQuad{};
  uint32_t highlightStart = 0;  // server time of the first item highlight
  bool highlightStarted = false;

private:
  int CreateTextureManager();
  void LoadProjectionConstants();
  void InitScratchQuad();
  // Draws the scratch quad as a fan of two triangles with texture on stage 0 (cached).
  void DrawScratchQuad(IDirect3DTexture9* texture);
  void SetQuadBlendStates(uint32_t destBlend);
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
