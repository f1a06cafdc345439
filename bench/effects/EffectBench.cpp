// Effects at the scale of a busy fight: 2,000 billboards and 200 ground decals stepped and
// drawn through the game's effect classes and the GL device, against the same quads and
// grids drawn straight through OpenGL (device_ms, plain_gl_ms, ratio). And the purge of
// ended effects lying among live ones against deleting the same nodes from a list
// (purge_us, list_us, ratio), at several counts: a ratio that grows with the count would
// mean the purge rescans.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../render/DeviceVsPlainGl.h"
#include "EffectPlainGl.h"
#include "EffectWorld.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/billboards/KNEffectBillBoard.h"
#include "game/effects/decals/KNShade.h"
#include "platform/d3d9/gl/FixedFunctionProgram.h"
#include "platform/d3d9/gl/GlContext.h"
#include "platform/d3d9/gl/GlSystem.h"

namespace {

constexpr uint32_t kSize = 512;
constexpr int kBillboards = 2000, kDecals = 200, kDecalCells = 7;
constexpr float kSpan = 60;  // world units across the view

// Where effect i stands: a spiral within 28 units of the camera's target at the origin.
void Place(int i, float* x, float* z) {
  const float a = static_cast<float>(i) * 0.37f, r = 2 + static_cast<float>(i % 97) * 0.27f;
  *x = r * std::cos(a), *z = r * std::sin(a);
}

D3DXMATRIX ViewProjection() {
  const D3DXVECTOR3 eye(0, 10, -40), at(0, 0, 0), up(0, 1, 0);
  D3DXMATRIX view, projection;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixOrthoLH(&projection, kSpan, kSpan, 1, 200);
  return view * projection;
}

// The effects through the game's classes and the render device.
class EffectScene {
public:
  bool Open() {
    if (!world_.Open(kSize, {1, 7})) return false;
    world_.SetViewProjection(ViewProjection());
    for (int i = 0; i < kDecals; ++i) {
      auto* shade = CreateEffect<KNShade>(kDecalCells, 7, 1.f);
      if (shade == nullptr) return false;
      shade->additiveBlend = 1;
      shade->SetColor(0x80FFC040);
      float x = 0, z = 0;
      Place(i * 10, &x, &z);
      shade->SetPosition(x, z);
    }
    for (int i = 0; i < kBillboards; ++i) {
      auto* b = CreateEffect<KNEffectBillBoard>(1, 0, 1.f, 1.f, 1.f, 0.f, 1, 0);
      if (b == nullptr) return false;
      b->colourCurve = 2;
      Place(i, &b->x, &b->z);
      b->height = 1 + static_cast<float>(i % 7) * 0.5f;
    }
    return true;
  }
  void Frame() { world_.Frame(); }

private:
  bench_effects::EffectWorld world_;
};

// The same quads and grids written once into buffers and drawn one by one with OpenGL.
class PlainScene {
public:
  bool Open() {
    context_ = bench_gl::OpenPlainTarget(kSize, framebuffer_);
    if (!context_) return false;
    std::string error;
    program_ = d3d9::gl::LinkProgram(bench_effects::kEffectVertexShader, bench_gl::kTexturedColourFragment, error);
    if (!program_) return false;
    std::vector<EffectVertex> vertices;
    std::vector<uint16_t> indices;
    for (int i = 0; i < kBillboards; ++i) {
      float x = 0, z = 0;
      Place(i, &x, &z);
      const float y = 1 + static_cast<float>(i % 7) * 0.5f;
      vertices.insert(vertices.end(), {{x - 0.5f, y - 0.5f, z, 0xC0FFFFFF, 0, 1}, {x + 0.5f, y - 0.5f, z, 0xC0FFFFFF, 1, 1},
                                       {x + 0.5f, y + 0.5f, z, 0xC0FFFFFF, 1, 0}, {x - 0.5f, y + 0.5f, z, 0xC0FFFFFF, 0, 0}});
    }
    const KNShade grid(kDecalCells, 7, 1.f);
    for (int i = 0; i < kDecals; ++i) {
      float x = 0, z = 0;
      Place(i * 10, &x, &z);
      for (int r = 0; r <= kDecalCells; ++r)
        for (int k = 0; k <= kDecalCells; ++k)
          vertices.push_back({x + static_cast<float>(2 * k - kDecalCells), 0.05f, z + static_cast<float>(2 * r - kDecalCells),
                              0x80FFC040, 0, 0});
    }
    indices.assign(grid.indices.get(), grid.indices.get() + grid.indexCount);
    array_ = bench_effects::UploadEffectVertices(vertices);
    GLuint indexBuffer = 0;
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    texture_ = bench_effects::WhiteTexture();
    return true;
  }
  void Frame() {
    bench_effects::BeginPlainFrame(*context_, framebuffer_, kSize, program_, ViewProjection());
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(array_);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    const auto gridVertices = (kDecalCells + 1) * (kDecalCells + 1);
    for (int i = 0; i < kDecals; ++i)
      glDrawElementsBaseVertex(GL_TRIANGLES, 6 * kDecalCells * kDecalCells, GL_UNSIGNED_SHORT, nullptr,
                               4 * kBillboards + i * gridVertices);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (int i = 0; i < kBillboards; ++i) glDrawArrays(GL_TRIANGLE_FAN, 4 * i, 4);
    glFinish();
  }

private:
  std::shared_ptr<d3d9::gl::GlContext> context_;
  GLuint program_ = 0, framebuffer_ = 0, array_ = 0, texture_ = 0;
};

void EffectsThroughDeviceAndPlainGl(benchmark::State& state) { bench_gl::CompareScenes<EffectScene, PlainScene>(state); }
BENCHMARK(EffectsThroughDeviceAndPlainGl)->Iterations(3)->Unit(benchmark::kMillisecond);

// `count` ended effects, each after a live one, in a field scene's effect layer.
struct PurgeScene {
  explicit PurgeScene(int count) {
    objects = std::make_unique<ObjectManager>();
    scene = new KNScene;
    objects->Root->AddChild(scene);
    objects->SetCurrentScene(scene);
    for (int i = 0; i < count; ++i) {
      ended.push_back(CreateEffect<KNShade>(2, 7, 1.f));
      CreateEffect<KNShade>(2, 7, 1.f);
    }
    for (KNShade* shade : ended) MarkRemoved(shade);
  }
  std::unique_ptr<ObjectManager> objects;
  KNScene* scene = nullptr;
  std::vector<KNShade*> ended;
};

double Microseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

void PurgeAgainstDeletingFromAList(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  double purge = 0, list = 0;
  for (auto _ : state) {
    {  // one scene at a time: the object manager and the current scene are program-wide
      PurgeScene scene(count);
      const auto start = std::chrono::steady_clock::now();
      scene.objects->PurgeRemovedNodes();
      purge += Microseconds(std::chrono::steady_clock::now() - start);
    }
    PurgeScene scene(count);
    const auto start = std::chrono::steady_clock::now();
    for (KNShade* shade : scene.ended) delete shade;
    list += Microseconds(std::chrono::steady_clock::now() - start);
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["purge_us"] = purge / n;
  state.counters["list_us"] = list / n;
  state.counters["ratio"] = purge / list;
}
BENCHMARK(PurgeAgainstDeletingFromAList)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
