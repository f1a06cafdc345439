#pragma once
// Post-processing: FXAA, sharpen and bloom as a chain of screen-sized passes. While any of
// the three options is on, the frame renderer draws the scene into `SceneTarget` (through
// `MsaaSurface` when the back buffer is multisampled) and `EndFrame` runs the chain into the
// saved back buffer; the overlay and the UI are drawn afterwards, untouched. The first
// device failure writes one log line and switches post-processing off for the session.
#include <cstdint>

#include "platform/d3d9/D3D9Types.h"

class IDirect3DPixelShader9;
class IDirect3DSurface9;
class IDirect3DTexture9;
class RenderDevice;

struct TargetTexture {
  IDirect3DTexture9* texture = nullptr;
  IDirect3DSurface9* surface = nullptr;  // level 0
  uint32_t width = 0, height = 0;
};

enum PostShader { kPostFxaa, kPostSharpen, kPostBright, kPostBlur, kPostComposite };

inline constexpr float kSharpenStrength[3] = {0.0f, 0.57f, 0.9f};
inline constexpr float kBloomStrength[3] = {0.0f, 0.66f, 1.32f};

class PostProcessor {
public:
  PostProcessor() = default;
  PostProcessor(const PostProcessor&) = delete;
  PostProcessor& operator=(const PostProcessor&) = delete;
  ~PostProcessor() { ReleaseAll(); }

  // Makes or keeps what the enabled effects need for the current back buffer.
  bool Create(RenderDevice& device);
  // The frame renderer's start of a frame, after the frame bracket has begun: redirects the
  // frame into the scene target when an effect is on (true), or draws it normally (false).
  bool BeginFrame(RenderDevice& device);
  // Runs the effect chain of a redirected frame into the saved back buffer.
  void EndFrame(RenderDevice& device);
  void ReleaseSceneTargets();
  void ReleaseAll();

  bool EnsureTarget(RenderDevice& device, TargetTexture& target, uint32_t width, uint32_t height,
                    const char* step);
  bool DrawPass(RenderDevice& device, IDirect3DSurface9* target, uint32_t width, uint32_t height,
                IDirect3DPixelShader9* shader, IDirect3DTexture9* t0, IDirect3DTexture9* t1,
                IDirect3DTexture9* t2, const float* constants, uint32_t constantCount);
  bool BlurPass(RenderDevice& device, TargetTexture& source, TargetTexture& temporary,
                TargetTexture& destination, float sigma);

  TargetTexture SceneTarget;
  TargetTexture PostTarget;        // only while two or more effects are chained
  TargetTexture BloomQuarter[3];   // bright pass, blur temporary, blurred
  TargetTexture BloomEighth[3];    // downsampled bright pass, blur temporary, blurred
  IDirect3DSurface9* MsaaSurface = nullptr;
  IDirect3DSurface9* SavedBackBuffer = nullptr;
  IDirect3DPixelShader9* Shaders[5] = {};
  uint32_t BackBufferFormat = 0;
  uint32_t MultiSampleType = 0;
  uint32_t MultiSampleQuality = 0;
  uint8_t Active = 0;
  uint8_t OffForSession = 0;

private:
  // The failure rule: one log line for the session, then everything released and off.
  void Fail(const char* step, HRESULT code);
  bool CreateShaders(RenderDevice& device);
  void ApplyPassStates(RenderDevice& device);
  void RunChain(RenderDevice& device, IDirect3DSurface9* backBuffer);
  bool Bloom(RenderDevice& device, TargetTexture& source, IDirect3DSurface9* backBuffer,
             const float* texelConstants);
};
