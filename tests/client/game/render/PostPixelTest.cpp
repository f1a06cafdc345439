// Post-processing and the point-light pool drawn on OpenGL (llvmpipe): FXAA softens a
// diagonal edge, bloom lays a halo round a bright quad, and lamps brighten warm discs on a
// grey ground at night. With RYN_SCREENSHOTS set, the frames are saved as "post-<n>.png".
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BackBuffer.h"
#include "RenderFixture.h"
#include "SkipWithoutGl.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/render/lights/LightPoolRenderer.h"
#include "game/windows/options/OptionGlobals.h"
#include "game/world/KNCamera.h"
#include "game/world/objects/KNObjectContainer.h"
#include "game/world/sky/KNSky.h"
#include "game/world/terrain/KNGround.h"

namespace {

constexpr uint32_t kWidth = 320, kHeight = 240;

struct ScreenVertex {
  float x, y, z, rhw;
  uint32_t colour;
};

struct WorldVertex {
  float x, y, z;
  uint32_t colour;
};

int Red(uint32_t p) { return (p >> 16) & 0xFF; }
int Green(uint32_t p) { return (p >> 8) & 0xFF; }
int Blue(uint32_t p) { return p & 0xFF; }
int Luma(uint32_t p) { return (Red(p) * 299 + Green(p) * 587 + Blue(p) * 114) / 1000; }

class SteppedClock : public TimerManager {
public:
  uint32_t GetServerTime() override { return now; }
  uint32_t now = 100000;
};

class PostPixelTest : public ::testing::Test {
protected:
  void SetUp() override {
    render_testing::WriteDeviceFiles(folder);
    LogOpen();
    g_DeviceMsaa = 0;
    g_FxaaOn = g_SharpenLevel = g_BloomLevel = 0;
    g_TimerManager = &clock;
    device = std::make_unique<RenderDevice>(kWidth, kHeight, 32, 0);
    created = device->Create(nullptr) == 1;
  }
  void TearDown() override {
    g_FxaaOn = g_SharpenLevel = g_BloomLevel = 0;
    objects.reset();
    device.reset();
    g_TimerManager = nullptr;
    LogClose();
  }

  // Screen-space triangles in one colour, drawn with no texture.
  void DrawScreen(const std::vector<ScreenVertex>& triangles) {
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetTexture(0, nullptr);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->device->SetVertexShader(nullptr);
    device->device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    device->device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<uint32_t>(triangles.size() / 3),
                                    triangles.data(), sizeof(ScreenVertex));
  }
  // One frame through the post-processor with `draw` as its scene; the back buffer.
  template <class Draw>
  std::vector<uint32_t> Frame(int fxaa, int sharpen, int bloom, const char* name, Draw draw) {
    g_FxaaOn = fxaa, g_SharpenLevel = sharpen, g_BloomLevel = bloom;
    device->clearColour = 0xFF000000;
    EXPECT_EQ(1, device->BeginFrame(true));
    const bool redirected = device->postProcessor.BeginFrame(*device);
    EXPECT_EQ(fxaa + sharpen + bloom > 0, redirected);
    draw();
    if (redirected) device->postProcessor.EndFrame(*device);
    std::vector<uint32_t> pixels = render_testing::ReadBackBuffer(*device, kWidth, kHeight);
    device->DrawFPS(0);
    render_testing::SaveScreenshot(pixels, kWidth, kHeight, name);
    EXPECT_EQ(0, device->postProcessor.OffForSession) << "no post-processing failure";
    return pixels;
  }
  uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) {
    return pixels[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
  }

  testsupport::TempFolder folder;
  SteppedClock clock;
  std::unique_ptr<RenderDevice> device;
  std::unique_ptr<ObjectManager> objects;
  bool created = false;
};

TEST_F(PostPixelTest, FxaaSoftensADiagonalEdge) {
  if (!created) SKIP_WITHOUT_GL() << "no GL device";
  // White above a shallow diagonal, black below: a stair-stepped edge.
  const std::vector<ScreenVertex> wedge = {{0, 40, 0, 1, 0xFFFFFFFF}, {320, 140, 0, 1, 0xFFFFFFFF},
                                           {0, 240, 0, 1, 0xFFFFFFFF}};
  auto draw = [&] { DrawScreen(wedge); };
  const std::vector<uint32_t> plain = Frame(0, 0, 0, "post-1-edge-plain.png", draw);
  const std::vector<uint32_t> smoothed = Frame(1, 0, 0, "post-2-edge-fxaa.png", draw);
  // Along the edge the plain frame is black or white only; FXAA leaves grey steps there.
  int plainGreys = 0, smoothedGreys = 0, changedAway = 0;
  // Left of x = 200, clear of the wedge's lower edge.
  for (int x = 20; x < 200; ++x) {
    const int edgeY = static_cast<int>(40 + x * 100.0 / 320);
    for (int y = edgeY - 3; y <= edgeY + 3; ++y) {
      const int p = Luma(At(plain, x, y)), s = Luma(At(smoothed, x, y));
      plainGreys += p > 16 && p < 239;
      smoothedGreys += s > 16 && s < 239;
    }
    // Away from the edge nothing changes.
    changedAway += At(plain, x, edgeY - 20) != At(smoothed, x, edgeY - 20);
    changedAway += At(plain, x, edgeY + 20) != At(smoothed, x, edgeY + 20);
  }
  EXPECT_LT(plainGreys, 20);
  EXPECT_GT(smoothedGreys, 120);
  EXPECT_EQ(0, changedAway);
}

