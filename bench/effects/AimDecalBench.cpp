// The skill aim marker at its largest, as the field scene keeps it: a full circle of 16
// rings x 64 segments and a 40-segment strip rebuilt over a sloped field and drawn every
// frame through the game's class and the GL device (device_ms), against the same vertex
// arrays built once and drawn straight through OpenGL (plain_gl_ms), with their ratio and
// the device side's share of a 16.7 ms frame (frame_share).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../render/DeviceVsPlainGl.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/KNSkillAimDecal.h"
#include "game/render/RenderDevice.h"
#include "game/render/texture/TextureManager.h"
#include "game/world/KNGround.h"
#include "platform/d3d9/Device.h"
#include "platform/d3d9/Direct3D.h"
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
    if (!bench_gl::OpenDevice(kSize, direct3d_, device_)) return false;
    g_TimerManager = &timer_;
    timer_.SetServerTime(100000);
    objects_ = std::make_unique<ObjectManager>();
    scene_ = new KNScene;
    scene_->Kind = kKindField;
    objects_->Root->AddChild(scene_);
    objects_->SetCurrentScene(scene_);
    ground_ = Slope();
    scene_->Ground = ground_.get();
    render_ = std::make_unique<RenderDevice>(kSize, kSize, 32, 0);
    render_->device = device_;
    textures_ = std::make_unique<TextureManager>();
    for (int index : {7, 94}) {
      std::strcpy(textures_->effectList[static_cast<size_t>(index)].fileName, "fx");
      device_->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                             &textures_->effectHandles[static_cast<size_t>(index)], nullptr);
    }
    const D3DXMATRIX viewProjection = ViewProjection();
    const D3DMATRIX identity = D3DMATRIX::Identity();
    device_->SetTransform(D3DTS_VIEW, &viewProjection);
    device_->SetTransform(D3DTS_PROJECTION, &identity);
    circle_ = CreateEffect<KNSkillAimDecal>();
    strip_ = CreateEffect<KNSkillAimDecal>();
    Build(*circle_, *strip_);
    return true;
  }
  ~DecalScene() {
    textures_.reset();
    if (render_) render_->device = nullptr;
    if (scene_ != nullptr) scene_->Ground = nullptr;
    objects_.reset();
    g_TimerManager = nullptr;
    if (device_) device_->Release();
    if (direct3d_) direct3d_->Release();
  }
  void Frame() {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF304050, 1.0f, 0);
    device_->BeginScene();
    circle_->FrameMove(0);
    strip_->FrameMove(0);
    Build(*circle_, *strip_);
    circle_->Render();
    strip_->Render();
    device_->EndScene();
    glFinish();
  }
  const KNSkillAimDecal& Circle() const { return *circle_; }
  const KNSkillAimDecal& Strip() const { return *strip_; }

private:
  TimerManager timer_;
  IDirect3D9* direct3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  std::unique_ptr<ObjectManager> objects_;
  KNScene* scene_ = nullptr;
  std::unique_ptr<KNGround> ground_;
  std::unique_ptr<RenderDevice> render_;
  std::unique_ptr<TextureManager> textures_;
  KNSkillAimDecal* circle_ = nullptr;
  KNSkillAimDecal* strip_ = nullptr;
};

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColour; out vec2 vUv;
void main() {
  vec4 clip = uViewProjection * vec4(aPosition, 1.0);
  gl_Position = vec4(clip.x, clip.y, 2.0 * clip.z - clip.w, clip.w);
  vColour = aColour.bgra; vUv = aUv;
})";

// The decal scene's arrays, copied once into one buffer: outline then fill of the circle,
// then of the strip, each drawn as a triangle list with its texture, additively.
class PlainScene {
public:
  bool Open(const DecalScene& decals) {
    context_ = bench_gl::OpenPlainTarget(kSize, framebuffer_);
    if (!context_) return false;
    std::string error;
    program_ = d3d9::gl::LinkProgram(kVertex, bench_gl::kTexturedColourFragment, error);
    if (!program_) return false;
    std::vector<EffectVertex> vertices;
    for (const KNSkillAimDecal* d : {&decals.Circle(), &decals.Strip()})
      for (const std::vector<EffectVertex>* part : {&d->outline, &d->fill}) {
        ranges_.push_back({static_cast<GLint>(vertices.size()), static_cast<GLsizei>(part->size())});
        vertices.insert(vertices.end(), part->begin(), part->end());
      }
    glGenVertexArrays(1, &array_);
    glBindVertexArray(array_);
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(EffectVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(EffectVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), reinterpret_cast<void*>(16));
    const std::vector<uint32_t> texels(16 * 16, 0xFFFFFFFF);
    glGenTextures(2, textures_);
    for (GLuint texture : textures_) {
      glBindTexture(GL_TEXTURE_2D, texture);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    return true;
  }
  void Frame() {
    context_->MakeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, kSize, kSize);
    glClearColor(0.188f, 0.251f, 0.314f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glUseProgram(program_);
    const D3DXMATRIX viewProjection = ViewProjection();
    glUniformMatrix4fv(glGetUniformLocation(program_, "uViewProjection"), 1, GL_FALSE, viewProjection.Data());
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
