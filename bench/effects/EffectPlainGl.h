#pragma once
// The plain side of the effect benchmarks: the effects' 24-byte vertices straight through
// OpenGL with one view-projection (vertex shader, vertex array, a white texture and the
// start of a frame).
#include <epoxy/gl.h>

#include <vector>

#include "../render/DeviceVsPlainGl.h"
#include "game/effects/EffectDraw.h"
#include "platform/d3dx/D3DXMath.h"

namespace bench_effects {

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
