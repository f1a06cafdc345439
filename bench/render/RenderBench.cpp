// One scene (a textured, lit and fogged mesh and a layer of UI quads) drawn through the
// device and through plain OpenGL with equivalent hand-written shaders. Reports the time
// of a frame both ways and their ratio (device / plain).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DeviceVsPlainGl.h"
#include "platform/d3d9/Device.h"
#include "platform/d3d9/DeviceState.h"
#include "platform/d3d9/Direct3D.h"
#include "platform/d3d9/gl/FixedFunctionProgram.h"
#include "platform/d3d9/gl/GlContext.h"
#include "platform/d3d9/gl/GlSystem.h"

namespace {

// kQuadVertex has 512.0 written into its pixel mapping and Projection() uses one scale for both
// axes, so a new size means editing the shader, and the target has to stay square.
constexpr uint32_t kSize = 512;
// The 41 x 41 = 1681 vertices must stay within reach of the 16-bit indices, which holds up to
// kGrid = 255.
constexpr int kGrid = 40;  // kGrid x kGrid cells, two triangles each
constexpr int kQuads = 60;

// The order is fixed by FVF 0x112 (position, normal, one UV pair) and by the byte offsets 12 and
// 24 in PlainScene::Open.
struct MeshVertex {
  float x, y, z, nx, ny, nz, u, v;
};
using bench_gl::QuadVertex;

std::vector<MeshVertex> MeshVertices() {
  std::vector<MeshVertex> vertices;
  for (int j = 0; j <= kGrid; ++j)
    for (int i = 0; i <= kGrid; ++i) {
      const float x = -20.0f + 40.0f * i / kGrid, z = 5.0f + 60.0f * j / kGrid;
      // UVs run to 40 / 4 = 10, so the texture has to repeat. The normal points straight up even
      // where the sine bends the surface.
      vertices.push_back({x, -3.0f + std::sin(x * 0.3f) * 0.5f, z, 0, 1, 0, i / 4.0f, j / 4.0f});
    }
  return vertices;
}

std::vector<uint16_t> MeshIndices() {
  std::vector<uint16_t> indices;
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i) {
      // a and b are neighbours in one row, c and d sit behind them in the next. The first cell has
      // a=0, b=1, c=41, d=42 and gives 0,41,1 and 1,41,42, both wound the same way.
      const auto a = static_cast<uint16_t>(j * (kGrid + 1) + i);
      const auto b = static_cast<uint16_t>(a + 1), c = static_cast<uint16_t>(a + kGrid + 1),
                 d = static_cast<uint16_t>(c + 1);
      indices.insert(indices.end(), {a, c, b, b, c, d});
    }
  return indices;
}

// Ten quads to a row, in triangle strip order. Quad 13 starts at x = 10 + 3 * 48 = 154, y = 10 + 1
// * 40 = 50. The alpha of 0xC0 makes blending matter.
std::vector<QuadVertex> Quad(int n) {
  const float x = 10.0f + (n % 10) * 48.0f, y = 10.0f + (n / 10) * 40.0f;
  const uint32_t colour = 0xC0FFFFFF;
  return {{x, y, 0, 1, colour, 0, 0}, {x + 40, y, 0, 1, colour, 1, 0},
          {x, y + 32, 0, 1, colour, 0, 1}, {x + 40, y + 32, 0, 1, colour, 1, 1}};
}

std::vector<uint32_t> Checker() {
  std::vector<uint32_t> texels(64 * 64);
  // i / 512 is the row over 8. i / 8 is the row times 8, which is even, plus the column over 8, so
  // the sum's parity alternates 8 x 8 blocks. Texel 8 gives 1 + 0, odd; texel 520 gives 65 + 1,
  // even.
  for (int i = 0; i < 64 * 64; ++i) texels[i] = ((i / 8 + i / 512) & 1) ? 0xFFC08040 : 0xFF4080C0;
  return texels;
}

// Left-handed perspective with a 45 degree field of view (0.3927 is half of it in radians). w
// becomes the view z, and depth runs from 0 at z = 1 to 1 at z = 100.
D3DMATRIX Projection() {
  D3DMATRIX m;
  const float y = 1.0f / std::tan(0.3927f), f = 100.0f, n = 1.0f;
  m._11 = y;
  m._22 = y;
  m._33 = f / (f - n);
  m._34 = 1;
  m._43 = -n * f / (f - n);
  return m;
}

