// The skill aim marker at its largest, as the field scene keeps it: a full circle of 16
// rings x 64 segments and a 40-segment strip rebuilt over a sloped field and drawn every
// frame through the game's class and the GL device (device_ms), against the same vertex
// arrays built once and drawn straight through OpenGL (plain_gl_ms), with their ratio and
// the device side's share of a 16.7 ms frame (frame_share).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "EffectPlainGl.h"
#include "EffectWorld.h"
#include "game/effects/skills/KNSkillAimDecal.h"
#include "game/world/terrain/KNGround.h"
#include "platform/d3d9/gl/FixedFunctionProgram.h"
#include "platform/d3d9/gl/GlContext.h"

namespace {

constexpr uint32_t kSize = 512;
constexpr float kSpan = 60;  // world units across the view
constexpr float kCentreX = 64, kCentreZ = 64;
constexpr float kFrameMs = 1000.0f / 60;

D3DXMATRIX ViewProjection() {
  const D3DXVECTOR3 eye(kCentreX, 60, kCentreZ - 30), at(kCentreX, 0, kCentreZ), up(0, 1, 0);
  D3DXMATRIX view, projection;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixOrthoLH(&projection, kSpan, kSpan, 1, 200);
  return view * projection;
}

// Both shapes at their caps: radius 8 (16 rings), 64 segments, and a 30-unit strip.
void Build(KNSkillAimDecal& circle, KNSkillAimDecal& strip) {
  circle.BuildCircle(kCentreX - 8, kCentreZ, 8, 0, 2 * kEffectPi, 64, true);
  strip.BuildLine(kCentreX, kCentreZ - 15, kCentreX + 10, kCentreZ + 13, 3, false);
}

// A field rising east and north, so every vertex asks the terrain for its own height.
std::unique_ptr<KNGround> Slope() {
  auto ground = std::make_unique<KNGround>();
  for (int r = 0; r < kFieldTiles; ++r)
    for (int c = 0; c < kFieldTiles; ++c) ground->tiles[r][c].heightStep = static_cast<int8_t>((c + r) % 100);
  return ground;
}

class DecalScene {
public:
  bool Open() {
    if (!world_.Open(kSize, {7, 94})) return false;
    world_.SetViewProjection(ViewProjection());
    ground_ = Slope();
    world_.Scene()->Ground = ground_.get();
    circle_ = CreateEffect<KNSkillAimDecal>();
    strip_ = CreateEffect<KNSkillAimDecal>();
    if (circle_ == nullptr || strip_ == nullptr) return false;
    Build(*circle_, *strip_);
    return true;
  }
  ~DecalScene() {
    if (world_.Scene() != nullptr) world_.Scene()->Ground = nullptr;
  }
  // The field scene's round for its marker: step, rebuild at the cursor, draw.
  void Frame() {
    IDirect3DDevice9* device = world_.Device();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF304050, 1.0f, 0);
    device->BeginScene();
    circle_->FrameMove(0);
    strip_->FrameMove(0);
    Build(*circle_, *strip_);
    circle_->Render();
    strip_->Render();
    device->EndScene();
    glFinish();
  }
  const KNSkillAimDecal& Circle() const { return *circle_; }
  const KNSkillAimDecal& Strip() const { return *strip_; }

private:
  bench_effects::EffectWorld world_;
  std::unique_ptr<KNGround> ground_;
  KNSkillAimDecal* circle_ = nullptr;
  KNSkillAimDecal* strip_ = nullptr;
};

// The decal scene's arrays, copied once into one buffer: outline then fill of the circle,
// then of the strip, each drawn as a triangle list with its texture, additively.
class PlainScene {
public:
  bool Open(const DecalScene& decals) {
    context_ = bench_gl::OpenPlainTarget(kSize, framebuffer_);
    if (!context_) return false;
    std::string error;
    program_ = d3d9::gl::LinkProgram(bench_effects::kEffectVertexShader, bench_gl::kTexturedColourFragment, error);
    if (!program_) return false;
    std::vector<EffectVertex> vertices;
    for (const KNSkillAimDecal* d : {&decals.Circle(), &decals.Strip()})
      for (const std::vector<EffectVertex>* part : {&d->outline, &d->fill}) {
        ranges_.push_back({static_cast<GLint>(vertices.size()), static_cast<GLsizei>(part->size())});
        vertices.insert(vertices.end(), part->begin(), part->end());
      }
    array_ = bench_effects::UploadEffectVertices(vertices);
    for (GLuint& texture : textures_) texture = bench_effects::WhiteTexture();
    return true;
  }
  void Frame() {
    bench_effects::BeginPlainFrame(*context_, framebuffer_, kSize, program_, ViewProjection());
    glBlendFunc(GL_ONE, GL_ONE);
    glBindVertexArray(array_);
    for (size_t i = 0; i < ranges_.size(); ++i) {
      glBindTexture(GL_TEXTURE_2D, textures_[i % 2]);
      glDrawArrays(GL_TRIANGLES, ranges_[i].first, ranges_[i].second);
    }
    glFinish();
  }

private:
  std::shared_ptr<d3d9::gl::GlContext> context_;
  GLuint program_ = 0, framebuffer_ = 0, array_ = 0;
  GLuint textures_[2] = {};
  std::vector<std::pair<GLint, GLsizei>> ranges_;
};

void AimDecalThroughDeviceAndPlainGl(benchmark::State& state) {
  bench_gl::CompareScenes<DecalScene, PlainScene>(state);
  if (state.counters.count("device_ms") != 0)
    state.counters["frame_share"] = state.counters["device_ms"] / kFrameMs;
}
BENCHMARK(AimDecalThroughDeviceAndPlainGl)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