TEST_F(PostPixelTest, BloomLaysAHaloRoundABrightQuad) {
  if (!created) SKIP_WITHOUT_GL() << "no GL device";
  // A bright billboard stand-in: a white square on a dark blue sky.
  auto draw = [&] {
    DrawScreen({{0, 0, 0, 1, 0xFF101830}, {320, 0, 0, 1, 0xFF101830}, {0, 240, 0, 1, 0xFF101830},
                {320, 0, 0, 1, 0xFF101830}, {320, 240, 0, 1, 0xFF101830}, {0, 240, 0, 1, 0xFF101830}});
    DrawScreen({{140, 100, 0, 1, 0xFFFFFFFF}, {180, 100, 0, 1, 0xFFFFFFFF}, {140, 140, 0, 1, 0xFFFFFFFF},
                {180, 100, 0, 1, 0xFFFFFFFF}, {180, 140, 0, 1, 0xFFFFFFFF}, {140, 140, 0, 1, 0xFFFFFFFF}});
  };
  const std::vector<uint32_t> plain = Frame(0, 0, 0, "post-3-bloom-plain.png", draw);
  const std::vector<uint32_t> bloomed = Frame(0, 0, 2, "post-4-bloom.png", draw);
  EXPECT_TRUE(render_testing::Near(At(bloomed, 160, 120), 0xFFFFFFFF, 4)) << "the quad stays white";
  // Just outside the quad the sky glows; the glow falls off with distance; far corners stay.
  // At 240 pixels high the blur is narrow (its sigmas scale with the height).
  const int near = Luma(At(bloomed, 182, 120)) - Luma(At(plain, 182, 120));
  const int farther = Luma(At(bloomed, 186, 120)) - Luma(At(plain, 186, 120));
  EXPECT_GT(near, 20);
  EXPECT_GT(near, farther);
  EXPECT_GT(farther, 0);
  EXPECT_TRUE(render_testing::Near(At(bloomed, 5, 5), At(plain, 5, 5), 3));
}

TEST_F(PostPixelTest, LampsBrightenWarmDiscsAtNight) {
  if (!created) SKIP_WITHOUT_GL() << "no GL device";
  // A field-scene stand-in: a flat ground, records 501, 502 and 503 on it, night sky.
  objects = std::make_unique<ObjectManager>();
  auto* scene = new KNScene;
  objects->SetCurrentScene(scene);
  objects->Root->AddChild(scene);
  scene->Kind = kKindField;
  scene->Ground = new KNGround;
  scene->AddChild(scene->Ground);
  scene->Sky = new KNSky;
  scene->AddChild(scene->Sky);
  scene->Sky->skyState = 1;
  auto* container = new KNObjectContainer(scene->Ground);
  scene->AddChild(container);
  scene->FieldObjects[0] = container;
  container->lightSources = {{20, 0, 20, 501, 0}, {30, 0, 20, 502, 0}, {40, 0, 20, 503, 0}};
  auto* pool = new LightPoolRenderer;
  scene->AddChild(pool);
  KNCamera& camera = *objects->GetCamera();
  camera.eye[0] = 30, camera.eye[1] = 22, camera.eye[2] = 2;
  camera.pitch = 0.2f;
  g_HideScenery = 0;
  device->fogEnabled = 0;
  auto draw = [&](bool lights) {
    device->SetViewport(0, 0, kWidth, kHeight);
    const float at[3] = {30, 0, 20};
    device->SetView(camera.eye, at);
    device->SetRenderState(D3DRS_ZENABLE, 1);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetTexture(0, nullptr);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    const D3DMATRIX identity = D3DMATRIX::Identity();
    device->device->SetTransform(D3DTS_WORLD, &identity);
    device->device->SetVertexShader(nullptr);
    device->device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    const uint32_t grey = 0xFF505050;
    const WorldVertex ground[6] = {{0, 0, 0, grey}, {60, 0, 0, grey}, {0, 0, 60, grey},
                                   {60, 0, 0, grey}, {60, 0, 60, grey}, {0, 0, 60, grey}};
    device->device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, ground, sizeof(WorldVertex));
    if (lights) pool->Render();
  };
  const std::vector<uint32_t> dark = Frame(0, 0, 0, "post-5-ground.png", [&] { draw(false); });
  const std::vector<uint32_t> lit = Frame(0, 0, 0, "post-6-lamps.png", [&] { draw(true); });
  ASSERT_EQ(3u, pool->Selected.size());
  EXPECT_FLOAT_EQ(1.0f, pool->AmbientIntensity) << "night";
  // In each third of the screen the most brightened pixel: warm for 501 and 502, violet for
  // 503, clearly brighter than the bare ground; the ground far from every light stays.
  for (int third = 0; third < 3; ++third) {
    int best = 0, bestX = 0, bestY = 0;
    for (int y = 0; y < static_cast<int>(kHeight); ++y)
      for (int x = third * 106; x < third * 106 + 106; ++x) {
        const int gain = Luma(At(lit, x, y)) - Luma(At(dark, x, y));
        if (gain > best) best = gain, bestX = x, bestY = y;
      }
    const uint32_t p = At(lit, bestX, bestY);
    EXPECT_GT(best, 25) << third;
    if (third < 2) EXPECT_GT(Red(p) - Blue(p), 30) << "warm in third " << third;
    else EXPECT_GT(Blue(p) - Green(p), 30) << "violet";
  }
  EXPECT_EQ(At(dark, 5, 235), At(lit, 5, 235));
  EXPECT_EQ(At(dark, 160, 5), At(lit, 160, 5));
}

}  // namespace
