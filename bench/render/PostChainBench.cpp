// The post-processing chain at 1920 x 1080 on OpenGL: FXAA, sharpen 2 and bloom 2 after a
// frame drawn into the scene target, against the plain copy of the scene target into the
// back buffer that one full-screen pass costs. Reports the time of a whole frame (scene,
// passes, present, finished) both ways and their ratio (chain / copy).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <chrono>
#include <memory>

#include "DeviceVsPlainGl.h"
#include "SceneFileWriters.h"
#include "TempFolder.h"
#include "game/core/Log.h"
#include "game/render/RenderDevice.h"
#include "game/windows/options/OptionGlobals.h"

namespace {

constexpr uint32_t kWidth = 1920, kHeight = 1080;

struct ColourVertex {
  float x, y, z, rhw;
  uint32_t colour;
};

class PostFrames {
public:
  bool Open() {
    if (!scenefiles::MakeGameFolder(folder_.Path().string(), "127.0.0.1:1")) return false;
    LogOpen();
    window_ = bench_gl::OpenWindow("Post chain", kWidth, kHeight);
    if (window_ == nullptr) return false;
    device_ = std::make_unique<RenderDevice>(kWidth, kHeight, 32, 0);
    return device_->Create(window_) == 1;
  }
  ~PostFrames() {
    device_.reset();
    if (window_ != nullptr) window_->Destroy();
    LogClose();
  }
  // One frame; `chain` runs the three effects, otherwise the scene is copied across.
  void Frame(bool chain) {
    RenderDevice& device = *device_;
    PostProcessor& post = device.postProcessor;
    g_FxaaOn = 1;
    g_SharpenLevel = chain ? 2 : 0;
    g_BloomLevel = chain ? 2 : 0;
    device.BeginFrame(true);
    post.BeginFrame(device);
    DrawScene(device);
    if (chain) {
      post.EndFrame(device);
    } else {
      IDirect3DSurface9* back = post.SavedBackBuffer;
      post.SavedBackBuffer = nullptr;
      post.Active = 0;
      device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
      device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
      device.device->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
      post.DrawPass(device, back, kWidth, kHeight, nullptr, post.SceneTarget.texture, nullptr, nullptr, nullptr, 0);
      device.SetTexture(0, nullptr);
      device.device->SetRenderTarget(0, back);
      back->Release();
    }
    device.DrawFPS(1);
    glFinish();
  }

private:
  // A few large triangles, some bright enough to bloom, with diagonal edges for FXAA.
  static void DrawScene(RenderDevice& device) {
    device.SetRenderState(D3DRS_ZENABLE, 0);
    device.SetRenderState(D3DRS_LIGHTING, 0);
    device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device.SetTexture(0, nullptr);
    device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device.device->SetVertexShader(nullptr);
    device.device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    const ColourVertex triangles[] = {
        {0, 0, 0, 1, 0xFF203050},      {1920, 0, 0, 1, 0xFF203050},   {0, 1080, 0, 1, 0xFF406030},
        {1920, 0, 0, 1, 0xFF203050},   {1920, 1080, 0, 1, 0xFF406030}, {0, 1080, 0, 1, 0xFF406030},
        {300, 200, 0, 1, 0xFFFFFFFF},  {900, 300, 0, 1, 0xFFFFF0C0},  {500, 800, 0, 1, 0xFFFFFFFF},
        {1200, 500, 0, 1, 0xFF806040}, {1800, 400, 0, 1, 0xFF806040}, {1500, 1000, 0, 1, 0xFFE0E0FF}};
    device.device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 4, triangles, sizeof(ColourVertex));
  }

  testsupport::TempFolder folder_;
  platform::WindowHandle window_ = nullptr;
  std::unique_ptr<RenderDevice> device_;
};

double MsPerFrame(PostFrames& frames, bool chain, int count) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < count; ++i) frames.Frame(chain);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / count;
}

void BM_PostChainAgainstCopy(benchmark::State& state) {
  PostFrames frames;
  if (!frames.Open()) {
    state.SkipWithError("no OpenGL 3.3 device");
    return;
  }
  // Warm both ways up: targets, shaders and programs are made on their first frame.
  frames.Frame(true);
  frames.Frame(false);
  double chainMs = 0, copyMs = 0;
  for (auto _ : state) {
    chainMs = MsPerFrame(frames, true, 5);
    copyMs = MsPerFrame(frames, false, 5);
  }
  state.counters["chain_ms"] = chainMs;
  state.counters["copy_ms"] = copyMs;
  state.counters["ratio"] = copyMs > 0 ? chainMs / copyMs : 0;
  g_FxaaOn = g_SharpenLevel = g_BloomLevel = 0;
}
BENCHMARK(BM_PostChainAgainstCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