// The scene through the device.
class DeviceScene {
public:
  bool Open() {
    if (!bench_gl::OpenDevice(kSize, direct3d_, device_)) return false;
    const auto vertices = MeshVertices();
    const auto indices = MeshIndices();
    void* data = nullptr;
    device_->CreateVertexBuffer(static_cast<uint32_t>(vertices.size() * sizeof(MeshVertex)), 0,
                                0x112, D3DPOOL_MANAGED, &vertexBuffer_, nullptr);
    vertexBuffer_->Lock(0, 0, &data, 0);
    std::memcpy(data, vertices.data(), vertices.size() * sizeof(MeshVertex));
    vertexBuffer_->Unlock();
    device_->CreateIndexBuffer(static_cast<uint32_t>(indices.size() * 2), 0, D3DFMT_INDEX16,
                               D3DPOOL_MANAGED, &indexBuffer_, nullptr);
    indexBuffer_->Lock(0, 0, &data, 0);
    std::memcpy(data, indices.data(), indices.size() * 2);
    indexBuffer_->Unlock();
    device_->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture_, nullptr);
    D3DLOCKED_RECT locked;
    texture_->LockRect(0, &locked, nullptr, 0);
    const auto texels = Checker();
    // One copy for the whole texture requires the locked rows to be packed, 64 * 4 = 256 bytes
    // each.
    std::memcpy(locked.pBits, texels.data(), texels.size() * 4);
    texture_->UnlockRect(0);
    return true;
  }
  // Resources go before the device that made them, and the device before direct3d_.
  ~DeviceScene() {
    ReleaseAndClear(texture_);
    ReleaseAndClear(indexBuffer_);
    ReleaseAndClear(vertexBuffer_);
    ReleaseAndClear(device_);
    ReleaseAndClear(direct3d_);
  }
  void Frame() {
    IDirect3DDevice9* d = device_;
    d->BeginScene();
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF304050, 1.0f, 0);
    const D3DMATRIX projection = Projection();
    d->SetTransform(D3DTS_PROJECTION, &projection);
    // These states are set again each frame because the quad half below leaves lighting, depth
    // test and fog off and blending on.
    d->SetRenderState(D3DRS_LIGHTING, 1);
    d->SetRenderState(D3DRS_ZENABLE, 1);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    d->SetRenderState(D3DRS_FOGENABLE, 1);
    d->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    d->SetRenderState(D3DRS_FOGCOLOR, 0xFF304050);
    // Render states carry 32-bit integers, so the distances travel as float bits. At z = 40 the
    // factor is (60 - 40) / 40 = 0.5, the sum kMeshVertex does for vFog.
    d->SetRenderState(D3DRS_FOGSTART, d3d9::FloatBits(20.0f));
    d->SetRenderState(D3DRS_FOGEND, d3d9::FloatBits(60.0f));
    // 0x33 is 51 / 255 = 0.2, the constant term in kMeshVertex.
    d->SetRenderState(D3DRS_AMBIENT, 0xFF333333);
    D3DMATERIAL9 material;
    material.Diffuse = material.Ambient = {1, 1, 1, 1};
    d->SetMaterial(&material);
    D3DLIGHT9 sun;
    sun.Diffuse = {1, 1, 1, 0};
    sun.Direction = {0.577f, -0.577f, 0.577f};
    d->SetLight(0, &sun);
    d->LightEnable(0, 1);
    sun.Diffuse = {0.69f, 0.69f, 0.69f, 0};
    // This light is at right angles to the upward normals and adds no brightness, yet both ways
    // still compute it. A vertex ends up at 0.2 + 0.577 = 0.777.
    sun.Direction = {0, 0, 1};
    d->SetLight(1, &sun);
    d->LightEnable(1, 1);
    d->SetTexture(0, texture_);
    d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetFVF(0x112);
    // By Direct3D 9's rules DrawPrimitiveUP clears stream 0, so the quads of one frame make this
    // binding necessary in the next.
    d->SetStreamSource(0, vertexBuffer_, 0, sizeof(MeshVertex));
    d->SetIndices(indexBuffer_);
    d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, (kGrid + 1) * (kGrid + 1), 0, kGrid * kGrid * 2);
    d->SetRenderState(D3DRS_LIGHTING, 0);
    d->SetRenderState(D3DRS_ZENABLE, 0);
    d->SetRenderState(D3DRS_FOGENABLE, 0);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // The checker texels are opaque, so the product leaves the quad's own alpha to drive the
    // blend.
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // 0x144 is a position already in pixels, a diffuse colour and one UV pair, so the projection
    // does not touch the quads.
    d->SetFVF(0x144);
    for (int n = 0; n < kQuads; ++n) {
      const auto quad = Quad(n);
      d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad.data(), sizeof(QuadVertex));
    }
    d->EndScene();
    // OpenGL queues its work; waiting here makes the frame time include the drawing itself.
    glFinish();
  }

private:
  IDirect3D9* direct3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  IDirect3DVertexBuffer9* vertexBuffer_ = nullptr;
  IDirect3DIndexBuffer9* indexBuffer_ = nullptr;
  IDirect3DTexture9* texture_ = nullptr;
};

