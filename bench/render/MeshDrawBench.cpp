// 200 characters and 20 houses of the demo game folder drawn through the render device
// (KNSkinMesh::Render with its skinning shaders, KNMesh::RenderAt), against the same
// triangles in plain OpenGL: the same buffers, one skinning program whose bone rows are
// the same matrix products, one draw per part and per subset. Reports the time of a frame
// both ways and their ratio (device / plain).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "DemoGameDevice.h"
#include "DeviceVsPlainGl.h"
#include "game/render/MeshManager.h"
#include "game/render/RenderDevice.h"
#include "game/render/skin/CMesh.h"
#include "game/render/skin/KNSkinMesh.h"
#include "platform/d3d9/Resources.h"
#include "platform/d3d9/gl/FixedFunctionProgram.h"
#include "platform/d3d9/gl/GlContext.h"

namespace {

constexpr uint32_t kWidth = 800, kHeight = 600;
constexpr int kCharacters = 200, kHouses = 20;
constexpr int kHouseMesh = 2, kWalk = 1;

// Both ways of drawing take their camera from here, so they show the same picture. The view is
// left-handed with the eye at z = -30 looking towards z = 10, so a greater z lies farther off.
D3DXMATRIX View() {
  D3DXMATRIX v;
  const D3DXVECTOR3 eye{0, 12, -30}, at{0, 0, 10}, up{0, 1, 0};
  D3DXMatrixLookAtLH(&v, &eye, &at, &up);
  return v;
}
// Characters in a 20 x 10 grid, houses in a row behind them.
float CharacterX(int n) { return static_cast<float>(n % 20) * 1.5f - 15.0f; }
// The integer division gives the row: n = 47 stands in row 2, column 7, at x = -4.5, z = 4. The
// last character, n = 199, is at x = 13.5, z = 18, still in front of the houses at z = 30.
float CharacterZ(int n) { return static_cast<float>(n / 20) * 2.0f; }
float HouseX(int n) { return static_cast<float>(n) * 5.0f - 50.0f; }
constexpr float kHouseZ = 30.0f;

// The scene through the device: the models posed once, placed and drawn every frame.
class DeviceMeshes {
public:
  // The game folder has to be open before a model is built, as the models need its mesh manager.
  // Every model gets the same all-zero look, and PlainMeshes relies on that when it uploads only
  // the first model's parts. FrameMove is called here and not in Frame, so no timed frame pays for
  // that call.
  bool Open() {
    if (!game_.Open("Meshes", kWidth, kHeight)) return false;
    const uint16_t look[16] = {};
    for (int n = 0; n < kCharacters; ++n) {
      models_.push_back(std::make_unique<KNSkinMesh>(look, nullptr, 0, 0, nullptr, 0, 0, 0, 0));
      KNSkinMesh& model = *models_.back();
      if (model.Build() != 0) return false;
      model.x = CharacterX(n), model.z = CharacterZ(n);
      model.SetMotion(kWalk);
      model.FrameMove();
    }
    // The vertex buffer is checked as well as the mesh, because PlainMeshes::Upload reads its
    // bytes without asking again.
    house_ = game_.Meshes().GetMesh(kHouseMesh, 0, 600000);
    return house_ != nullptr && house_->vertexBuffer != nullptr;
  }
  const std::vector<std::unique_ptr<KNSkinMesh>>& Models() const { return models_; }
  KNMesh& House() const { return *house_; }
  // Read anew by every plain frame. CompareFrames draws the device's frames first, so SetViewport
  // has run by then.
  D3DXMATRIX Projection() const { return game_.Device().projection; }

