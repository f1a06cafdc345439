#pragma once
// What the effect benchmarks share: a field scene over the GL device with effect textures
// of their own and one view-projection (the device side), and the plain side's vertex
// shader and vertex array for the effects' 24-byte vertices.
#include <epoxy/gl.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "../render/DeviceVsPlainGl.h"
#include "game/core/TimerManager.h"
#include "game/core/scene/KNScene.h"
#include "game/core/scene/ObjectManager.h"
#include "game/effects/EffectDraw.h"
#include "game/render/RenderDevice.h"
#include "game/render/texture/TextureManager.h"
#include "platform/d3d9/Device.h"
#include "platform/d3d9/Direct3D.h"

namespace bench_effects {

// The current field scene of a new object manager on a GL device of `size` pixels a side,
// with 16 x 16 white textures in the effect list's `textures` entries and the view and
// projection of `viewProjection`; false (nothing usable) without an OpenGL 3.3 device.
class EffectDeviceScene {
public:
  bool Open(uint32_t size, std::initializer_list<int> textures, const D3DXMATRIX& viewProjection) {
    if (!bench_gl::OpenDevice(size, direct3d_, device_)) return false;
    g_TimerManager = &timer_;
    timer_.SetServerTime(100000);
    objects_ = std::make_unique<ObjectManager>();
    scene_ = new KNScene;
    scene_->Kind = kKindField;
    objects_->Root->AddChild(scene_);
    objects_->SetCurrentScene(scene_);
    render_ = std::make_unique<RenderDevice>(size, size, 32, 0);
    render_->device = device_;
    render_->fogEnabled = 0;
    textures_ = std::make_unique<TextureManager>();
    for (int index : textures) {
      std::strcpy(textures_->effectList[static_cast<size_t>(index)].fileName, "fx");
      device_->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                             &textures_->effectHandles[static_cast<size_t>(index)], nullptr);
    }
    const D3DMATRIX identity = D3DMATRIX::Identity();
    device_->SetTransform(D3DTS_VIEW, &viewProjection);
    device_->SetTransform(D3DTS_PROJECTION, &identity);
    return true;
  }
  ~EffectDeviceScene() {
    textures_.reset();
    if (render_) render_->device = nullptr;
    objects_.reset();
    g_TimerManager = nullptr;
    if (device_) device_->Release();
    if (direct3d_) direct3d_->Release();
  }

protected:
  TimerManager timer_;
  IDirect3D9* direct3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  std::unique_ptr<ObjectManager> objects_;
  KNScene* scene_ = nullptr;
  std::unique_ptr<RenderDevice> render_;
  std::unique_ptr<TextureManager> textures_;
};

// The plain side's vertex shader: world positions through one view-projection, the ARGB
// colour as the device reads it.
inline constexpr const char* kEffectVertexShader = R"(#version 330 core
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

// A vertex array over a new buffer holding `vertices` (locations 0 position, 1 colour,
// 2 texture coordinates); both stay bound.
inline GLuint UploadEffectVertices(const std::vector<EffectVertex>& vertices) {
  GLuint array = 0, buffer = 0;
  glGenVertexArrays(1, &array);
  glBindVertexArray(array);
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
  return array;
}

// The start of a plain frame: the framebuffer of `size` pixels a side cleared to the
// device side's colour, blending on, `program` in use with its view-projection.
inline void BeginPlainFrame(d3d9::gl::GlContext& context, GLuint framebuffer, uint32_t size, GLuint program,
                            const D3DXMATRIX& viewProjection) {
  context.MakeCurrent();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, static_cast<GLsizei>(size), static_cast<GLsizei>(size));
  glClearColor(0.188f, 0.251f, 0.314f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_BLEND);
  glUseProgram(program);
  glUniformMatrix4fv(glGetUniformLocation(program, "uViewProjection"), 1, GL_FALSE, viewProjection.Data());
}

// A 16 x 16 white texture with one level, left bound.
inline GLuint WhiteTexture() {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  const std::vector<uint32_t> texels(16 * 16, 0xFFFFFFFF);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  return texture;
}

}  // namespace bench_effects