// Repeats the device's lighting and fog for this scene. Depth 0..w is stretched to OpenGL's -w..w,
// so the near plane (z 0, w 1) lands on -1, and y is negated to put the top of the picture in the
// first row.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uProjection;
uniform vec3 uLight0, uLight1;
out vec4 vColour; out vec2 vUv; out float vFog;
void main() {
  vec4 clip = uProjection * vec4(aPosition, 1.0);
  gl_Position = vec4(clip.x, -clip.y, 2.0 * clip.z - clip.w, clip.w);
  vec3 c = vec3(0.2) + max(dot(aNormal, -uLight0), 0.0) * vec3(1.0) + max(dot(aNormal, -uLight1), 0.0) * vec3(0.69);
  vColour = vec4(clamp(c, 0.0, 1.0), 1.0);
  vUv = aUv;
  vFog = clamp((60.0 - abs(aPosition.z)) / 40.0, 0.0, 1.0);
})";
// The fog colour is 0x30, 0x40, 0x50 over 255, the same as the clear colour. Fog leaves alpha
// alone.
const char* kMeshFragment = R"(#version 330 core
in vec4 vColour; in vec2 vUv; in float vFog;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
  vec4 c = texture(uTexture, vUv) * vColour;
  fragColour = vec4(mix(vec3(0.188, 0.251, 0.314), c.rgb, vFog), c.a);
})";
// Direct3D 9 puts pixel centres on whole coordinates and OpenGL on halves, hence the + 0.5. x = 10
// becomes 2 * 10.5 / 512 - 1 = -0.959. The swizzle reorders 0xAARRGGBB, whose bytes lie in memory
// as B, G, R, A.
const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aUv;
out vec4 vColour; out vec2 vUv;
void main() {
  gl_Position = vec4(2.0 * (aPosition.x + 0.5) / 512.0 - 1.0, 2.0 * (aPosition.y + 0.5) / 512.0 - 1.0, 0.0, 1.0);
  vColour = aColour.bgra; vUv = aUv;
})";

// The same scene written directly against OpenGL.
class PlainScene {
public:
  bool Open() {
    context_ = bench_gl::OpenPlainTarget(kSize, framebuffer_);
    if (!context_) return false;
    std::string error;
    meshProgram_ = d3d9::gl::LinkProgram(kMeshVertex, kMeshFragment, error);
    quadProgram_ = d3d9::gl::LinkProgram(kQuadVertex, bench_gl::kTexturedColourFragment, error);
    if (!meshProgram_ || !quadProgram_) return false;
    glGenVertexArrays(1, &meshArray_);
    glBindVertexArray(meshArray_);
    const auto vertices = MeshVertices();
    const auto indices = MeshIndices();
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding is stored in the bound vertex array, so meshArray_ must be bound
    // here; Frame then gets it back by binding the array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(24));
    quadArray_ = bench_gl::MakeQuadArray(quadBuffer_);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    const auto texels = Checker();
    // GL_BGRA with bytes matches 0xAARRGGBB on a little-endian machine.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    // The default minifying filter wants mip levels, and this texture has only one. Magnifying is
    // linear by default.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    return true;
  }
  void Frame() {
    context_->MakeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, kSize, kSize);
    glClearColor(0.188f, 0.251f, 0.314f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(meshProgram_);
    const D3DMATRIX projection = Projection();
    // No transpose: Direct3D's row-vector matrix stored by rows has the same memory layout as
    // OpenGL's column-vector matrix stored by columns.
    glUniformMatrix4fv(glGetUniformLocation(meshProgram_, "uProjection"), 1, GL_FALSE, projection.Data());
    glUniform3f(glGetUniformLocation(meshProgram_, "uLight0"), 0.577f, -0.577f, 0.577f);
    glUniform3f(glGetUniformLocation(meshProgram_, "uLight1"), 0, 0, 1);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(meshArray_);
    glDrawElements(GL_TRIANGLES, kGrid * kGrid * 6, GL_UNSIGNED_SHORT, nullptr);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(quadProgram_);
    glBindVertexArray(quadArray_);
    // Unlike the index buffer, the GL_ARRAY_BUFFER binding is not part of the vertex array, and
    // glBufferData below writes to whatever is bound.
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    for (int n = 0; n < kQuads; ++n) {
      const auto quad = Quad(n);
      // Replacing the whole store for each quad lets the driver supply new memory while earlier
      // draws still read the old.
      glBufferData(GL_ARRAY_BUFFER, sizeof(QuadVertex) * 4, quad.data(), GL_STREAM_DRAW);
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glFinish();
  }

private:
  std::shared_ptr<d3d9::gl::GlContext> context_;
  GLuint meshProgram_ = 0, quadProgram_ = 0, framebuffer_ = 0;
  GLuint meshArray_ = 0, quadArray_ = 0, quadBuffer_ = 0, texture_ = 0;
};

// The template takes both scenes as types, so their public Open and Frame need to keep matching
// shapes.
void SceneThroughDeviceAndPlainGl(benchmark::State& state) { bench_gl::CompareScenes<DeviceScene, PlainScene>(state); }
BENCHMARK(SceneThroughDeviceAndPlainGl)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