  void Frame() {
    RenderDevice& device = game_.Device();
    device.BeginFrame(true);
    device.SetViewport(0, 0, kWidth, kHeight);  // the projection, also the skinning shaders'
    device.SetViewMatrix(View());
    device.SetRenderState(D3DRS_FOGENABLE, 0);
    for (int n = 0; n < kHouses; ++n) house_->RenderAt(HouseX(n), 0, kHouseZ, 0, 0, 0, 0, 0);
    for (auto& model : models_) model->Render(0, 1, 0);
    device.device->EndScene();
    // Waits until the GPU has finished. Without it the clock would stop once the commands were
    // handed over, and the two ways could not be compared.
    glFinish();
  }

private:
  bench_gl::DemoGameDevice game_;  // first made, last gone: the models need its mesh manager
  std::vector<std::unique_ptr<KNSkinMesh>> models_;
  // Borrowed from the mesh manager; nothing here deletes it.
  KNMesh* house_ = nullptr;
};

// Each vertex follows one bone, the first of its four bone bytes, and a bone takes three rows:
// bone 5 reads rows 15 to 17. The 120 rows hold 40 bones. The view is already in the rows, so only
// the projection is left to apply, and the light direction is in view space.
const char* kSkinVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aBones;
layout(location = 2) in vec3 aNormal;
layout(location = 3) in vec2 aUv;
uniform vec4 uRows[120];
uniform mat4 uProjection;
out vec2 vUv; out float vLight;
void main() {
  int b = int(aBones.x) * 3;
  vec4 p = vec4(aPosition, 1.0);
  vec3 viewPosition = vec3(dot(uRows[b], p), dot(uRows[b + 1], p), dot(uRows[b + 2], p));
  vec3 n = normalize(vec3(dot(uRows[b].xyz, aNormal), dot(uRows[b + 1].xyz, aNormal), dot(uRows[b + 2].xyz, aNormal)));
  gl_Position = uProjection * vec4(viewPosition, 1.0);
  vUv = aUv; vLight = max(dot(n, vec3(0.0, 0.7, -0.7)), 0.3);
})";
// The normal is used as stored, which is enough because the houses are moved but never turned.
// Location 1 stays free so that Upload can number the attributes alike for both programs.
const char* kStaticVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec3 aNormal;
layout(location = 3) in vec2 aUv;
uniform mat4 uWorldViewProjection;
out vec2 vUv; out float vLight;
void main() {
  gl_Position = uWorldViewProjection * vec4(aPosition, 1.0);
  vUv = aUv; vLight = max(dot(aNormal, vec3(0.0, 0.7, -0.7)), 0.3);
})";
const char* kFragment = R"(#version 330 core
in vec2 vUv; in float vLight;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() { fragColour = vec4(texture(uTexture, vUv).rgb * vLight, 1.0); })";

// One mesh's buffers in plain OpenGL, read from the device's buffers.
struct PlainMesh {
  GLuint array = 0, vertices = 0, indices = 0;
};

// The same scene written directly against OpenGL.
class PlainMeshes {
public:
  // `scene` must be open already, since its meshes are read here, and must outlive this object,
  // which keeps a pointer to it for every frame.
  bool Open(const DeviceMeshes& scene) {
    scene_ = &scene;
    std::string error;
    context_ = d3d9::gl::GlContext::Create(nullptr, error);
    if (!context_) return false;
    context_->MakeCurrent();
    skinProgram_ = d3d9::gl::LinkProgram(kSkinVertex, kFragment, error);
    staticProgram_ = d3d9::gl::LinkProgram(kStaticVertex, kFragment, error);
    if (!skinProgram_ || !staticProgram_) return false;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const uint32_t grey[4] = {0xFF808080, 0xFFA0A0A0, 0xFFA0A0A0, 0xFF808080};
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_BGRA, GL_UNSIGNED_BYTE, grey);
    // The default minifying filter uses mipmaps. With only level 0 loaded, the texture would be
    // incomplete and sample as black without this limit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    house_ = Upload(scene.House(), false);
    // A part without geometry draws nothing through the device either.
    for (int bone = 0; bone < kMaxBones; ++bone)
      if (const SkinFrame* node = scene.Models().front()->bones[bone];
          node != nullptr && node->mesh != nullptr && node->mesh->mesh != nullptr)
        parts_.emplace_back(bone, Upload(*node->mesh->mesh, true));
    return true;
  }

  void Frame() {
    // Device and plain frames alternate, so the context, framebuffer and viewport are set again
    // each time.
    context_->MakeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, kWidth, kHeight);
    glEnable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, texture_);
    const D3DXMATRIX projection = scene_->Projection(), view = View();
    DrawHouses(view * projection);
    glUseProgram(skinProgram_);
    glUniformMatrix4fv(glGetUniformLocation(skinProgram_, "uProjection"), 1, GL_FALSE, projection.Data());
    for (const auto& model : scene_->Models()) {
      // DrawPart reads the bone matrices through the part's pointers, so the pose has to be
      // updated before the parts are drawn. The arguments match those the device side gives
      // Render.
      model->PlaceRoot(0, 1, 0);
      model->UpdatePose();
      for (const auto& [bone, mesh] : parts_) DrawPart(*model->bones[bone]->mesh, mesh, view);
    }
    glFinish();
  }

