#pragma once
// What the benchmarks share that draw one picture through the device and again straight
// through OpenGL: the screen-quad vertex with its vertex array, and the frame timing of both
// ways with their ratio (device / plain), and the GL calls and draws of a device frame.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "GlCallCounter.h"
#include "platform/d3d9/Device.h"
#include "platform/d3d9/Direct3D.h"
#include "platform/d3d9/gl/GlContext.h"
#include "platform/d3d9/gl/GlSystem.h"

#include "platform/MessageLoop.h"
#include "platform/Window.h"

namespace bench_gl {

// The device's pre-transformed vertex (x, y, z, rhw, ARGB colour, u, v).
struct QuadVertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};

// A vertex array reading QuadVertex records from a new buffer (locations 0 position, 1
// colour, 2 texture coordinates); both stay bound.
inline GLuint MakeQuadArray(GLuint& buffer) {
  GLuint array = 0;
  glGenVertexArrays(1, &array);
  glBindVertexArray(array);
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex), reinterpret_cast<void*>(16));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(20));
  return array;
}

// A GL device with a square 32-bit back buffer and depth, presenting at once, in an
// offscreen window; false when there is none.
inline bool OpenDevice(uint32_t size, IDirect3D9*& direct3d, IDirect3DDevice9*& device) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  direct3d = d3d9::gl::CreateDirect3D();
  if (direct3d == nullptr) return false;
  D3DPRESENT_PARAMETERS p;
  p.BackBufferWidth = p.BackBufferHeight = size;
  p.BackBufferFormat = D3DFMT_X8R8G8B8;
  p.EnableAutoDepthStencil = 1;
  p.AutoDepthStencilFormat = D3DFMT_D24S8;
  p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  return SUCCEEDED(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p,
                                          &device));
}

// The plain side's fragment shader for textured quads: the texture modulated by the
// vertex colour, as the device's first stage does by default.
inline constexpr const char* kTexturedColourFragment = R"(#version 330 core
in vec4 vColour; in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() { fragColour = texture(uTexture, vUv) * vColour; })";

// The plain side: a current GL context drawing into a framebuffer of a square colour
// texture with depth and stencil; null when there is no context.
inline std::shared_ptr<d3d9::gl::GlContext> OpenPlainTarget(uint32_t size, GLuint& framebuffer) {
  std::string error;
  auto context = d3d9::gl::GlContext::Create(nullptr, error);
  if (!context) return nullptr;
  context->MakeCurrent();
  GLuint colour = 0, depth = 0;
  glGenFramebuffers(1, &framebuffer);
  glGenTextures(1, &colour);
  glBindTexture(GL_TEXTURE_2D, colour);
  const auto side = static_cast<GLsizei>(size);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, side, side);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  return context;
}

template <class Scene>
double MillisecondsPerFrame(Scene& scene, int frames) {
  scene.Frame();  // warm up: programs, uploads
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) scene.Frame();
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / frames;
}

// Times 20 frames each way per iteration, alternating, and reports the best of the
// iterations of each (device_ms, plain_gl_ms) and their ratio: on a shared machine the
// fastest run is the one least disturbed by other work.
template <class Device, class Plain>
void CompareFrames(benchmark::State& state, Device& device, Plain& plain) {
  gl_count::Install();
  double deviceMs = 1e9, plainMs = 1e9;
  gl_count::Counts deviceCalls;
  int deviceFrames = 0;
  for (auto _ : state) {
    const gl_count::Counts before = gl_count::Totals();
    deviceMs = std::min(deviceMs, MillisecondsPerFrame(device, 20));
    const gl_count::Counts& after = gl_count::Totals();
    deviceCalls.calls += after.calls - before.calls;
    deviceCalls.draws += after.draws - before.draws;
    deviceFrames += 21;
    plainMs = std::min(plainMs, MillisecondsPerFrame(plain, 20));
  }
  state.counters["device_ms"] = deviceMs;
  state.counters["plain_gl_ms"] = plainMs;
  state.counters["ratio"] = plainMs > 0 ? deviceMs / plainMs : 0;
  state.counters["device_gl_calls"] = static_cast<double>(deviceCalls.calls) / std::max(deviceFrames, 1);
  state.counters["device_gl_draws"] = static_cast<double>(deviceCalls.draws) / std::max(deviceFrames, 1);
}

// Opens the scene through the device, then the plain one (made from it when it asks for
// the device), and compares their frames; without an OpenGL 3.3 device the benchmark is
// skipped.
template <class Device, class Plain>
void CompareScenes(benchmark::State& state) {
  Device device;
  Plain plain;
  const auto openPlain = [&] {
    if constexpr (requires { plain.Open(device); })
      return plain.Open(device);
    else
      return plain.Open();
  };
  if (!device.Open() || !openPlain()) {
    state.SkipWithError("no OpenGL 3.3 device");
    return;
  }
  CompareFrames(state, device, plain);
}

// A window of that size for a device to draw into, answering every message by default.
inline platform::WindowHandle OpenWindow(const char* title, uint32_t width, uint32_t height) {
  platform::WindowDesc desc;
  desc.title = title;
  desc.width = width, desc.height = height;
  desc.proc = [](platform::WindowHandle window, uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) {
    return platform::DefWindowProc(window, message, wParam, lParam);
  };
  return platform::Window::Create(desc);
}

}  // namespace bench_gl