private:
  static PlainMesh Upload(const KNMesh& mesh, bool skinned) {
    PlainMesh plain;
    glGenVertexArrays(1, &plain.array);
    glBindVertexArray(plain.array);
    glGenBuffers(1, &plain.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, plain.vertices);
    const auto& vertices = mesh.vertexBuffer->Bytes();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size()), vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &plain.indices);
    // The vertex array remembers this binding, so it must be made while the array is bound;
    // drawing later needs only the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, plain.indices);
    const auto& indices = mesh.indexBuffer->Bytes();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size()), indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(mesh.vertexStride);
    // Position, then for parts four bone bytes, the normal and the first coordinates.
    const uintptr_t normalAt = skinned ? 16 : 12;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    if (skinned) {
      glEnableVertexAttribArray(1);
      // Not normalised: a bone byte of 5 must reach the shader as 5.0 to serve as an index.
      glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride, reinterpret_cast<void*>(12));
    }
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(normalAt));
    glEnableVertexAttribArray(3);
    // The coordinates follow the 12 bytes of the normal: offset 28 for a part, 24 for a house.
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(normalAt + 12));
    return plain;
  }

  void DrawHouses(const D3DXMATRIX& viewProjection) {
    glUseProgram(staticProgram_);
    glBindVertexArray(house_.array);
    const KNMesh& house = scene_->House();
    for (int n = 0; n < kHouses; ++n) {
      D3DXMATRIX world;
      D3DXMatrixTranslation(&world, HouseX(n), 0, kHouseZ);
      const D3DXMATRIX m = world * viewProjection;
      glUniformMatrix4fv(glGetUniformLocation(staticProgram_, "uWorldViewProjection"), 1, GL_FALSE, m.Data());
      // faceStart counts triangles, and each has three 16-bit indices, so the byte offset is six
      // times as much: a subset starting at triangle 10 begins at byte 60.
      for (uint32_t s = 0; s < house.subsetCount; ++s)
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(house.subsets[s].faceCount * 3), GL_UNSIGNED_SHORT,
                       reinterpret_cast<void*>(uintptr_t{house.subsets[s].faceStart} * 6));
    }
  }

  // The rows the device's skinning registers get: offset x bone x view, transposed.
  void DrawPart(const CMesh& part, const PlainMesh& mesh, const D3DXMATRIX& view) {
    // As large as uRows in the shader, so a part may have at most 40 bones.
    float rows[120][4];
    for (uint32_t k = 0; k < part.boneCount; ++k) {
      // Vectors multiply from the left, so the offset applies first and the view last. Columns 0
      // to 2 of the product become the rows, with the translation in the fourth component; the
      // last column is not needed for a matrix without perspective.
      const D3DXMATRIX m = part.boneOffsets[k] * *part.boneMatrixRefs[k] * view;
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) rows[3 * k + static_cast<uint32_t>(r)][c] = m(c, r);
    }
    glUniform4fv(glGetUniformLocation(skinProgram_, "uRows"), static_cast<GLsizei>(3 * part.boneCount), &rows[0][0]);
    glBindVertexArray(mesh.array);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(part.triangleCount * 3), GL_UNSIGNED_SHORT, nullptr);
  }

  const DeviceMeshes* scene_ = nullptr;
  std::shared_ptr<d3d9::gl::GlContext> context_;
  GLuint skinProgram_ = 0, staticProgram_ = 0, framebuffer_ = 0, colour_ = 0, depth_ = 0, texture_ = 0;
  PlainMesh house_;
  // The bone slot of each part with its uploaded buffers. The slot finds the same part in every
  // other model, whose own matrices are then used with these shared buffers.
  std::vector<std::pair<int, PlainMesh>> parts_;
};

void MeshesThroughDeviceAndPlainGl(benchmark::State& state) { bench_gl::CompareScenes<DeviceMeshes, PlainMeshes>(state); }
// Five iterations give each way 105 frames, 100 of them timed, as every batch of 20 has one
// warm-up frame. Read the counters for the result: the benchmark's own time covers both ways
// together.
BENCHMARK(MeshesThroughDeviceAndPlainGl)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
